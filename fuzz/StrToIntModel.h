// A plain model of StrToInt's rules, written apart from it: leading blanks;
// a sign and decimal digits within 32 bits; or "$", "x", "X", "0x", "0X" and
// at most eight significant hexadecimal digits; nothing after. The fuzz
// target compares the two on every input it makes; tst_lists on every short
// string, so that a form added to one and not the other fails the unit tier.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

inline std::optional<std::int32_t> StrToIntModel(std::string s)
{
    while (!s.empty() && s[0] == ' ')
        s.erase(0, 1);
    std::string digits;
    bool hex = false;
    for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
        if (s.rfind(prefix, 0) == 0) {
            hex = true;
            digits = s.substr(std::string(prefix).size());
            break;
        }
    }
    if (hex) {
        if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        const std::string significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
        if (significant.size() > 8)
            return std::nullopt;
        return std::int32_t(std::uint32_t(std::strtoull(digits.c_str(), nullptr, 16)));
    }
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.erase(0, 1);
    }
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::string significant = s.substr(std::min(s.find_first_not_of('0'), s.size()));
    if (significant.size() > 10)
        return std::nullopt;
    const long long value = negative ? -std::atoll(s.c_str()) : std::atoll(s.c_str());
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return std::int32_t(value);
}
