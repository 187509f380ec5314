// The numbers held in a line list, for walks that read lines 0, 1, 2, ... in
// turn and use each many times: a line is converted with StrToInt the first
// time the walk reaches it, so a line that is not a number fails just where
// it did when every use converted it, and never again afterwards.
#pragma once

#include "Classes.h"

#include <cstdint>
#include <vector>

class LineNumbers {
public:
    explicit LineNumbers(const TStrings& lines) : lines_(lines) {}

    // StrToInt of line i (past the last line, of the empty string).
    int operator[](int i) { return entry(i).value; }

    // Whether n mod (line i) is 0, without dividing when n >= 0; a line 0
    // raises EDivByZero as the division would.
    bool Divides(int i, int n)
    {
        const Entry& p = entry(i);
        if (p.value == 0 || n < 0)
            return IntMod(n, p.value) == 0;
        return std::uint64_t(std::uint32_t(n)) * p.reciprocal <= p.reciprocal - 1;
    }

private:
    struct Entry {
        int value;
        // 2^64 / |value| rounded up: n is a multiple of value exactly when
        // n * reciprocal <= reciprocal - 1 (Lemire, Kaser and Kurz, "Faster
        // remainder by direct computation", 2019). For 1 it wraps to 0,
        // which still answers "multiple".
        std::uint64_t reciprocal;
    };

    const Entry& entry(int i)
    {
        if (std::size_t(i) >= entries_.size())
            convertUpTo(i);
        return entries_[std::size_t(i)];
    }
    void convertUpTo(int i);

    const TStrings& lines_;
    std::vector<Entry> entries_;
};
