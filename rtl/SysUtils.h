// The platform's run time: byte strings, the exceptions with the platform's
// Japanese messages, Shift-JIS <-> Unicode at the edges, and the arithmetic
// that raises the platform's errors.
#pragma once

#include <cmath>
#include <exception>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

// Every text of the program is a Shift-JIS byte string.
using AnsiString = std::string;

// The program's own texts are written in UTF-8 in the source; this gives
// their Shift-JIS bytes.
AnsiString Sjis(std::string_view utf8);

// Shift-JIS bytes as shown on screen or handed to the host as a file name.
QString ToUnicode(std::string_view sjis);
// What the user typed, as Shift-JIS. A character Shift-JIS cannot hold,
// invisible ones such as a zero-width space included, becomes "?".
AnsiString FromUnicode(const QString& text);
// A file's name as the host's file calls take it: its Unicode in the
// locale's encoding (UTF-8), as Qt names files. The one conversion of a
// name the program gives to a path the system opens.
QByteArray HostPath(std::string_view sjisName);

// What a box says is text on the screen, Unicode: a file's or a folder's
// name reaches it as the system has it, whatever its characters. The
// message with its one "%s" replaced by arg; an arg of more than 61
// characters is quoted as its first 40 and last 20 around "…".
QString Format(const QString& message, const QString& arg);
// The same for a text of the program's, as it shows on screen.
QString Format(const QString& message, std::string_view sjisArg);

class Exception : public std::exception {
public:
    explicit Exception(const QString& message);
    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Errors raised by the platform itself, each with its own message.
class EConvertError : public Exception { using Exception::Exception; };
class EInvalidOp : public Exception { using Exception::Exception; };
class EDivByZero : public Exception { using Exception::Exception; };
class EOutOfMemory : public Exception { using Exception::Exception; };

// A file that could not be opened, created or written, with the error
// (errno) the system gave, on which what the user can do depends; 0 when
// the message says all there is to say.
class EStreamError : public Exception {
public:
    EStreamError(const QString& message, int osError) : Exception(message), osError_(osError) {}
    int OsError() const noexcept { return osError_; }

private:
    int osError_;
};
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };

// Raise EInvalidOp "不正な浮動小数点数演算命令" and EDivByZero "ゼロによる除算".
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseDivByZero();

// The arithmetic is inline: the table build and the walk do little else,
// hundreds of thousands of times.

// Floating-point square root; a negative argument raises EInvalidOp.
inline double Sqrt(double x)
{
    if (x < 0 || std::isnan(x))
        RaiseInvalidOp();
    return std::sqrt(x);
}

// Toward zero, and to nearest (ties to even), as the platform converts reals.
inline int Trunc(double x)
{
    return static_cast<int>(std::trunc(x));
}

inline int Round(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

// Integer division and remainder; a zero divisor raises EDivByZero.
// The program divides only by the primes of its tables, never by -1.
inline int IntDiv(int a, int b)
{
    if (b == 0)
        RaiseDivByZero();
    return a / b;
}

inline int IntMod(int a, int b)
{
    if (b == 0)
        RaiseDivByZero();
    return a % b;
}
