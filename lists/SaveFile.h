// Writing a whole file so that it is either all on the disk or not there:
// the bytes go to a temporary file in the same folder, are synced, and only
// then renamed over the file.
#pragma once

#include <QByteArray>

#include <string_view>

enum class SaveResult { Saved, CannotCreate, WriteFailed };

// path is the host's (encoded) file name.
SaveResult SaveFileDurably(const QByteArray& path, std::string_view bytes);
