// The factorisation itself, apart from the window and its files.
#pragma once

#include "Classes.h"

// Adds to report the ladder of divisions of the number the input text
// stands for (StrToInt) by table's primes in ascending order, the foot and
// the product formula; or, when no prime divides it, the one line
// "<input> = 素数" ("素数ではありません" for 0 and 1). table must be the real
// large table.
void AddLadder(TStrings& report, const TStrings& table, const AnsiString& input);
