// The two prime tables, built by the hidden commands and on first use.
#include "FormFixture.h"
#include "PrimeTables.h"

#include <QFile>
#include <QMessageBox>

class TestPrimes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void realTablesHoldTheirPrimes();
    void smallTable();
    void largeTableFromNothing();
    void largeTableFromAnExistingSmallTable_data();
    void largeTableFromAnExistingSmallTable();
    void largeTableAlreadyThere();
    void rebuildWhileRunningMatchesFirstBuild();
    void tablesAreKeptAcrossPresses();
    void walkReachesTheSquareRoot_data();
    void walkReachesTheSquareRoot();

private:
    ApplicationFixture app_;
    QByteArray small_;
    QByteArray large_;
};

void TestPrimes::initTestCase()
{
    small_ = primeTable(1000);
    large_ = primeTable(100000);
    QCOMPARE(small_.size(), 811);
    QCOMPARE(large_.size(), 65718);
    QCOMPARE(large_.count('\n'), 9592);
}

void TestPrimes::realTablesHoldTheirPrimes()
{
    // What a table must hold, against the tests' own sieve, in each of its
    // three forms: the press walks the numbers of a table it checked as text.
    for (const auto& [real, expected] : {std::pair{&RealSmallTable(), small_}, std::pair{&RealLargeTable(), large_}}) {
        QCOMPARE(QByteArray::fromStdString(real->text), expected);
        QCOMPARE(QByteArray::fromStdString(real->lines.Text()), expected);
        QByteArray numbers;
        for (const int p : real->primes)
            numbers += QByteArray::number(p) + "\r\n";
        QCOMPARE(numbers, expected);
    }
}

void TestPrimes::smallTable()
{
    FormFixture f;
    f.form.Button1Click(&f.form);
    QCOMPARE(readBytes(kSmallTable), small_);
    QCOMPARE(f.form.Memo1->Lines->Count(), 168);
    QCOMPARE(f.form.Memo1->Lines->Strings(0), std::string_view("2"));
    QCOMPARE(f.form.Memo1->Lines->Strings(167), std::string_view("997"));
    QCOMPARE(f.dir.entries(), QStringList{kSmallTable});
}

void TestPrimes::largeTableFromNothing()
{
    FormFixture f;
    const QList<SeenBox> boxes = answerBoxes([&] { f.form.Button3Click(&f.form); });
    QCOMPARE(boxes.size(), 0);
    QCOMPARE(readBytes(kSmallTable), small_);
    QCOMPARE(readBytes(kLargeTable), large_);
    QCOMPARE(f.form.Memo1->Lines->Count(), 0);
    QCOMPARE(f.form.Memo2->Lines->Count(), 0);
    QCOMPARE(f.dir.entries(), (QStringList{kLargeTable, kSmallTable}));
}

void TestPrimes::largeTableFromAnExistingSmallTable_data()
{
    QTest::addColumn<QByteArray>("smallTable");
    QByteArray lf = primeTable(1000);
    lf.replace("\r\n", "\n");
    QTest::newRow("as built") << primeTable(1000);
    QTest::newRow("LF only") << lf;
    QTest::newRow("no final break") << primeTable(1000).chopped(2);
}

void TestPrimes::largeTableFromAnExistingSmallTable()
{
    // A small table edited without harm (its line breaks) still gives the
    // real large table, and is left as it is.
    QFETCH(QByteArray, smallTable);
    FormFixture f;
    QVERIFY(writeBytes(kSmallTable, smallTable));
    const QList<SeenBox> boxes = answerBoxes([&] { f.form.Button3Click(&f.form); });
    QCOMPARE(boxes.size(), 0);
    QCOMPARE(readBytes(kSmallTable), smallTable);
    QCOMPARE(readBytes(kLargeTable), large_);
}

void TestPrimes::largeTableAlreadyThere()
{
    FormFixture f;
    QVERIFY(writeBytes(kLargeTable, "2\r\n3\r\n"));
    f.form.Memo1->Lines->Add("work");
    f.form.Memo2->Lines->Add("result");
    const QList<SeenBox> boxes = answerBoxes([&] { f.form.Button3Click(&f.form); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("既に実行しました"));
    QCOMPARE(boxes[0].icon, int(QMessageBox::NoIcon));
    QCOMPARE(readBytes(kLargeTable), QByteArray("2\r\n3\r\n"));
    QCOMPARE(f.dir.entries(), QStringList{kLargeTable});
    QCOMPARE(f.form.Memo1->Lines->Count(), 0);
    QCOMPARE(f.form.Memo2->Lines->Count(), 0);
}

void TestPrimes::rebuildWhileRunningMatchesFirstBuild()
{
    FormFixture f;
    QCOMPARE(f.press("12").size(), 0);
    QCOMPARE(readBytes(kLargeTable), large_);
    // The work list now holds the large table; the user removes both files.
    QVERIFY(QFile::remove(kSmallTable));
    QVERIFY(QFile::remove(kLargeTable));
    QCOMPARE(f.press("12").size(), 0);
    QCOMPARE(readBytes(kSmallTable), small_);
    QCOMPARE(readBytes(kLargeTable), large_);
}

void TestPrimes::tablesAreKeptAcrossPresses()
{
    // Once the large table exists, no press builds anything: a missing small
    // table stays missing.
    FormFixture f;
    f.press("12");
    QVERIFY(QFile::remove(kSmallTable));
    f.press("360");
    QCOMPARE(readBytes(kLargeTable), large_);
    QCOMPARE(f.dir.entries(), (QStringList{"12.txt", "360.txt", kLargeTable}));
}

void TestPrimes::walkReachesTheSquareRoot_data()
{
    // Near 100,000 the build divides by primes up to 313: a bound that fell
    // short of ⌊√n⌋ would take these for primes.
    QTest::addColumn<int>("composite");
    QTest::newRow("313², the last square in the table's range") << 313 * 313;
    QTest::newRow("311²") << 311 * 311;
    QTest::newRow("307²") << 307 * 307;
    QTest::newRow("311 × 313") << 311 * 313;
    QTest::newRow("313 × 317, beside the last square") << 313 * 317;
    QTest::newRow("2 × 49999, the largest even candidate") << 2 * 49999;
}

void TestPrimes::walkReachesTheSquareRoot()
{
    QFETCH(int, composite);
    FormFixture f;
    f.form.Button3Click(&f.form);
    const QList<QByteArray> table = readBytes(kLargeTable).split('\n');
    QVERIFY(table.size() > 9000);
    QVERIFY(!table.contains(QByteArray::number(composite) + '\r'));
    QVERIFY(table.contains("99991\r")); // and the primes beside them are there
}

QTEST_MAIN(TestPrimes)
#include "tst_primes.moc"
