// Saving a whole file so that the name holds either the old file or the
// whole new one, never a mix, and only bytes the disk has confirmed.
//
// How a save goes, every step relative to the folder opened once:
// - the bytes go to a new file in the same folder, created under a fresh
//   random name that must not exist yet (O_CREAT | O_EXCL): whatever anyone
//   put in the folder beforehand, a FIFO, a device, a symbolic link or a
//   file held open, is never opened, so nothing can redirect the bytes,
//   block the save or take the file over; no lock is needed;
// - they are synced (fdatasync; fsync when the file took the old one's
//   permissions, so that they are on the disk too), and the file is renamed
//   over the name;
// - the folder is synced, so that the rename itself is on the disk, and the
//   name is checked to hold the very file written (same device and inode),
//   or a regular file of the user's own holding exactly its bytes (another
//   instance saving the same content at the same moment); another user's
//   file is theirs to change later, whatever it holds.
//
// What a failed save leaves:
// - a failure up to the rename (SaveResult::CannotCreate or WriteFailed)
//   leaves the old file as it was, or no file; there is no fallback that
//   writes into the existing file;
// - a failure after the rename (SaveResult::Unconfirmed: the folder could
//   not be synced, or another content now stands at the name) leaves the new
//   file in place of the old one, not known to be on the disk, or replaced
//   again by someone else; the old file is gone either way.
//
// What a replaced file keeps and loses:
// - a regular file of the user's own keeps its permission bits; any other
//   gets those of a new file;
// - the new file belongs to the user who saves, in the user's own group:
//   another user's file in a folder open to both is replaced, never written
//   into, and in a sticky folder not at all;
// - access control lists and extended attributes are lost;
// - other hard links keep the old content;
// - a symbolic link at the name is replaced by the file, and what it pointed
//   to is left alone;
// - where others may write to the folder without its sticky bit, they may
//   rename any entry in it, ours included: such a folder protects no file,
//   and the check after the rename is all that tells.
//
// Why not QSaveFile, which does much the same (measured on Qt 6.4):
// - commit() returns true when the fdatasync before the rename fails, so a
//   disk that cannot confirm the bytes is reported as a good save;
// - it never syncs the folder, so a power cut may lose the rename;
// - its temporary name is the file's name plus 7 characters, so a name of
//   249 to 255 bytes, valid in itself, cannot be saved at all.
//
// Leftovers: a save killed midway leaves its temporary file, hidden as
// .soinsu-<16 hex digits>.tmp. The first save a run of the program makes in
// a folder removes up to 100 such files that are the user's own regular
// files and ten minutes old or more (no save takes that long). A folder the
// user may write to but not read (list) is never swept.
#pragma once

#include <QByteArray>

#include <string_view>

enum class SaveResult { Saved, CannotCreate, WriteFailed, Unconfirmed };

// path is the host's (encoded) file name. A save that fails sets *error,
// when given, to the errno of the call that failed (EISDIR for a folder at
// the name), else to 0.
SaveResult SaveFileDurably(const QByteArray& path, std::string_view bytes, int* error = nullptr);

// The sweep of leftovers a save makes once per folder in a run, for the
// folder open as folder: removes up to 100 and says how many it removed.
int RemoveLeftovers(int folder);
