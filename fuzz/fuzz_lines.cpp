// Any bytes loaded as a line-list text file save as the canonical form
// (every line followed by CR LF) and load again into the same lines.
#include "Classes.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

std::vector<AnsiString> linesOf(const TStrings& list)
{
    std::vector<AnsiString> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.emplace_back(list.Strings(i));
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Absolute names: libFuzzer reads its corpus relative to the current folder.
    static QTemporaryDir dir;
    static const AnsiString inName = dir.filePath("in.txt").toStdString();
    static const AnsiString outName = dir.filePath("out.txt").toStdString();

    QFile in(QString::fromStdString(inName));
    if (!in.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || in.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    in.close();

    TStrings loaded;
    if (!loaded.LoadFromFile(inName, qint64(size)))
        std::abort();
    const std::vector<AnsiString> lines = linesOf(loaded);
    AnsiString canonical;
    for (const AnsiString& line : lines) {
        if (line.find_first_of("\r\n") != AnsiString::npos)
            std::abort();
        canonical += line + "\r\n";
    }

    loaded.SaveToFile(outName);
    QFile out(QString::fromStdString(outName));
    if (!out.open(QIODevice::ReadOnly) || out.readAll().toStdString() != canonical)
        std::abort();

    TStrings again;
    if (!again.LoadFromFile(outName, qint64(canonical.size())))
        std::abort();
    if (linesOf(again) != lines)
        std::abort();
    return 0;
}
