// Shift-JIS as Windows code page 932 has it, in tables written at build time
// (make_sjis_tables) from the host's converter.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sjis {

// Lead bytes: 0x81-0x9F and 0xE0-0xFC, 60 of them.
constexpr int kLeads = 60;
constexpr bool IsLead(char c)
{
    const auto b = std::uint8_t(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr int LeadIndex(char c)
{
    const auto b = std::uint8_t(c);
    return b <= 0x9F ? b - 0x81 : b - 0xE0 + 0x1F;
}

// What each byte decodes to alone (a lead byte: nothing, 0).
extern const char16_t kSingle[256];
// What a lead byte decodes to with each next byte; kNotATrail where that
// byte is no trail: the lead byte then decodes to kLeadAlone, and the next
// byte on its own.
constexpr char16_t kNotATrail = 0xFFFF;
extern const char16_t kPair[kLeads][256];
extern const char16_t kLeadAlone;

// Every code point from U+0080 up that Shift-JIS holds, ascending, with its
// bytes: one (below 0x100), or a lead and a trail byte (lead << 8 | trail).
struct Encoded {
    char32_t codePoint;
    std::uint16_t bytes;
};
extern const std::size_t kEncodedCount;
extern const Encoded kEncoded[];

} // namespace sjis
