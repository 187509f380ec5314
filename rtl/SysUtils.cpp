#include "SysUtils.h"

#include "SjisTables.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

AnsiString Sjis(std::string_view utf8)
{
    return FromUnicode(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

// Windows code page 932, the platform's Shift-JIS, from its tables.
QString ToUnicode(std::string_view sjis)
{
    QString text(qsizetype(sjis.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const char c = sjis[i];
        if (!sjis::IsLead(c)) {
            *out++ = QChar(sjis::kSingle[std::uint8_t(c)]);
        } else if (i + 1 < sjis.size()) {
            const char16_t both = sjis::kPair[sjis::LeadIndex(c)][std::uint8_t(sjis[i + 1])];
            if (both == sjis::kNotATrail) {
                *out++ = QChar(sjis::kLeadAlone);
            } else {
                *out++ = QChar(both);
                ++i;
            }
        } // a lead byte at the end is dropped
    }
    text.truncate(out - text.constData());
    return text;
}

AnsiString FromUnicode(const QString& text)
{
    AnsiString out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        char32_t codePoint = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(c, text[++i]);
        // What Shift-JIS cannot hold, a lone surrogate and invisible
        // characters (a zero-width space, a byte-order mark) included.
        const sjis::Encoded* end = sjis::kEncoded + sjis::kEncodedCount;
        const sjis::Encoded* found = std::lower_bound(
            sjis::kEncoded, end, codePoint, [](const sjis::Encoded& e, char32_t cp) { return e.codePoint < cp; });
        if (found == end || found->codePoint != codePoint)
            out += '?';
        else if (found->bytes < 0x100)
            out += char(found->bytes);
        else
            out += {char(found->bytes >> 8), char(found->bytes & 0xFF)};
    }
    return out;
}

QByteArray HostPath(std::string_view sjisName)
{
    return QFile::encodeName(ToUnicode(sjisName));
}

namespace {

// The text whole when it is short, else its first and last characters
// around "…": the message's own words stay in view in a box whatever the
// text's length, and what was quoted can still be told. A character is a
// code point: a pair of surrogates is never cut.
QString quoted(const QString& text)
{
    constexpr qsizetype kHead = 40;
    constexpr qsizetype kTail = 20;
    std::vector<qsizetype> starts; // where each character starts
    for (qsizetype i = 0; i < text.size(); i += QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size()
                                                         && text[i + 1].isLowSurrogate() ? 2 : 1)
        starts.push_back(i);
    if (qsizetype(starts.size()) <= kHead + kTail + 1)
        return text;
    return text.left(starts[kHead]) + QChar(0x2026) + text.mid(starts[starts.size() - kTail]);
}

} // namespace

QString Format(const QString& message, const QString& arg)
{
    QString out = message;
    if (const qsizetype at = out.indexOf(QLatin1String("%s")); at >= 0)
        out.replace(at, 2, quoted(arg));
    return out;
}

QString Format(const QString& message, std::string_view sjisArg)
{
    return Format(message, ToUnicode(sjisArg));
}

Exception::Exception(const QString& message)
    : message_(message)
    , utf8_(message.toStdString())
{
}

void RaiseInvalidOp()
{
    throw EInvalidOp(QStringLiteral("不正な浮動小数点数演算命令"));
}

void RaiseDivByZero()
{
    throw EDivByZero(QStringLiteral("ゼロによる除算"));
}
