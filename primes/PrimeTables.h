// What the prime tables must hold, for the commands that check them.
#pragma once

#include "Classes.h"

// True when the lines are exactly the large prime table: the 9,592 primes
// from 2 to 99991, in ascending order, each in decimal without leading zeros.
bool IsLargePrimeTable(const TStrings& lines);
