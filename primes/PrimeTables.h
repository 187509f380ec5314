// The two prime tables: their file names, and what each must hold.
#pragma once

#include "Classes.h"

// The small table holds the primes up to SmallTableLimit, the large one
// those up to LargeTableLimit. Each walk divides only by primes up to the
// square root of what it divides: the small table must reach past √ of the
// large one's candidates, the large one past √ of any 32-bit number (that
// is checked where the factorisation walks).
constexpr int SmallTableLimit = 1000;
constexpr int LargeTableLimit = 100000;
static_assert(SmallTableLimit * SmallTableLimit >= LargeTableLimit);

// The tables' file names.
inline const AnsiString SmallTableFile = Sjis("素数.txt");
inline const AnsiString LargeTableFile = Sjis("素数.dll");

// The text of the small table (the 168 primes up to 1,000) and of the large
// one (the 9,592 primes up to 100,000): each prime in decimal, followed by
// CR LF. Made once, by a sieve of their own, independently of the builders.
const AnsiString& RealSmallTable();
const AnsiString& RealLargeTable();

// Loads the table file into lines, unless it holds anything but the real
// table (line breaks aside): then it raises "素数表 <file> が壊れています" and
// lines stay as they were. A file longer than the real table is not read.
void LoadPrimeTable(TStrings& lines, const AnsiString& fileName, const AnsiString& real);
