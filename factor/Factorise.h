// "因数分解": the press, from the typed number to the saved report. The
// number theory (the range, the table's divisions, the library, the
// ladder) is in the files beside this one and knows no window.
#pragma once

#include "Ladder.h"
#include "PrimeTables.h"

// A press whose number is being factorised by the library: what it must
// still show and save once the primes come.
struct PendingPress {
    AnsiString input;                  // as typed: names the report
    Integer value;                     // the number it stands for
    std::vector<Integer> tablePrimes;  // divided out already, ascending
    Integer rest;                      // left for the library
    RebuiltTables rebuilt;             // damaged tables built anew, told at the end
};
