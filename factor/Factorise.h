// The factorisation itself, apart from the window and its files.
#pragma once

#include "Classes.h"

#include <vector>

// Adds to report the ladder of divisions of the number the input text
// stands for (StrToInt) by the primes in ascending order, the foot and the
// product formula; or, when no prime divides it, the one line
// "<input> = 素数" ("素数ではありません" for 0 and 1). primes must be those
// of the real large table.
void AddLadder(TStrings& report, const std::vector<int>& primes, const AnsiString& input);
