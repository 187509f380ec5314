// The two ends of a factorisation that need no library: dividing out the
// table's primes, and the ladder report made from the primes found.
#pragma once

#include "Classes.h"
#include "Number.h"

#include <vector>

// What dividing a number by the table's primes leaves.
struct TableDivision {
    // The primes divided out, ascending, each as often as it divides.
    std::vector<Integer> primes;
    // What is left: the number itself when it is below 2; else a prime, or a
    // number with no prime factor in the table, which a library must factorise.
    Integer rest;
    bool restIsPrime = false;
    bool NeedsLibrary() const { return rest >= 2 && !restIsPrime; }
};

// Divides value by the table's primes in ascending order while they do not
// exceed the square root of what is left, as the walk always has: below
// 2³¹ it gives the same divisions. primes are those of the real large table.
TableDivision DivideByTable(const Integer& value, const std::vector<int>& primes);

// Adds to report a line "p ) n" for each of primes, in order, n starting at
// value and divided by each prime in turn: the ladder's first steps.
void AddDivisions(TStrings& report, Integer value, const std::vector<Integer>& primes);

// Adds to report the ladder of the input text's number, whose prime
// factors, ascending and each as often as it divides, are primes: a line
// "p ) n" for each division but the last, n as it was before it; the last
// quotient at the foot; then the product formula. A prime is the one line
// "<input> = 素数"; 0 and 1 (no primes) "<input> = 素数ではありません".
void AddLadder(TStrings& report, const AnsiString& input, const std::vector<Integer>& primes);
