// Run at build time: writes the window's icon, a square PNG, as the pixels
// Qt paints with, so that the program shows it without decoding a PNG as it
// starts (some 5 ms, most of what it took over a bare window to come up).
//   make_icon INPUT.png OUTPUT.cpp
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon INPUT.png OUTPUT.cpp\n");
        return 2;
    }
    const QImage icon = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (icon.isNull() || icon.width() != icon.height()) {
        std::fprintf(stderr, "make_icon: %s is not a square image\n", argv[1]);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out, "// Written by make_icon from %s.\n#include \"Icon.h\"\n\n",
                 QString::fromLocal8Bit(argv[1]).section(u'/', -1).toLocal8Bit().constData());
    std::fprintf(out, "const int kIconSize = %d;\n\nalignas(4) const unsigned char kIconPixels[] = {", icon.width());
    for (int y = 0; y < icon.height(); ++y) {
        const uchar* line = icon.constScanLine(y);
        for (int x = 0; x < icon.width() * 4; ++x)
            std::fprintf(out, "%s%u,", x % 24 == 0 ? "\n" : "", unsigned(line[x]));
    }
    std::fprintf(out, "\n};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
