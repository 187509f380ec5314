// The two prime tables: their file names, and what each must hold.
#pragma once

#include "Classes.h"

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
