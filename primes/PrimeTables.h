// The two prime tables: their file names, and what each must hold.
#pragma once

#include "Classes.h"

#include <functional>
#include <vector>

// The small table holds the primes up to SmallTableLimit, the large one
// those up to LargeTableLimit. Each walk divides only by primes up to the
// square root of what it divides: the small table must reach past √ of the
// large one's candidates. The large one reaches past √ of any 32-bit number,
// so that every report of such a number is the table's alone; what is left
// of a larger number past the table, the library factorises.
constexpr int SmallTableLimit = 1000;
constexpr int LargeTableLimit = 100000;
static_assert(SmallTableLimit * SmallTableLimit >= LargeTableLimit);
static_assert(qint64(LargeTableLimit) * LargeTableLimit > 2147483647);

// The tables' file names.
inline const AnsiString SmallTableFile = Sjis("素数.txt");
inline const AnsiString LargeTableFile = Sjis("素数.dll");

// What a table must hold: the small one the 168 primes up to 1,000, the
// large one the 9,592 primes up to 100,000. Made once, by a sieve of their
// own, independently of the builders, and never changed: so a list that
// holds the text holds those lines, and its numbers are those primes.
struct RealTable {
    AnsiString text;        // each prime in decimal, followed by CR LF
    TStrings lines;         // the same, as lines
    std::vector<int> primes; // the same, as numbers
};
const RealTable& RealSmallTable();
const RealTable& RealLargeTable();

// Loads the table file into lines when it holds exactly the real table
// (line breaks aside); otherwise lines stay as they were and the answer is
// false. A file longer than the real table, or anything but a regular file,
// is not read.
bool LoadPrimeTable(TStrings& lines, const AnsiString& fileName, const RealTable& real);

// The names of damaged tables built anew, in the order they were built.
using RebuiltTables = std::vector<AnsiString>;

// The same, but a table that is not the real one is built anew with build
// first. Returns the damaged tables built anew: those build returns, then
// this one; none when the table was loaded. A table that cannot be made
// again raises an error that says so and what the user can do.
RebuiltTables LoadOrRebuild(TStrings& lines, const AnsiString& fileName, const RealTable& real,
                             const std::function<RebuiltTables()>& build);

// Tells the user, in one box, which tables were damaged and built anew.
void TellRebuilt(const RebuiltTables& rebuilt);
