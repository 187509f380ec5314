#include "Number.h"

#include "Classes.h"

#include <algorithm>

namespace {

// Leading blanks, an optional "+", then decimal digits only: the form of a
// number past StrToInt's range that is read as decimal.
bool isLongDecimal(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.starts_with('+'))
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

Integer ReadNumber(const AnsiString& input)
{
    int value = 0;
    try {
        value = StrToInt(input);
    } catch (const EConvertError& e) {
        if (!isLongDecimal(input))
            throw EConvertError(e.Message() + WhatCanBeFactorised);
        const std::size_t digits = input.find_first_of("0123456789");
        return Integer(input.substr(digits), 10);
    }
    if (value < 0) {
        try {
            RaiseInvalidOp();
        } catch (const EInvalidOp& e) {
            throw EInvalidOp(e.Message() + WhatCanBeFactorised);
        }
    }
    return Integer(value);
}

AnsiString ToDecimal(const Integer& n)
{
    return n.get_str(10);
}
