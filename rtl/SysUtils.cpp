#include "SysUtils.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>

namespace {

// Windows code page 932, the platform's Shift-JIS.
constexpr const char* kCodePage = "windows-31j";

QStringEncoder& encoder()
{
    static QStringEncoder e(kCodePage, QStringConverter::Flag::Stateless);
    return e;
}

QStringDecoder& decoder()
{
    static QStringDecoder d(kCodePage, QStringConverter::Flag::Stateless);
    return d;
}

bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace

AnsiString Sjis(std::string_view utf8)
{
    return FromUnicode(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

QString ToUnicode(std::string_view sjis)
{
    return decoder().decode(QByteArrayView(sjis.data(), qsizetype(sjis.size())));
}

AnsiString FromUnicode(const QString& text)
{
    const QByteArray encoded = encoder().encode(text);
    // The converter marks a character it cannot hold with the unassigned
    // pair FC FC; the platform writes "?" instead.
    AnsiString out;
    out.reserve(size_t(encoded.size()));
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const auto c = static_cast<unsigned char>(encoded[i]);
        if (isLeadByte(c) && i + 1 < encoded.size()) {
            const auto trail = static_cast<unsigned char>(encoded[i + 1]);
            if (c == 0xFC && trail == 0xFC) {
                out += '?';
            } else {
                out += char(c);
                out += char(trail);
            }
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

AnsiString Format(std::string_view message, std::string_view arg)
{
    AnsiString out(message);
    if (const auto at = out.find("%s"); at != AnsiString::npos)
        out.replace(at, 2, arg);
    return out;
}

const AnsiString& SInvalidInteger()
{
    static const AnsiString s = Sjis("'%s' は整数ではありません");
    return s;
}

const AnsiString& SFOpenError()
{
    static const AnsiString s = Sjis("ファイル %s は開けません");
    return s;
}

const AnsiString& SFCreateError()
{
    static const AnsiString s = Sjis("ファイル %s を作成できません");
    return s;
}

const AnsiString& SWriteError()
{
    static const AnsiString s = Sjis("ストリームへの書き込みエラー");
    return s;
}

const AnsiString& SInvalidOp()
{
    static const AnsiString s = Sjis("不正な浮動小数点数演算命令");
    return s;
}

const AnsiString& SDivByZero()
{
    static const AnsiString s = Sjis("ゼロによる除算");
    return s;
}

const AnsiString& SOutOfMemory()
{
    static const AnsiString s = Sjis("メモリが不足しています");
    return s;
}

double Sqrt(double x)
{
    if (x < 0 || std::isnan(x))
        throw EInvalidOp(SInvalidOp());
    return std::sqrt(x);
}

int Trunc(double x)
{
    return static_cast<int>(std::trunc(x));
}

int Round(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

int IntDiv(int a, int b)
{
    if (b == 0)
        throw EDivByZero(SDivByZero());
    if (b == -1) // the one quotient that does not fit wraps, as the processor's does
        return int(0u - unsigned(a));
    return a / b;
}

int IntMod(int a, int b)
{
    if (b == 0)
        throw EDivByZero(SDivByZero());
    if (b == -1)
        return 0;
    return a % b;
}
