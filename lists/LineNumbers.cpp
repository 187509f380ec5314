/*
 * Converts lines in order on demand, so entry i holds line i.
 */
#include "LineNumbers.h"

void LineNumbers::convertUpTo(int i)
{
    while (int(entries_.size()) <= i) {
        const int value = StrToInt(lines_.Line(int(entries_.size())));
        // Unsigned subtraction avoids overflow: INT_MIN gives 2147483648.
        const std::uint32_t magnitude = value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value);
        const std::uint64_t reciprocal = magnitude == 0 ? 0 : UINT64_MAX / magnitude + 1;
        entries_.push_back({value, reciprocal});
    }
}
