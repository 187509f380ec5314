// What can be factorised, and the input text read once into its number.
#pragma once

#include "SysUtils.h"

#include <gmpxx.h>

#include <QString>

// A whole number of any size.
using Integer = mpz_class;

// What can be typed, said after the error an input that cannot be
// factorised raises: the sentence follows the platform's own. The one place
// the range is written for the program's users.
inline const QString WhatCanBeFactorised =
    QStringLiteral("。因数分解できるのは、0 以上の整数 (10 進数は何桁でも、$、x、0x に続く 16 進数は 7FFFFFFF まで) です");

// The number the input text stands for: a decimal whole number of any
// length (leading blanks, a "+" and leading zeros allowed), or what StrToInt
// reads (so the hexadecimal forms keep their 32-bit reading). Text that is
// neither raises EConvertError, a negative number EInvalidOp (the square
// root the walk takes of it fails), each with the platform's message
// followed by WhatCanBeFactorised.
Integer ReadNumber(const AnsiString& input);

// A factorisation that failed: what the library or its worker said, as the
// user is told it.
class EFactorError : public Exception { using Exception::Exception; };

// The decimal digits of n, as the report writes numbers.
AnsiString ToDecimal(const Integer& n);
