// StrToInt against the plain model of its rules in StrToIntModel.h.
#include "Classes.h"
#include "StrToIntModel.h"

#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos)
        return -1; // the model reads C strings
    static const QString notAnInteger = QStringLiteral("'%s' は整数ではありません");
    const std::optional<std::int32_t> expected = StrToIntModel(text);
    std::optional<std::int32_t> actual;
    try {
        actual = StrToInt(text);
    } catch (const EConvertError& e) {
        if (e.Message() != Format(notAnInteger, text))
            std::abort();
    }
    if (actual != expected)
        std::abort();
    return 0;
}
