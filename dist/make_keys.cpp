// Writes the keys of the window, from their table (keys.txt), into the
// launcher's help and the manual pages as the program builds: in place of
// @KEYS_HELP_EN@ and @KEYS_HELP_JA@ (soinsu --help's lines, within 80
// columns) and @KEYS_MAN_EN@ and @KEYS_MAN_JA@ (a page's .TP entries,
// lines within 80 bytes; the Japanese ones joined with \c, no blank between)
// and @KEYS_LIST@ (each key of each entry, a line each, as the table
// writes it, a tab, and what the entry says it does in English: the one
// list the tests hold the window, the helps and the pages to).
// usage: make_keys KEYS_TXT TEMPLATE OUTPUT
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

struct Entry {
    QStringList keys;
    QString english;
    QString japanese;
};

int fail(const char* what, const QString& about)
{
    std::fprintf(stderr, "make_keys: %s: %s\n", what, qPrintable(about));
    return 1;
}

// Columns a character takes in a terminal: two for the wide ones of CJK.
int width(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF)
                   || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6)
               ? 2
               : 1;
}

// Breaks text into lines of at most `most` (columns, or UTF-8 bytes): at a
// blank, after a Japanese comma or full stop, or, for roff lines joined with
// \c (joined), only after those or between two wide characters, so that
// no blank is lost at a join and no word is cut.
QStringList wrapped(const QString& text, int most, bool bytes, bool joined = false)
{
    const auto size = [bytes](QChar c) { return bytes ? int(QString(c).toUtf8().size()) : width(c); };
    QStringList lines;
    QString line;
    int used = 0;
    int breakAt = -1; // where the line may end: after its character at this index
    for (const QChar c : text) {
        // Never before a mark that closes (、。」), as Japanese text breaks.
        if (joined && !line.isEmpty() && width(line.back()) == 2 && width(c) == 2
            && !QStringLiteral("、。」）").contains(c))
            breakAt = int(line.size()) - 1;
        if (used + size(c) > most && !line.isEmpty()) {
            const int cut = breakAt >= 0 ? breakAt + 1 : int(line.size());
            lines << (joined ? line.left(cut) : line.left(cut).trimmed());
            line = line.mid(cut);
            used = 0;
            for (const QChar kept : line)
                used += size(kept);
            breakAt = -1;
        }
        line += c;
        used += size(c);
        if ((c == u' ' && !joined) || c == u'、' || c == u'。')
            breakAt = int(line.size()) - 1;
    }
    if (!line.trimmed().isEmpty())
        lines << (joined ? line : line.trimmed());
    return lines;
}

// soinsu --help's lines: the keys from column 2, what they do from 25.
QString helpLines(const QList<Entry>& entries, bool japanese)
{
    constexpr int kIndent = 25;
    QStringList out;
    for (const Entry& entry : entries) {
        const QString keys = QStringLiteral("  ") + entry.keys.join(QStringLiteral(", "));
        const QStringList text = wrapped(japanese ? entry.japanese : entry.english, 79 - kIndent, false);
        QString first = keys;
        if (keys.size() > kIndent - 2) {
            out << keys;
            first.clear();
        }
        for (const QString& line : text) {
            out << first.leftJustified(kIndent, u' ') + line;
            first.clear();
        }
    }
    return out.join(u'\n');
}

// A page's entries: .TP, the keys in bold, what they do as a sentence.
QString manLines(const QList<Entry>& entries, bool japanese)
{
    QStringList out;
    for (const Entry& entry : entries) {
        out << QStringLiteral(".TP");
        QStringList keys;
        for (const QString& key : entry.keys)
            keys << (key.contains(u' ') ? u'"' + key + u'"' : key);
        out << (keys.size() == 1 ? QStringLiteral(".B ") + keys.front()
                                 : QStringLiteral(".BR ") + keys.join(QStringLiteral(" \", \" ")));
        if (japanese) {
            const QStringList lines = wrapped(entry.japanese + QStringLiteral("。"), 76, true, true);
            for (qsizetype i = 0; i < lines.size(); ++i)
                out << lines[i] + (i + 1 < lines.size() ? QStringLiteral("\\c") : QString());
        } else {
            QString sentence = entry.english + u'.';
            sentence[0] = sentence[0].toUpper();
            out << wrapped(sentence, 79, true);
        }
    }
    return out.join(u'\n');
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4)
        return fail("usage", QStringLiteral("make_keys KEYS_TXT TEMPLATE OUTPUT"));
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly))
        return fail("cannot read", table.fileName());
    QList<Entry> entries;
    QStringList pending;
    const auto take = [&]() -> bool {
        if (pending.isEmpty())
            return true;
        if (pending.size() != 3)
            return false;
        entries << Entry{pending[0].split(QStringLiteral(", ")), pending[1], pending[2]};
        pending.clear();
        return true;
    };
    for (const QString& line : QString::fromUtf8(table.readAll()).split(u'\n')) {
        if (line.startsWith(u'#'))
            continue;
        if (line.trimmed().isEmpty()) {
            if (!take())
                return fail("an entry is not three lines", table.fileName());
            continue;
        }
        for (const QChar unsafe : {u'"', u'\\', u'$', u'`'}) {
            if (line.contains(unsafe))
                return fail("a double quote, backslash, dollar sign or backquote in", line);
        }
        pending << line.trimmed();
    }
    if (!take() || entries.isEmpty())
        return fail("an entry is not three lines", table.fileName());
    for (const Entry& entry : entries) {
        const QString english = entry.keys.join(u' ') + entry.english;
        if (english.toLatin1() != english.toUtf8())
            return fail("the English page is plain ASCII, but this is not", english);
    }

    QFile in(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly))
        return fail("cannot read", in.fileName());
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("@KEYS_HELP_EN@"), helpLines(entries, false));
    text.replace(QStringLiteral("@KEYS_HELP_JA@"), helpLines(entries, true));
    text.replace(QStringLiteral("@KEYS_MAN_EN@"), manLines(entries, false));
    text.replace(QStringLiteral("@KEYS_MAN_JA@"), manLines(entries, true));
    QStringList every;
    for (const Entry& entry : entries) {
        for (const QString& key : entry.keys)
            every << key + u'\t' + entry.english;
    }
    text.replace(QStringLiteral("@KEYS_LIST@"), every.join(u'\n'));
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.flush())
        return fail("cannot write", out.fileName());
    return 0;
}
