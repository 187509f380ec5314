#include "Classes.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace {

constexpr std::string_view kLineBreak = "\r\n";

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

[[noreturn]] void notAnInteger(std::string_view s)
{
    throw EConvertError(Format(SInvalidInteger(), s));
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::size_t hexPrefixLength(std::string_view s)
{
    if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X'))
        return 1;
    if (s.starts_with("0x") || s.starts_with("0X"))
        return 2;
    return 0;
}

} // namespace

void TStrings::Changed() const
{
    if (OnChange)
        OnChange();
}

void TStrings::Clear()
{
    text_.clear();
    ends_.clear();
    Changed();
}

void TStrings::Add(std::string_view s)
{
    text_.append(s);
    ends_.push_back(text_.size());
    text_.append(kLineBreak);
    Changed();
}

std::string_view TStrings::Line(int i) const
{
    if (i < 0 || i >= Count())
        return {};
    const std::size_t start = i == 0 ? 0 : ends_[size_t(i) - 1] + kLineBreak.size();
    return std::string_view(text_).substr(start, ends_[size_t(i)] - start);
}

void TStrings::SetText(std::string_view text)
{
    splitLines(text, text_, ends_);
    Changed();
}

void TStrings::LoadFromFile(const AnsiString& fileName)
{
    QFile file(ToUnicode(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(Format(SFOpenError(), fileName));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(Format(SFOpenError(), fileName));
    SetText(std::string_view(bytes.constData(), size_t(bytes.size())));
}

void TStrings::SaveToFile(const AnsiString& fileName) const
{
    const QString hostName = ToUnicode(fileName);
    // A file the user made read-only is not replaced behind their back.
    const QFileInfo existing(hostName);
    QSaveFile file(hostName);
    if ((existing.isFile() && !existing.isWritable()) || !file.open(QIODevice::WriteOnly))
        throw EFCreateError(Format(SFCreateError(), fileName));
    // A buffered QSaveFile reports a short final write only through flush():
    // check every step, so a full disk never renames a short file into place.
    const auto size = qint64(text_.size());
    if (file.write(text_.data(), size) != size || !file.flush() || !file.commit()) {
        file.cancelWriting();
        throw EWriteError(SWriteError());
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
    // Plain digits, the lines of the prime tables, go the short way; any
    // other text, or a value out of range, takes the full rules below.
    if (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        int value = 0;
        const char* const end = s.data() + s.size();
        const auto [stop, error] = std::from_chars(s.data(), end, value);
        if (error == std::errc() && stop == end)
            return value;
    }

    std::string_view rest = s.substr(std::min(s.find_first_not_of(' '), s.size()));

    if (const std::size_t prefix = hexPrefixLength(rest)) {
        rest.remove_prefix(prefix);
        if (rest.empty())
            notAnInteger(s);
        std::uint32_t value = 0;
        int significant = 0;
        for (const char c : rest) {
            const int digit = hexDigit(c);
            if (digit < 0)
                notAnInteger(s);
            if (value != 0 || digit != 0)
                ++significant;
            if (significant > 8)
                notAnInteger(s);
            value = value << 4 | std::uint32_t(digit);
        }
        return static_cast<int>(value); // the 32-bit pattern: eight F are -1
    }

    bool negative = false;
    if (rest.starts_with('+') || rest.starts_with('-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty())
        notAnInteger(s);
    const std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9')
            notAnInteger(s);
        value = value * 10 + (c - '0');
        if (value > limit)
            notAnInteger(s);
    }
    return static_cast<int>(negative ? -value : value);
}

bool FileExists(const AnsiString& fileName)
{
    return QFileInfo(ToUnicode(fileName)).isFile();
}
