#include "Classes.h"

#include "Fd.h"
#include "Folder.h"
#include "SaveFile.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kLineBreak = "\r\n";
// The platform's messages, with the file name or the text for "%s".
const QString kCannotOpen = QStringLiteral("ファイル %s は開けません");
const QString kCannotCreate = QStringLiteral("ファイル %s を作成できません");
const QString kNotAnInteger = QStringLiteral("'%s' は整数ではありません");
// The platform's text names no file: the name follows it.
const QString kWriteFailed = QStringLiteral("ストリームへの書き込みエラー (ファイル %s)");
// A save that replaced the old file but could not make sure of the new one.
const QString kUnconfirmed = QStringLiteral("ファイル %s を書き込みましたが、保存されたことを確かめられません");

// "ファイル … は開けません", with why where a user can act on it.
EFOpenError cannotOpen(const AnsiString& fileName, int error)
{
    QString message = Format(kCannotOpen, fileName);
    if (error == EACCES || error == EPERM)
        message += QStringLiteral(" (読み取りが許可されていません)");
    else if (error == EIO)
        message += QStringLiteral(" (ディスクから読み取れません)");
    return EFOpenError(message, error);
}

// Splits bytes into lines as a file is read: CR LF, a lone CR and a lone LF
// each end a line, and a break at the very end starts no further line. No
// Shift-JIS character holds a CR or LF byte, so a break is a break even
// after a stray lead byte; that keeps load, save and load again the same.
void splitLines(std::string_view bytes, AnsiString& text, std::vector<std::size_t>& ends)
{
    text.clear();
    ends.clear();
    const std::size_t n = bytes.size();

    // A file this program wrote is already in that form: take it whole and
    // only note where its lines end.
    bool canonical = n == 0 || bytes.ends_with(kLineBreak);
    for (std::size_t i = 0; canonical && i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') {
            ends.push_back(i);
            ++i;
        } else if (c == '\r' || c == '\n') {
            canonical = false;
        }
    }
    if (canonical) {
        text.assign(bytes);
        return;
    }

    ends.clear();
    text.reserve(n + kLineBreak.size());
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        text.append(bytes.substr(lineStart, i - lineStart));
        ends.push_back(text.size());
        text.append(kLineBreak);
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < n) {
        text.append(bytes.substr(lineStart));
        ends.push_back(text.size());
        text.append(kLineBreak);
    }
}

// The digits of s as an unsigned 32-bit value in the base; false when s is
// empty, holds anything else (a sign, a blank) or does not fit in 32 bits.
bool digitsValue(std::string_view s, int base, std::uint32_t& value)
{
    const char* const end = s.data() + s.size();
    const auto [stop, error] = std::from_chars(s.data(), end, value, base);
    return error == std::errc() && stop == end;
}

} // namespace

void TStrings::Changed() const
{
    if (OnChange)
        OnChange();
}

TStrings::Lines& TStrings::changing()
{
    if (lines_.use_count() > 1)
        lines_ = std::make_shared<Lines>(*lines_);
    return *lines_;
}

TStrings::Lines& TStrings::replacing()
{
    if (lines_.use_count() > 1)
        lines_ = std::make_shared<Lines>();
    return *lines_;
}

void TStrings::Clear()
{
    Lines& lines = replacing();
    lines.text.clear();
    lines.ends.clear();
    Changed();
}

void TStrings::Add(std::string_view s)
{
    Lines& lines = changing();
    lines.text.append(s);
    lines.ends.push_back(lines.text.size());
    lines.text.append(kLineBreak);
    Changed();
}

std::string_view TStrings::Strings(int i) const
{
    const Lines& lines = *lines_;
    if (i < 0 || i >= int(lines.ends.size()))
        return {};
    const std::size_t start = i == 0 ? 0 : lines.ends[size_t(i) - 1] + kLineBreak.size();
    return std::string_view(lines.text).substr(start, lines.ends[size_t(i)] - start);
}

void TStrings::SetText(std::string_view text)
{
    Lines& lines = replacing();
    splitLines(text, lines.text, lines.ends);
    Changed();
}

void TStrings::Assign(const TStrings& source)
{
    lines_ = source.lines_;
    Changed();
}

bool TStrings::LoadFromFile(const AnsiString& fileName, qint64 maxBytes)
{
    AnsiString bytes;
    if (!ReadFileBytes(fileName, maxBytes, bytes))
        return false;
    SetText(bytes);
    return true;
}

bool ReadFileBytes(const AnsiString& fileName, qint64 maxBytes, AnsiString& bytes)
{
    const QByteArray path = HostPath(fileName);
    // Without O_NONBLOCK, a FIFO put in the file's place would block the
    // open until someone writes to it; the descriptor is checked instead.
    int opened = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Another instance of the program may rename its own copy of a file
    // over one this one has just saved: a file system in user space (FUSE)
    // may then answer the open of that name with ENOENT, once. A file that
    // is really missing is missing the second time too.
    if (opened < 0 && errno == ENOENT)
        opened = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const Fd file(opened);
    if (file.get() < 0)
        throw cannotOpen(fileName, errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        throw cannotOpen(fileName, errno);
    if (!S_ISREG(info.st_mode) || info.st_size > maxBytes)
        return false;

    if (!ReadUpTo(file.get(), std::size_t(maxBytes), std::size_t(info.st_size), bytes))
        throw cannotOpen(fileName, errno);
    return qint64(bytes.size()) <= maxBytes;
}

void TStrings::SaveToFile(const AnsiString& fileName) const
{
    int error = 0;
    switch (SaveFileDurably(HostPath(fileName), Text(), &error)) {
    case SaveResult::Saved:
        return;
    case SaveResult::CannotCreate:
        throw EFCreateError(Format(kCannotCreate, fileName) + WhyNotWritten(fileName, error), error);
    case SaveResult::WriteFailed:
        throw EWriteError(Format(kWriteFailed, fileName) + WhyNotWritten(fileName, error), error);
    case SaveResult::Unconfirmed:
        // The new file is in place: there is nothing the user can do but know.
        throw EWriteError(Format(kUnconfirmed, fileName), 0);
    }
}

AnsiString IntToStr(int n)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return AnsiString(buffer, result.ptr);
}

int StrToInt(std::string_view s)
{
    std::string_view rest = s.substr(std::min(s.find_first_not_of(' '), s.size()));
    std::uint32_t value = 0;

    // Another base: at most 32 significant bits, taken as a 32-bit pattern,
    // so eight hexadecimal F are -1.
    for (const NumberPrefix& form : NumberPrefixes) {
        if (rest.starts_with(form.prefix)) {
            if (!digitsValue(rest.substr(form.prefix.size()), form.base, value))
                throw EConvertError(Format(kNotAnInteger, s));
            return static_cast<int>(value);
        }
    }

    const bool negative = rest.starts_with('-');
    if (negative || rest.starts_with('+'))
        rest.remove_prefix(1);
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    if (!digitsValue(rest, 10, value) || value > limit)
        throw EConvertError(Format(kNotAnInteger, s));
    return static_cast<int>(negative ? 0u - value : value);
}

bool FileExists(const AnsiString& fileName)
{
    struct stat info {};
    return ::stat(HostPath(fileName).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool NameTaken(const AnsiString& fileName)
{
    struct statx info {};
    return ::statx(AT_FDCWD, HostPath(fileName).constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &info) == 0
           || errno != ENOENT;
}
