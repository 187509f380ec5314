// The factorisation itself, apart from the window and its files.
#pragma once

#include "Classes.h"

#include <QString>

#include <vector>

// What can be typed, said after the error an input that cannot be
// factorised raises: the sentence follows the platform's own.
inline const QString WhatCanBeFactorised =
    QStringLiteral("。因数分解できるのは、0 から 2,147,483,647 までの整数 (10 進数、または $、x、0x に続く 16 進数) です");

// Adds to report the ladder of divisions of the number the input text
// stands for (StrToInt) by the primes in ascending order, the foot and the
// product formula; or, when no prime divides it, the one line
// "<input> = 素数" ("素数ではありません" for 0 and 1). primes must be those
// of the real large table. An input that is not a number, or is one below
// 0 (the square root of a negative value fails), raises the platform's
// error, its message followed by WhatCanBeFactorised.
void AddLadder(TStrings& report, const std::vector<int>& primes, const AnsiString& input);
