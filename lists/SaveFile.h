// Saving a whole file so that the name holds either the old file or the
// whole new one, never a mix, and only bytes the disk has confirmed.
//
// How: the bytes go to a new temporary file in the same folder, created
// under a fresh random name that must not exist yet (O_CREAT | O_EXCL, which
// also never follows a symbolic link and never opens a FIFO or a device);
// they are synced (fdatasync), the file is renamed over the name, and the
// folder is synced so that the rename itself is on the disk. Nothing another
// program or user puts in the folder can then redirect the bytes, block the
// save or take the file over; no lock is needed. A save that cannot be made
// this way fails and leaves the old file as it was: there is no fallback
// that writes into the existing file. (Where others may write to the folder
// without its sticky bit, they may rename any entry in it, this temporary
// file included: such a folder protects no file in it.)
//
// Why not QSaveFile, which does much the same (measured on Qt 6.4):
// - commit() returns true when the fdatasync before the rename fails, so a
//   disk that cannot confirm the bytes is reported as a good save;
// - it never syncs the folder, so a power cut may lose the rename;
// - its temporary name is the file's name plus 7 characters, so a name of
//   249 to 255 bytes, valid in itself, cannot be saved at all.
//
// What a replaced file keeps and loses: a file of the user's own keeps its
// permission bits; the new file belongs to the user who saves (another
// user's file in a folder open to both is replaced, never written into, and
// in a sticky folder not at all); other hard links keep the old content; a
// symbolic link at the name is replaced by the file, and what it pointed to
// is left alone.
//
// A save killed midway leaves its temporary file, hidden as
// .soinsu-<16 hex digits>.tmp. The first save a run of the program makes in
// that folder removes such files that are the user's own regular files and
// ten minutes old or more (no save takes that long).
#pragma once

#include <QByteArray>

#include <string_view>

enum class SaveResult { Saved, CannotCreate, WriteFailed };

// path is the host's (encoded) file name.
SaveResult SaveFileDurably(const QByteArray& path, std::string_view bytes);
