// Line lists, numbers in text and the line-list text file.
#include "Classes.h"
#include "CodePoint.h"
#include "Fixture.h"
#include "Folder.h"
#include "SaveFile.h"
#include "StrToIntModel.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <csignal>
#include <map>
#include <set>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Copies each line out by its own length, so a test compares bytes, zero bytes included, and keeps
// no view into the list. The result can be held across later changes to the list.
QList<QByteArray> linesOf(const TStrings& list)
{
    QList<QByteArray> lines;
    for (int i = 0; i < list.Count(); ++i) {
        const std::string_view s = list.Strings(i);
        lines << QByteArray(s.data(), qsizetype(s.size()));
    }
    return lines;
}

// Runs work in a child process that may write only 3 bytes to a file, as on
// a full disk: past them a write fails, or, when killed, the child dies there
// as a save killed midway. Returns the child's wait status.
int onFullDisk(bool killed, const std::function<int()>& work)
{
    // The child inherits the working directory, so the relative names used in work lead to the
    // same folder the parent checks afterwards. The signal setting and both limits are set in the
    // child alone; the parent's later writes stay unlimited.
    const pid_t child = fork();
    if (child == 0) {
        // Writing past RLIMIT_FSIZE raises SIGXFSZ. Its default action ends the process on the
        // spot; when it is ignored, write fails with EFBIG instead, and the code under test sees
        // an ordinary error.
        signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
        // The default action of SIGXFSZ also dumps core. With a core limit of 0 no core file can
        // turn up in the work folder, where the callers compare the exact list of entries.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit{3, 3};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit leaves without running the exit handlers or flushing the stdio buffers inherited
        // from the parent, which would otherwise act a second time in the child. The caller reads
        // work's result with WEXITSTATUS, so it has to fit in 8 bits.
        _exit(work());
    }
    int status = -1;
    // -1 stands for a failed fork or wait. Under glibc's macros it counts neither as a normal exit
    // nor as death by a signal, so the callers' WIFEXITED and WIFSIGNALED checks both fail on it.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return status;
}

// The view borrows the array's bytes, so the array must outlive it. The size is passed along
// rather than found by a terminator, which keeps zero bytes within the text.
std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a _data partner once for
// each row that partner adds. The tests share no fields: those that touch files make their own
// WorkDir and then use relative names, so what one leaves on disk is not seen by the next.
class TestLists : public QObject {
    Q_OBJECT

private slots:
    void eachWriteTroubleIsWorded_data();
    void eachWriteTroubleIsWorded();
    void strToInt_data();
    void strToInt();
    void strToIntMessageQuotesTheText();
    void strToIntKeepsToItsModel();
    void numberFormsAreDocumented_data();
    void numberFormsAreDocumented();
    void longTextIsQuotedInPart_data();
    void longTextIsQuotedInPart();
    void intToStr_data();
    void intToStr();
    void loadNormalisesBreaks_data();
    void loadNormalisesBreaks();
    void saveWritesEveryLineWithCrLf_data();
    void saveWritesEveryLineWithCrLf();
    void linePastTheEndIsEmpty();
    void assignedListsChangeApart_data();
    void assignedListsChangeApart();
    void saveReplacesAnExistingFile();
    void saveThatCannotCreate_data();
    void saveThatCannotCreate();
    void saveThatFallsShortKeepsTheOldFile_data();
    void saveThatFallsShortKeepsTheOldFile();
    void loadOfAMissingFile();
    void limitedLoadTakesOnlyRegularFiles_data();
    void limitedLoadTakesOnlyRegularFiles();
    void fileExistsOnlyForFiles();
    void shiftJisAtTheEdges_data();
    void shiftJisIsTheHostConverters();
    void shiftJisAtTheEdges();
    void arithmeticErrors();
    void killedSaveLeavesTheOldFile();
    void saveKeepsTheFileMode_data();
    void saveKeepsTheFileMode();
    void saveOfTheLongestName_data();
    void saveOfTheLongestName();
};

// Each cause of a failed write is worded once, in one table: the folder
// by its path and what the user can do (the fault driver's suite holds
// that the probes find each cause from the errors and what is on disk).
void TestLists::eachWriteTroubleIsWorded_data()
{
    // The cause travels as an int and is cast back to WriteTrouble in the test. The expected words
    // start with "。" because they are appended to a sentence that has already named the failed
    // file.
    QTest::addColumn<int>("trouble");
    QTest::addColumn<QString>("words");
    const QString folder = QStringLiteral("。フォルダー /home/ユーザー/文書");
    // Shared ending of the three rows where the folder is gone and what stands in its place cannot
    // be used. The plain "gone" row lacks it, since there making the folder again is enough.
    const QString startAgain = QStringLiteral("。自分のフォルダーで起動し直してください (メニューの「素因数分解」からなら、ドキュメントの中の自分のフォルダーで起動します)");
    const auto row = [](const char* name, WriteTrouble trouble, const QString& words) {
        QTest::newRow(name) << int(trouble) << words;
    };
    row("gone", WriteTrouble::Gone,
        folder + " はもうありません (削除されたか、移されました)。同じ場所にフォルダーを作り直すと、そこに保存します");
    row("gone, another user's in its place", WriteTrouble::GoneOthersInItsPlace,
        folder + " は削除され、同じ場所にあるのは別のユーザーのフォルダーかリンクのため、使いません" + startAgain);
    row("gone, no folder in its place", WriteTrouble::GoneNotAFolderInItsPlace,
        folder + " は削除され、同じ場所にはフォルダーではないものがあります" + startAgain);
    // The one row whose words quote the system's error text. The test passes "Permission denied"
    // for each cause, so the other rows also hold that it does not leak into their messages.
    row("made again, not entered", WriteTrouble::GoneMadeAgainNotEntered,
        folder + " は作り直されましたが、移れません (Permission denied)" + startAgain);
    row("a folder by that name", WriteTrouble::NameIsAFolder,
        folder + " に 12.txt という名前のフォルダーがあります。そのフォルダーを移すか、名前を変えてください");
    // These words leave the folder out, as the fault lies in the name itself. The two figures
    // agree: 255 bytes less the 4 of ".txt" leave 251 digits.
    row("name too long", WriteTrouble::NameTooLong,
        "。名前が長すぎます。ファイル名は 255 バイト (数字なら 251 文字) までです");
    row("disk full", WriteTrouble::DiskFull, folder + " のディスクに空きがありません。空きを作ってください");
    row("read-only medium", WriteTrouble::ReadOnlyMedium, folder + " は読み取り専用のため、書き込めません");
    row("I/O error", WriteTrouble::DiskFailed, folder + " のディスクに書き込めません");
    row("folder not writable", WriteTrouble::FolderNotWritable,
        folder + " は書き込みが禁止されています。書き込みを許可してください");
    row("own file read-only", WriteTrouble::OwnFileReadOnly,
        folder + " の 12.txt は書き込みが禁止されています。12.txt を消すか、書き込みを許可してください");
    row("another user's file", WriteTrouble::OthersFile,
        folder + " の 12.txt はほかのユーザーのファイルのため、置き換えられません");
    row("name refused", WriteTrouble::NameRefused, folder + " のディスクは 12.txt という名前のファイルを作れません");
    row("other", WriteTrouble::Other, folder + " に書き込めるか確かめてください");
}

void TestLists::eachWriteTroubleIsWorded()
{
    QFETCH(int, trouble);
    QFETCH(QString, words);
    // Folder, file name and error text are the same for each row, so the cause alone decides the
    // wording. A new cause needs a row in the data above to be checked here.
    QCOMPARE(WhyNotWrittenWords(WriteTrouble(trouble), QStringLiteral("/home/ユーザー/文書"), QStringLiteral("12.txt"),
                                QStringLiteral("Permission denied")),
             words);
}

// The value column counts for valid rows alone; the refused rows carry 0 as a filler that the test
// does not compare.
void TestLists::strToInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("digits") << QByteArray("12") << true << 12;
    QTest::newRow("leading blank") << QByteArray(" 12") << true << 12;
    QTest::newRow("many leading blanks") << QByteArray("    12") << true << 12;
    QTest::newRow("plus sign") << QByteArray("+12") << true << 12;
    QTest::newRow("leading zeros") << QByteArray("00012") << true << 12;
    QTest::newRow("minus zero") << QByteArray("-0") << true << 0;
    QTest::newRow("dollar hex") << QByteArray("$C") << true << 12;
    QTest::newRow("x hex") << QByteArray("x0c") << true << 12;
    QTest::newRow("X hex") << QByteArray("X0C") << true << 12;
    QTest::newRow("0x hex") << QByteArray("0xc") << true << 12;
    QTest::newRow("0X hex") << QByteArray("0XC") << true << 12;
    QTest::newRow("blank before hex") << QByteArray(" $c") << true << 12;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    // Written as a sum because 2147483648 does not fit an int: -2147483648 would be a wider
    // literal negated, not an int constant.
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    // Hex digits give the 32 bits as they are, sign bit included, while decimal text is held to
    // the signed range. So $FFFFFFFF is -1 and $80000000 the smallest number, yet decimal
    // 2147483648 is refused.
    QTest::newRow("8 hex digits F is -1") << QByteArray("$FFFFFFFF") << true << -1;
    QTest::newRow("8 hex digits sign bit") << QByteArray("$80000000") << true << int(-2147483647 - 1);
    // The limit is on significant digits: 16 are written here, but after the eight zeros 8 remain,
    // which fit in 32 bits. The next row has 9 significant digits and is refused.
    QTest::newRow("leading hex zeros do not count") << QByteArray("$000000007FFFFFFF") << true << 2147483647;
    QTest::newRow("9 significant hex digits") << QByteArray("$100000000") << false << 0;
    QTest::newRow("one past largest") << QByteArray("2147483648") << false << 0;
    QTest::newRow("one below smallest") << QByteArray("-2147483649") << false << 0;
    QTest::newRow("far too long") << QByteArray("99999999999999999999") << false << 0;
    QTest::newRow("trailing blank") << QByteArray("12 ") << false << 0;
    QTest::newRow("leading tab") << QByteArray("\t12") << false << 0;
    QTest::newRow("decimal point") << QByteArray("1.5") << false << 0;
    QTest::newRow("exponent") << QByteArray("1e3") << false << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("blanks only") << QByteArray("   ") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("two signs") << QByteArray("+-1") << false << 0;
    QTest::newRow("dollar only") << QByteArray("$") << false << 0;
    QTest::newRow("0x only") << QByteArray("0x") << false << 0;
    QTest::newRow("sign before hex") << QByteArray("-$1") << false << 0;
    QTest::newRow("plus before 0x") << QByteArray("+0x1") << false << 0;
    QTest::newRow("not a hex digit") << QByteArray("$G") << false << 0;
    QTest::newRow("blank inside") << QByteArray("1 2") << false << 0;
    QTest::newRow("letters") << QByteArray("abc") << false << 0;
    QTest::newRow("digit then letters") << QByteArray("9zzzzzzzz") << false << 0;
    QTest::newRow("digit then lead bytes") << QByteArray("9\x81\x81\x81\x81\x81\x81\x81\x81") << false << 0;
    // Full-width digits stay two-byte characters in Shift-JIS (82 50 82 51) and are not folded to
    // ASCII, so they do not make a number.
    QTest::newRow("full-width digits") << sjisBytes("１２") << false << 0;
}

void TestLists::strToInt()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    if (valid) {
        // An unexpected error fails this row, not the rows after it.
        int converted = 0;
        QVERIFY_THROWS_NO_EXCEPTION(converted = StrToInt(view(text)));
        QCOMPARE(converted, value);
    } else {
        // The macro passes for an EConvertError and fails for another exception type or for none,
        // so a refusal by some other error does not count as the right one.
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(view(text)));
    }
}

// The fuzz target's model and StrToInt agree on every string of up to four
// characters drawn from what numbers are written with and what a new form
// might take (an octal "0o", a binary "0b", a "#"): a form given to one and
// not the other fails here, not only in the fuzz run.
void TestLists::strToIntKeepsToItsModel()
{
    // 24 characters, which with the empty text make 1 + 24 + 576 + 13824 + 331776 = 346201 texts.
    // Adding a character multiplies the longest group: 25 would give 390625 texts of length four.
    const std::string alphabet = " +-$#&xXoObBhH0179aAfFgG";
    std::vector<std::string> texts{""};
    // Each pass adds one character to the texts of the previous length, which lie from "from" up
    // to "to". "to" is fixed before the inner loop because push_back grows the vector meanwhile;
    // indexes are used since growth would invalidate iterators. Starting with the empty text, the
    // first pass yields 24 texts, the second 576.
    for (std::size_t from = 0, length = 1; length <= 4; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (const char c : alphabet)
                texts.push_back(texts[i] + c);
        from = to;
    }
    // The 32-bit edges, in every form.
    for (const char* digits : {"7FFFFFFF", "80000000", "FFFFFFFF", "100000000", "000000001"}) {
        // These digits are too long for the texts built above. With each prefix they test the
        // largest positive value, the sign bit alone, all bits set, nine significant digits, and
        // nine digits of which one is significant.
        for (const NumberPrefix& form : NumberPrefixes)
            texts.push_back(std::string(form.prefix) + digits);
    }
    for (const char* text : {"2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296", "+0"})
        texts.push_back(text);

    int disagreements = 0;
    for (const std::string& text : texts) {
        // Stays empty when StrToInt refuses the text, so the comparison below covers both
        // outcomes: the two must refuse together or give the same number. An exception of another
        // type is not caught here and fails the test.
        std::optional<std::int32_t> value;
        try {
            value = StrToInt(text);
        } catch (const EConvertError&) {
        }
        // The count goes up on each difference because the increment sits before the limit of 5,
        // which holds back only the warnings. A broken form can differ on thousands of texts; the
        // first five show which.
        if (value != StrToIntModel(text) && ++disagreements <= 5)
            qWarning("StrToInt and its model differ on '%s'", text.c_str());
    }
    QCOMPARE(disagreements, 0);
}

namespace {

// The prefixes a text names for a base, read from where the text lists
// them: "hexadecimal after `$`, `x` or `0x`" (the README), the same in
// roff (the English page), "$、x、0x に続けて 16 進数" (the Japanese page).
std::set<std::string> documentedPrefixes(const QString& file, int base)
{
    // How each base is named in English and in Japanese. The lookup below uses at(), which throws
    // for a base not listed, so a new base in NumberPrefixes needs an entry here as well.
    static const std::map<int, std::pair<QString, QString>> names{
        {16, {"hexadecimal", "16 進数"}}, {8, {"octal", "8 進数"}}, {2, {"binary", "2 進数"}}};
    QFile f(file);
    // An unreadable file yields a text that equals no prefix, so the caller's comparison fails and
    // its message shows the reason.
    if (!f.open(QIODevice::ReadOnly))
        return {"(cannot read " + file.toStdString() + ")"};
    // The order of the replacements matters. The macro pattern and the "\c" joins look for line
    // breaks, so they must run before the remaining breaks become spaces; the searches below then
    // need one line, as "." does not match a break. For example "after", ".BR $ ,", ".B x", "or",
    // ".BR 0x ." on separate lines become "after $, x or 0x.".
    QString text = QString::fromUtf8(f.readAll());
    // roff: one word per macro line, a trailing comma or full stop apart.
    text.replace(QRegularExpression(QStringLiteral("\\n\\.BR? ")), QStringLiteral(" "));
    text.replace(QRegularExpression(QStringLiteral(" ([,.])")), QStringLiteral("\\1"));
    text.replace(QStringLiteral("\\c\n"), QString());
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.remove(QLatin1Char('`'));

    const auto& [english, japanese] = names.at(base);
    QString list;
    // Captures the shortest run up to a full stop that is followed by a blank or the end, so
    // "hexadecimal after $, x or 0x. Then" gives "$, x or 0x".
    QRegularExpressionMatch m = QRegularExpression(english + QStringLiteral(" after (.*?)\\.( |$)")).match(text);
    if (m.hasMatch()) {
        list = m.captured(1);
    } else {
        // The Japanese order is reversed: the list stands before the base. An item is a run of
        // visible ASCII ("!" to "~"), so the match cannot reach back over blanks or Japanese text
        // into the words before the list.
        m = QRegularExpression(QStringLiteral("([!-~]+(?:、[!-~]+)*) に続けて ") + japanese).match(text);
        list = m.captured(1);
    }
    std::set<std::string> prefixes;
    // "$, x or 0x" and "$、x、0x" both split into the same three items. Lower case matches what the
    // caller builds from the code's table. If neither pattern matched, the list is empty and so is
    // the set.
    for (const QString& item :
         list.split(QRegularExpression(QStringLiteral(",? or |, |、")), Qt::SkipEmptyParts))
        prefixes.insert(item.trimmed().toLower().toStdString());
    return prefixes;
}

} // namespace

// Each base StrToInt takes after a prefix is written, with the same
// prefixes (a capital one being the same to a reader), in the README and in
// both manual pages.
void TestLists::numberFormsAreDocumented_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("README") << QStringLiteral(SOINSU_SOURCE_DIR "/README.md");
    QTest::newRow("English manual page") << QStringLiteral(SOINSU_SOURCE_DIR "/dist/soinsu.1.in");
    QTest::newRow("Japanese manual page") << QStringLiteral(SOINSU_SOURCE_DIR "/dist/soinsu.ja.1.in");
}

// The expected side comes from NumberPrefixes, the table the code exports, grouped by base. Being
// sets in lower case, "0x" and "0X" fall together, and neither the order nor a repeat in the text
// matters. A prefix added to the table fails here until the file names it.
void TestLists::numberFormsAreDocumented()
{
    QFETCH(QString, file);
    std::map<int, std::set<std::string>> taken;
    for (const NumberPrefix& form : NumberPrefixes)
        taken[form.base].insert(QString::fromLatin1(form.prefix.data(), qsizetype(form.prefix.size()))
                                    .toLower()
                                    .toStdString());
    for (const auto& [base, prefixes] : taken) {
        const std::set<std::string> documented = documentedPrefixes(file, base);
        // Gathers what was found in the file for the failure message alone; nothing after the
        // colon means that no list for this base was recognised.
        std::string said;
        for (const std::string& p : documented)
            said += " '" + p + "'";
        QVERIFY2(documented == prefixes, qPrintable(QStringLiteral("base %1 is written with:%2")
                                                        .arg(base)
                                                        .arg(QString::fromStdString(said))));
    }
}

void TestLists::strToIntMessageQuotesTheText()
{
    // The quote keeps the leading blank, although a leading blank is itself allowed in a number:
    // the message shows the text as given, not trimmed.
    QCOMPARE(messageOf([] { StrToInt(" 1.5"); }), QStringLiteral("' 1.5' は整数ではありません"));
    QCOMPARE(messageOf([] { StrToInt(""); }), QStringLiteral("'' は整数ではありません"));
}

void TestLists::longTextIsQuotedInPart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    const QString digits = QString("1234567890").repeated(10);
    // A shortened quote is 40 + 1 + 20 = 61 characters long, so a text of 61 is still quoted
    // whole. At 62 the characters 40 and 41 give way to the one sign, and mid(42, 20) is the last
    // 20.
    QTest::newRow("61 characters, whole") << digits.left(61) << digits.left(61);
    QTest::newRow("62 characters, 40 and 20 around …") << digits.left(62) << digits.left(40) + "…" + digits.mid(42, 20);
    QTest::newRow("the longest input") << QString(1024, u'9') << QString(40, u'9') + "…" + QString(20, u'9');
    // Characters, not bytes: a double-byte character is never split.
    const QString kana = QString("あいうえお").repeated(20);
    // 100 characters but 200 bytes in Shift-JIS: a limit counted in bytes would cut after 20
    // characters rather than 40, or in the middle of one.
    QTest::newRow("double-byte characters") << kana << kana.left(40) + "…" + kana.right(20);
}

void TestLists::longTextIsQuotedInPart()
{
    // However long the text, the message's own words stay in a box's view.
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(messageOf([&] { StrToInt(FromUnicode(text)); }), "'" + quoted + "' は整数ではありません");
}

void TestLists::intToStr_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("prime") << 99991 << QByteArray("99991");
    QTest::newRow("negative") << -7 << QByteArray("-7");
    QTest::newRow("largest") << 2147483647 << QByteArray("2147483647");
    // The smallest int has no positive counterpart, so a conversion that first negates the value
    // would overflow here.
    QTest::newRow("smallest") << int(-2147483647 - 1) << QByteArray("-2147483648");
}

void TestLists::intToStr()
{
    QFETCH(int, value);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(IntToStr(value)), text);
    // The text is also read back, which ties the two conversions together at both ends of the
    // range.
    int back = 0;
    QVERIFY_THROWS_NO_EXCEPTION(back = StrToInt(IntToStr(value)));
    QCOMPARE(back, value);
}

void TestLists::loadNormalisesBreaks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QByteArray>>("lines");

    const QList<QByteArray> abc{"2", "3", "5"};
    QTest::newRow("CR LF") << QByteArray("2\r\n3\r\n5\r\n") << abc;
    QTest::newRow("LF only") << QByteArray("2\n3\n5\n") << abc;
    QTest::newRow("CR only") << QByteArray("2\r3\r5\r") << abc;
    QTest::newRow("mixed") << QByteArray("2\r3\n5\r\n") << abc;
    QTest::newRow("no final break") << QByteArray("2\r\n3\r\n5") << abc;
    QTest::newRow("empty file") << QByteArray("") << QList<QByteArray>{};
    // A break ends a line rather than separating two: one break alone makes one empty line, while
    // an empty file has no lines. For the same reason a final break adds no line, and text after
    // the last break still counts as one.
    QTest::newRow("one break") << QByteArray("\r\n") << QList<QByteArray>{""};
    // Only CR followed by LF is a pair. In LF CR each ends a line of its own, which leaves an
    // empty line between "a" and "b".
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QList<QByteArray>{"a", "", "b"};
    QTest::newRow("blank lines kept") << QByteArray("a\r\n\r\n\r\nb\r\n") << QList<QByteArray>{"a", "", "", "b"};
    QTest::newRow("Shift-JIS kept") << sjisBytes("12 = 2 × 2 × 3\r\n") << QList<QByteArray>{sjisBytes("12 = 2 × 2 × 3")};
    // 0x81 opens a two-byte character, but the break after it is not swallowed as the second byte:
    // the line ends there and the stray byte is kept.
    QTest::newRow("stray lead byte before a break")
        << QByteArray("a\x81\nb\x81\r\nc") << QList<QByteArray>{"a\x81", "b\x81", "c"};
    QTest::newRow("lead byte at the very end") << QByteArray("a\r\n\x81") << QList<QByteArray>{"a", "\x81"};
}

void TestLists::loadNormalisesBreaks()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QByteArray>, lines);
    WorkDir dir;
    QVERIFY(writeBytes("in.txt", file));

    TStrings list;
    // Loading must replace what the list holds; if it appended, this line would show up in the
    // comparison.
    list.Add("old line");
    QVERIFY(list.LoadFromFile("in.txt", 1 << 20));
    QCOMPARE(linesOf(list), lines);

    // What is loaded saves as the canonical form and loads back the same.
    list.SaveToFile("out.txt");
    QCOMPARE(readBytes("out.txt"), joinLines(lines));
    // Reading the saved file back shows that no row's lines are changed by the round trip, the
    // ones ending in a stray lead byte included, which are now followed by CR LF.
    TStrings again;
    QVERIFY(again.LoadFromFile("out.txt", 1 << 20));
    QCOMPARE(linesOf(again), lines);
}

void TestLists::saveWritesEveryLineWithCrLf_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QByteArray>("file");
    // An empty list and a list of one empty line must give different files, nothing against one CR
    // LF, or loading could not tell them apart.
    QTest::newRow("empty list is an empty file") << QList<QByteArray>{} << QByteArray("");
    QTest::newRow("small table start") << QList<QByteArray>{"2", "3", "5"} << QByteArray("2\r\n3\r\n5\r\n");
    QTest::newRow("empty line") << QList<QByteArray>{""} << QByteArray("\r\n");
    QTest::newRow("multiplication sign is 81 7E")
        << QList<QByteArray>{sjisBytes("12 = 2 × 2 × 3")} << QByteArray("12 = 2 \x81\x7E 2 \x81\x7E 3\r\n");
}

void TestLists::saveWritesEveryLineWithCrLf()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QByteArray, file);
    WorkDir dir;
    TStrings list;
    for (const QByteArray& line : lines)
        list.Add(view(line));
    QCOMPARE(list.Count(), lines.size());
    list.SaveToFile("out.txt");
    QCOMPARE(readBytes("out.txt"), file);
    // The exact list of entries also shows that the temporary file a save writes through is gone;
    // entries() includes hidden names.
    QCOMPARE(dir.entries(), QStringList{"out.txt"});
}

void TestLists::linePastTheEndIsEmpty()
{
    TStrings list;
    // Reading outside the list gives an empty view instead of an error: on an empty list, at
    // Count(), at a negative index and after Clear(). A caller that must tell this from an empty
    // line has to ask Count().
    QCOMPARE(list.Strings(0), std::string_view());
    list.Add("2");
    list.Add("3");
    QCOMPARE(list.Strings(1), std::string_view("3"));
    QCOMPARE(list.Strings(2), std::string_view());
    QCOMPARE(list.Strings(-1), std::string_view());
    list.Clear();
    QCOMPARE(list.Count(), 0);
    QCOMPARE(list.Strings(0), std::string_view());
}

// Lists assigned from one another share their lines: whichever changes
// after, the other keeps its lines, and what was read from it stays valid.
enum class Change { Add, Clear, TakeOwnFirstLine };
Q_DECLARE_METATYPE(Change)

void TestLists::assignedListsChangeApart_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("copyChanges");
    QTest::addColumn<QByteArray>("changedText");
    // Three changes made on either side, six rows in all. Which list changes matters because an
    // implementation could protect the copy and still let a change to the source show through.
    for (const bool copyChanges : {false, true}) {
        const char* const who = copyChanges ? "copy" : "source";
        QTest::addRow("%s adds", who) << Change::Add << copyChanges << QByteArray("2\r\n3\r\n5\r\n");
        QTest::addRow("%s clears", who) << Change::Clear << copyChanges << QByteArray();
        QTest::addRow("%s takes its own first line as its text", who)
            << Change::TakeOwnFirstLine << copyChanges << QByteArray("2\r\n");
    }
}

void TestLists::assignedListsChangeApart()
{
    QFETCH(Change, change);
    QFETCH(bool, copyChanges);
    QFETCH(QByteArray, changedText);
    TStrings source;
    source.Add("2");
    source.Add("3");
    TStrings copy;
    // Assign must replace this line, not add to it: the kept list is expected to hold two lines.
    copy.Add("7");
    copy.Assign(source);
    TStrings& changed = copyChanges ? copy : source;
    const TStrings& kept = copyChanges ? source : copy;
    // Taken before the change and compared at the very end. If the change edited the shared lines
    // in place or freed them while the other list still used them, this view would show it.
    const std::string_view keptLine = kept.Strings(1);
    switch (change) {
    case Change::Add:
        changed.Add("5");
        break;
    case Change::Clear:
        changed.Clear();
        break;
    case Change::TakeOwnFirstLine:
        // The first three bytes of "2\r\n3\r\n" are "2\r\n". SetText is given a view cut from the
        // list's own text, so it must not discard the old text before it has taken over the new.
        changed.SetText(std::string_view(changed.Text()).substr(0, 3));
        break;
    }
    QCOMPARE(QByteArray::fromStdString(changed.Text()), changedText);
    QCOMPARE(QByteArray::fromStdString(kept.Text()), QByteArray("2\r\n3\r\n"));
    QCOMPARE(kept.Count(), 2);
    QCOMPARE(keptLine, std::string_view("3"));
}

void TestLists::saveReplacesAnExistingFile()
{
    WorkDir dir;
    // The old file is far longer than the 3 bytes saved, so a save that wrote over it without
    // shortening it would leave a tail of x.
    QVERIFY(writeBytes(hostName(sjisBytes("素数.txt")), QByteArray(5000, 'x')));
    TStrings list;
    list.Add("2");
    list.SaveToFile(Sjis("素数.txt"));
    QCOMPARE(readBytes(hostName(sjisBytes("素数.txt"))), QByteArray("2\r\n"));
    QCOMPARE(dir.entries(), QStringList{QStringLiteral("素数.txt")});
}

void TestLists::saveThatCannotCreate_data()
{
    QTest::addColumn<bool>("targetIsFolder");
    QTest::newRow("folder missing") << false;
    QTest::newRow("name taken by a folder") << true;
}

void TestLists::saveThatCannotCreate()
{
    QFETCH(bool, targetIsFolder);
    WorkDir dir;
    const AnsiString name = targetIsFolder ? "12.txt" : "missing/12.txt";
    if (targetIsFolder)
        QVERIFY(QDir().mkdir("12.txt"));
    TStrings list;
    list.Add("2 ) 12");
    // After the platform's sentence, the folder and what to do.
    const QString why = targetIsFolder
                            ? "。フォルダー " + dir.path()
                                  + " に 12.txt という名前のフォルダーがあります。そのフォルダーを移すか、名前を変えてください"
                            : "。フォルダー " + dir.path() + "/missing に書き込めるか確かめてください";
    QCOMPARE(messageOf([&] { list.SaveToFile(name); }), Format(QStringLiteral("ファイル %s を作成できません"), name) + why);
    // A failed save leaves nothing behind in the folder, and the list keeps its line, so the same
    // list can be saved again elsewhere.
    QCOMPARE(dir.entries(), targetIsFolder ? QStringList{"12.txt"} : QStringList{});
    QCOMPARE(list.Count(), 1);
}

void TestLists::saveThatFallsShortKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("oldFile");
    // A few bytes fail at the first write past the limit; a large file
    // fails partway through its writes.
    QTest::newRow("few bytes over an old file") << 6 << true;
    QTest::newRow("few bytes, no file before") << 6 << false;
    QTest::newRow("over 16 KiB over an old file") << 65718 << true;
    QTest::newRow("over 16 KiB, no file before") << 65718 << false;
}

void TestLists::saveThatFallsShortKeepsTheOldFile()
{
    QFETCH(int, size);
    QFETCH(bool, oldFile);
    WorkDir dir;
    const QString name = hostName(sjisBytes("素数.dll"));
    const QByteArray old("2\r\n");
    if (oldFile)
        QVERIFY(writeBytes(name, old));

    const int status = onFullDisk(false, [size] {
        TStrings list;
        // Each "ab" becomes 4 bytes with its CR LF. Size 6 thus gives 2 lines and 8 bytes, and
        // 65718 gives 16430 lines and 65720 bytes; both pass the child's limit of 3.
        for (int written = 0; written < size; written += 4)
            list.Add("ab");
        // A failed QCOMPARE in the child would be recorded in the child's copy of the test state
        // and lost, so the outcome goes back as the exit status. Beside the codes explained below,
        // 3 means the right error type with the wrong words.
        try {
            list.SaveToFile(Sjis("素数.dll"));
        } catch (const EWriteError& e) {
            return e.Message().startsWith(QStringLiteral("ストリームへの書き込みエラー (ファイル 素数.dll)。フォルダー "))
                           && e.Message().endsWith(QStringLiteral(" のディスクに空きがありません。空きを作ってください"))
                       ? 0
                       : 3;
        } catch (...) {
            return 2;
        }
        return 1;
    });
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0); // 1: reported success, 2: wrong error

    // A save that fails partway must leave the folder as it was: the old bytes under the name, or
    // no file if there was none, and no temporary file in either case.
    if (oldFile) {
        QCOMPARE(readBytes(name), old);
        QCOMPARE(dir.entries(), QStringList{name});
    } else {
        QCOMPARE(dir.entries(), QStringList{});
    }
}

void TestLists::loadOfAMissingFile()
{
    WorkDir dir;
    TStrings list;
    list.Add("kept");
    // A missing file raises an error, unlike the irregular files of the next test, for which the
    // load returns false. Either way the list keeps its lines.
    QCOMPARE(messageOf([&] { list.LoadFromFile(Sjis("素数.dll"), 65718); }), QStringLiteral("ファイル 素数.dll は開けません"));
    QCOMPARE(linesOf(list), QList<QByteArray>{"kept"});
}

void TestLists::limitedLoadTakesOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO without a writer") << "fifo";
    QTest::newRow("character device") << "device";
    QTest::newRow("folder") << "folder";
}

void TestLists::limitedLoadTakesOnlyRegularFiles()
{
    // A table's name may hold anything another user put there: it is
    // refused without waiting for a writer or reading without end.
    QFETCH(QString, kind);
    WorkDir dir;
    const QByteArray name = QFile::encodeName(hostName(sjisBytes("素数.dll")));
    if (kind == "fifo")
        QCOMPARE(mkfifo(name.constData(), 0600), 0);
    else if (kind == "device")
        QCOMPARE(symlink("/dev/zero", name.constData()), 0);
    else if (kind == "folder")
        QCOMPARE(mkdir(name.constData(), 0700), 0);
    else
        QFAIL("unknown kind");

    TStrings list;
    list.Add("kept");
    // -1 means still loading. The value is atomic because the loading thread writes it while this
    // one polls.
    std::atomic<int> loaded{-1};
    std::thread load([&] { loaded = list.LoadFromFile(Sjis("素数.dll"), 811) ? 1 : 0; });
    // A load that does not block returns at once; one that blocks never
    // does (a FIFO's open waits for a writer): ten seconds tell the two.
    const bool returned = QTest::qWaitFor([&] { return loaded >= 0; }, 10000);
    if (!returned) { // the open blocked: a writer lets it go
        // Opening a FIFO for reading and writing does not wait on Linux, and it counts as the
        // writer the blocked open is waiting for. Closing it again lets a following read see the
        // end of the file.
        const int writer = open(name.constData(), O_RDWR | O_NONBLOCK);
        close(writer);
    }
    // The join comes before the check because a failed QVERIFY2 returns from the function, and
    // destroying a std::thread that is still joinable ends the whole program.
    load.join();
    QVERIFY2(returned, "the load waited for a writer");
    QCOMPARE(loaded.load(), 0);
    QCOMPARE(linesOf(list), QList<QByteArray>{"kept"});
}

void TestLists::fileExistsOnlyForFiles()
{
    WorkDir dir;
    QVERIFY(writeBytes(hostName(sjisBytes("素数.txt")), "2\r\n"));
    QVERIFY(QDir().mkdir(hostName(sjisBytes("素数.dll"))));
    QVERIFY(FileExists(Sjis("素数.txt")));
    // A folder of that name does not count as a file, and neither does a name with nothing behind
    // it.
    QVERIFY(!FileExists(Sjis("素数.dll")));
    QVERIFY(!FileExists("12.txt"));
}

void TestLists::shiftJisAtTheEdges_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("multiplication sign") << " × " << QByteArray(" \x81\x7E ");
    QTest::newRow("kanji") << "素数" << QByteArray("\x91\x66\x90\x94");
    QTest::newRow("full-width digits are kept") << "１２" << QByteArray("\x82\x50\x82\x51");
    // What Shift-JIS cannot hold becomes "?", invisible characters included:
    // "1?2" is not a number, where "12" would be.
    QTest::newRow("emoji") << "1😀2" << QByteArray("1?2");
    QTest::newRow("accented letter") << "é" << QByteArray("?");
    QTest::newRow("zero-width space") << "1\u200B2" << QByteArray("1?2");
    QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) + "12" << QByteArray("?12");
    QTest::newRow("soft hyphen") << "1\u00AD2" << QByteArray("1?2");
    QTest::newRow("right-to-left override") << "\u202E12" << QByteArray("?12");
    QTest::newRow("variation selector") << "1\uFE0F" << QByteArray("1?");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "1" << QByteArray("?1");
}

void TestLists::shiftJisAtTheEdges()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(FromUnicode(typed)), bytes);
    // A "?" may stand for a lost character, so those rows cannot be converted back. The test on
    // raw bytes is exact, since 0x3F is not used as a second byte in Shift-JIS.
    if (!bytes.contains('?'))
        QCOMPARE(ToUnicode(view(bytes)), typed);
}

// The program's own tables convert as the host's converter for code page
// 932 does: every code point written (what it cannot hold as "?"), every
// byte and pair of bytes read, and texts of random bytes.
void TestLists::shiftJisIsTheHostConverters()
{
    // Stateless makes each call stand alone. Otherwise a lead byte at the end of one input could
    // be held back and joined to the next, and the comparisons would depend on their order.
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    QVERIFY(encoder.isValid());
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        // Surrogates are halves of a UTF-16 pair, not characters of their own; a lone one is a row
        // of the edge test.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString typed = CodePointText(c);
        QByteArray expected = encoder.encode(typed);
        // For a character it cannot hold, the host's converter gives nothing or FC FC, where the
        // program writes "?". Both are brought to "?" so that only real differences count.
        if (expected.isEmpty() || expected == "\xFC\xFC")
            expected = "?";
        const QByteArray written = QByteArray::fromStdString(FromUnicode(typed));
        if (written != expected)
            QFAIL(qPrintable(QStringLiteral("U+%1: %2, not %3")
                                 .arg(uint(c), 4, 16, QChar(u'0'))
                                 .arg(QString::fromLatin1(written.toHex()), QString::fromLatin1(expected.toHex()))));
    }

    QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    const auto same = [&](const QByteArray& bytes) {
        const QString expected = decoder.decode(bytes);
        if (ToUnicode(view(bytes)) == expected)
            return true;
        // Both readings are printed in hex, since random bytes may decode to control or invisible
        // characters that a log would not show.
        qWarning("%s reads as %s, not %s", bytes.toHex(' ').constData(),
                 ToUnicode(view(bytes)).toUtf8().toHex(' ').constData(), expected.toUtf8().toHex(' ').constData());
        return false;
    };
    // 256 single bytes and 65536 pairs, so a lead byte is tried alone at the end of the text and
    // before each possible second byte.
    for (int first = 0; first < 256; ++first) {
        QVERIFY(same(QByteArray(1, char(first))));
        for (int second = 0; second < 256; ++second) {
            const char both[] = {char(first), char(second)};
            QVERIFY(same(QByteArray(both, 2)));
        }
    }
    // The fixed seed gives the same texts on each run, so a failure can be repeated. Lengths run
    // from 1 to 8, since bounded(8) gives 0 to 7; longer texts also test where reading resumes
    // after a broken pair.
    QRandomGenerator random(932);
    for (int i = 0; i < 100000; ++i) {
        QByteArray bytes(1 + random.bounded(8), Qt::Uninitialized);
        for (char& b : bytes)
            b = char(random.bounded(256));
        QVERIFY(same(bytes));
    }
}

void TestLists::killedSaveLeavesTheOldFile()
{
    // A save killed before its rename leaves the old file and its own
    // temporary file: hidden, and under a name no other save uses.
    WorkDir dir;
    TStrings list;
    list.Add("2 ) 12");
    list.SaveToFile("12.txt");
    QCOMPARE(dir.entries(), QStringList{"12.txt"});

    // Stopped for good while it writes.
    const int status = onFullDisk(true, [] {
        // The line is longer than the 3 bytes allowed, so the signal ends the child inside
        // SaveToFile and the return is not reached. The parent holds this with WIFSIGNALED.
        TStrings big;
        big.Add("a longer report");
        big.SaveToFile("12.txt");
        return 0;
    });
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(readBytes("12.txt"), QByteArray("2 ) 12\r\n"));
    const QStringList left = dir.entries();
    QCOMPARE(left.size(), 2);
    // The leftover comes first in the list because "." sorts before "1". Its 16 hex digits are the
    // part that differs from save to save.
    QVERIFY(QRegularExpression("^\\.soinsu-[0-9a-f]{16}\\.tmp$").match(left[0]).hasMatch());

    // The next save goes on beside it.
    list.Add("3");
    list.SaveToFile("12.txt");
    QCOMPARE(readBytes("12.txt"), QByteArray("2 ) 12\r\n3\r\n"));
    QCOMPARE(dir.entries(), left);

    // A sweep (a later run's first save) keeps it while a save may still be
    // writing it, and removes it once it is ten minutes old.
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    // A failed check returns from the test at once; the guard closes the folder on that path too.
    const auto sweep = qScopeGuard([folder] { close(folder); });
    const QByteArray leftover = QFile::encodeName(left[0]);
    // Sets both the access and the modification time back by the given seconds. time() drops the
    // fraction of the current second, so the file is at least that old, never younger.
    const auto age = [&](time_t seconds) {
        const timespec then{time(nullptr) - seconds, 0};
        const timespec times[2]{then, then};
        return utimensat(AT_FDCWD, leftover.constData(), times, 0) == 0;
    };
    // 590 seconds, ten short of the limit, which leaves room for the time that passes before the
    // sweep looks. The 600 set further down is the limit itself and must already count as old.
    QVERIFY(age(9 * 60 + 50));
    QCOMPARE(RemoveLeftovers(folder), 0);
    QCOMPARE(dir.entries(), left);
    QVERIFY(age(10 * 60));
    QCOMPARE(RemoveLeftovers(folder), 1);
    QCOMPARE(dir.entries(), QStringList{"12.txt"});
}

void TestLists::saveKeepsTheFileMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0640, narrower than the umask's") << 0640;
    QTest::newRow("0664, wider than the umask's") << 0664;
    QTest::newRow("0600") << 0600;
}

void TestLists::saveKeepsTheFileMode()
{
    // A report of the user's own keeps its permissions, whatever the umask
    // would give a new file.
    QFETCH(int, mode);
    WorkDir dir;
    // Under this umask a new file would usually get 0644, which is none of the modes in the rows,
    // so the right mode at the end cannot come about by chance. The umask belongs to the whole
    // process and is put back before the results are compared.
    const mode_t umaskBefore = umask(022);
    QVERIFY(writeBytes("12.txt", "old\r\n"));
    QCOMPARE(chmod("12.txt", mode_t(mode)), 0);
    TStrings list;
    list.Add("new");
    list.SaveToFile("12.txt");
    umask(umaskBefore);
    QCOMPARE(readBytes("12.txt"), QByteArray("new\r\n"));
    struct stat saved {};
    QCOMPARE(stat("12.txt", &saved), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    QCOMPARE(int(saved.st_mode & 07777), mode);
}

void TestLists::saveOfTheLongestName_data()
{
    QTest::addColumn<int>("length"); // bytes of the name on disk
    QTest::addColumn<bool>("valid");
    // The temporary name is 8 + 16 + 4 = 28 characters whatever the target is called. One made by
    // lengthening the target's name would pass 255 bytes for names near the limit and fail
    // although the name itself is allowed.
    QTest::newRow("249 bytes") << 249 << true;
    QTest::newRow("255 bytes, the longest") << 255 << true;
    QTest::newRow("256 bytes") << 256 << false;
}

void TestLists::saveOfTheLongestName()
{
    // A name near the limit is created and replaced like any other; one
    // past it cannot be created.
    QFETCH(int, length);
    QFETCH(bool, valid);
    WorkDir dir;
    // The 4 bytes of ".txt" are part of the length: 255 means 251 digits.
    const AnsiString name = AnsiString(size_t(length) - 4, '1') + ".txt";
    TStrings list;
    list.Add("first");
    if (!valid) {
        QCOMPARE(messageOf([&] { list.SaveToFile(name); }),
                 Format(QStringLiteral("ファイル %s を作成できません"), name)
                     + "。名前が長すぎます。ファイル名は 255 バイト (数字なら 251 文字) までです");
        QCOMPARE(dir.entries(), QStringList{});
        return;
    }
    list.SaveToFile(name);
    // The first save creates the file and the second replaces it, so both paths are taken with the
    // same long name.
    list.Add("second");
    list.SaveToFile(name);
    QCOMPARE(readBytes(QString::fromStdString(name)), QByteArray("first\r\nsecond\r\n"));
    QCOMPARE(dir.entries(), QStringList{QString::fromStdString(name)});
}

void TestLists::arithmeticErrors()
{
    // The run time's arithmetic raises the platform's errors, as its
    // callers rely on.
    QCOMPARE(messageOf([] { IntDiv(7, 0); }), QStringLiteral("ゼロによる除算"));
    QCOMPARE(messageOf([] { IntMod(7, 0); }), QStringLiteral("ゼロによる除算"));
    // The C library's square root would quietly give a NaN here; the program's own raises an error
    // instead.
    QCOMPARE(messageOf([] { Sqrt(-1); }), QStringLiteral("不正な浮動小数点数演算命令"));
    QCOMPARE(IntDiv(-7, 2), -3); // toward zero
    // The remainder fits the quotient above: -3 * 2 + -1 = -7. Rounding down would give -4 and 1.
    QCOMPARE(IntMod(-7, 2), -1);
}

// The guiless main creates a QCoreApplication, so these tests run without a display. The moc file
// is included below because the class with Q_OBJECT is defined in this source file, not in a
// header.
QTEST_GUILESS_MAIN(TestLists)
#include "tst_lists.moc"
