// Line lists, numbers in text, and the line-list text file: every line
// followed by CR LF, no header, the bytes exactly as held.
#pragma once

#include "SysUtils.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TStrings {
public:
    TStrings() = default;
    // A copy shares the lines until either list changes.
    TStrings(const TStrings&) = default;
    TStrings& operator=(const TStrings&) = default;

    void Clear();
    void Add(std::string_view s);
    // The line at index i, valid until the list changes; past the last line,
    // the empty string.
    std::string_view Strings(int i) const;
    int Count() const { return int(lines_->ends.size()); }

    // Replaces the list by the lines of the file (CR LF, lone CR and lone LF
    // all break lines), when it is a regular file of at most maxBytes: a
    // longer one, or anything but a regular file (a FIFO, a device), is not
    // read, and the answer is false. The open never waits for a writer. A
    // failed load leaves the list as it was.
    bool LoadFromFile(const AnsiString& fileName, qint64 maxBytes);
    // Writes every line followed by CR LF. The file is replaced only once the
    // whole text is on the disk: a save that fails before the rename leaves
    // the old file, or none; one that cannot be confirmed after it says so.
    void SaveToFile(const AnsiString& fileName) const;

    // The list as one text: every line followed by CR LF.
    const AnsiString& Text() const { return lines_->text; }
    // Replaces the list by the lines of the text, breaks read as a file's.
    void SetText(std::string_view text);
    // Replaces the list by the lines of another, shared until either changes.
    void Assign(const TStrings& source);

    // Called after every change; the memo that shows the list listens here.
    std::function<void()> OnChange;

private:
    void Changed() const;

    struct Lines {
        AnsiString text;                // what SaveToFile writes, byte for byte
        std::vector<std::size_t> ends; // where each line's CR LF starts in text
    };
    // The lines, never null. Lists assigned or copied from one another share
    // them, and a list takes a copy of its own before it changes them: a
    // press assigns the large table's 9,592 lines to the work list, which
    // keeps them unchanged.
    std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
    // The lines, this list's own: to be changed, or to be replaced whole.
    Lines& changing();
    Lines& replacing();
};

// The bytes of the file when it is a regular file of at most maxBytes (read
// as LoadFromFile reads it); false for a longer one, or anything but a
// regular file. Raises EFOpenError when it cannot be opened or read.
bool ReadFileBytes(const AnsiString& fileName, qint64 maxBytes, AnsiString& bytes);

AnsiString IntToStr(int n);

// A prefix that writes a number in another base than ten, and the base.
struct NumberPrefix {
    std::string_view prefix;
    int base;
};
// Every such prefix StrToInt takes, the longer first where one begins
// another. The README, both manual pages and the fuzz target's model say
// the same: tst_lists holds them to this list. A reader's text names a
// base's prefixes in one sentence of this shape, which tst_lists reads:
// "hexadecimal after `$`, `x` or `0x`" (English, the page's roff alike),
// "$、x、0x に続けて 16 進数" (Japanese); another base is "octal" or
// "binary" (8 進数, 2 進数).
inline constexpr NumberPrefix NumberPrefixes[] = {{"0x", 16}, {"0X", 16}, {"$", 16}, {"x", 16}, {"X", 16}};

// The value of s as a signed 32-bit integer: leading blanks, an optional sign
// and decimal digits, or after one of NumberPrefixes the digits of its base
// (at most 32 significant bits, taken as a 32-bit pattern); anything else
// raises EConvertError "'%s' は整数ではありません".
int StrToInt(std::string_view s);

// True when a file (not a directory) of that name exists.
bool FileExists(const AnsiString& fileName);
// False only when nothing at all is at that name: true for a file of any
// kind, a directory, a symbolic link to nothing, and a name that cannot be
// looked at (a folder the user may not search, a disk that fails).
bool NameTaken(const AnsiString& fileName);
