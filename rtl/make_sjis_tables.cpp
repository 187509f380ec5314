// Run at build time: writes the Shift-JIS tables (SjisTables.h) as the
// host's converter for Windows code page 932 has them, so that the program
// converts exactly as that converter does without loading it (it costs a
// millisecond and more than a megabyte at start-up). Fails, and so fails the
// build, when the converter does not decode as ToUnicode assumes: a byte is
// a character, or a lead byte (0x81-0x9F, 0xE0-0xFC) that decodes with its
// trail byte, or alone as kLeadAlone when the trail is not one (the trail
// then decodes on its own); a lead byte at the end of the text is dropped.
//   make_sjis_tables OUTPUT.cpp
#include "CodePoint.h"
#include "SjisTables.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>
#include <vector>

namespace {

constexpr const char* kCodePage = "windows-31j";

QString decoded(std::initializer_list<int> bytes)
{
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    QByteArray text;
    for (int b : bytes)
        text += char(b);
    return decoder.decode(text);
}

bool fail(const char* what, int first, int second = -1)
{
    std::fprintf(stderr, "make_sjis_tables: %s (%02X %02X)\n", what, first, second);
    return false;
}

struct Tables {
    char16_t single[256] = {};
    char16_t pair[sjis::kLeads][256] = {};
    char16_t leadAlone = 0;
    std::vector<std::pair<char32_t, std::uint16_t>> encoded;
};

bool readDecoding(Tables& t)
{
    for (int b = 0; b < 256; ++b) {
        const QString alone = decoded({b});
        if (sjis::IsLead(char(b)) != alone.isEmpty())
            return fail("a lead byte is not what the tables take it for", b);
        if (alone.size() > 1)
            return fail("a byte decodes to more than one unit", b);
        t.single[b] = alone.isEmpty() ? 0 : alone[0].unicode();
    }
    t.leadAlone = decoded({0x81, 0x00})[0].unicode();
    for (int lead = 0; lead < 256; ++lead) {
        if (!sjis::IsLead(char(lead)))
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const QString both = decoded({lead, trail});
            char16_t& entry = t.pair[sjis::LeadIndex(char(lead))][trail];
            // A lead byte is a trail byte too: two lead bytes are one pair.
            if (both.size() == 1 && both[0].unicode() != sjis::kNotATrail
                && (!sjis::IsLead(char(trail)) || decoded({lead, trail, 'A'}) == both + u'A')) {
                entry = both[0].unicode();
            } else if (both == QString(QChar(t.leadAlone)) + decoded({trail})) {
                entry = sjis::kNotATrail;
            } else {
                return fail("a pair decodes otherwise", lead, trail);
            }
        }
    }
    return true;
}

// Every code point the converter writes as Shift-JIS, one at a time (as
// FromUnicode asks it), but for the ASCII ones FromUnicode writes itself.
void readEncoding(Tables& t)
{
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QByteArray bytes = encoder.encode(CodePointText(c));
        // The converter marks what it cannot hold with FC FC, or drops it.
        if (bytes.isEmpty() || bytes == "\xFC\xFC")
            continue;
        const auto byte = [&](int i) { return std::uint16_t(std::uint8_t(bytes[i])); };
        t.encoded.emplace_back(c, bytes.size() == 1 ? byte(0) : std::uint16_t(byte(0) << 8 | byte(1)));
    }
}

void writeUnits(std::FILE* out, const char16_t* units, int count)
{
    for (int i = 0; i < count; ++i)
        std::fprintf(out, "%s0x%X,", i % 16 == 0 ? "\n" : "", unsigned(units[i]));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sjis_tables OUTPUT.cpp\n");
        return 2;
    }
    if (!QStringDecoder(kCodePage).isValid() || !QStringEncoder(kCodePage).isValid()) {
        std::fprintf(stderr, "make_sjis_tables: this Qt has no converter for %s (it needs ICU)\n", kCodePage);
        return 1;
    }
    Tables t;
    if (!readDecoding(t))
        return 1;
    readEncoding(t);

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "make_sjis_tables: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by make_sjis_tables from the converter for %s.\n#include \"SjisTables.h\"\n\n",
                 kCodePage);
    std::fprintf(out, "namespace sjis {\n\nconst char16_t kSingle[256] = {");
    writeUnits(out, t.single, 256);
    std::fprintf(out, "\n};\n\nconst char16_t kPair[kLeads][256] = {");
    for (const auto& row : t.pair) {
        std::fprintf(out, "\n{");
        writeUnits(out, row, 256);
        std::fprintf(out, "\n},");
    }
    std::fprintf(out, "\n};\n\nconst char16_t kLeadAlone = 0x%X;\n\n", unsigned(t.leadAlone));
    std::fprintf(out, "const std::size_t kEncodedCount = %zu;\n\nconst Encoded kEncoded[] = {", t.encoded.size());
    for (std::size_t i = 0; i < t.encoded.size(); ++i)
        std::fprintf(out, "%s{0x%X,0x%X},", i % 8 == 0 ? "\n" : "", unsigned(t.encoded[i].first),
                     unsigned(t.encoded[i].second));
    std::fprintf(out, "\n};\n\n} // namespace sjis\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
