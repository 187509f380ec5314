// The two prime tables, built by the hidden commands and on first use.
#include "FormFixture.h"

#include <QFile>
#include <QMessageBox>

namespace {

// The table bytes computed here by plain trial division, independently of
// the program's sieve and table walk.
QByteArray primesUpTo(int limit)
{
    QByteArray out;
    for (int n = 2; n <= limit; ++n) {
        bool prime = true;
        for (int d = 2; d * d <= n && prime; ++d)
            prime = n % d != 0;
        if (prime)
            out += QByteArray::number(n) + "\r\n";
    }
    return out;
}

const QString kSmall = QStringLiteral("素数.txt");
const QString kLarge = QStringLiteral("素数.dll");

} // namespace

class TestPrimes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void smallTable();
    void largeTableFromNothing();
    void largeTableFromAnExistingSmallTable();
    void largeTableAlreadyThere();
    void rebuildWhileRunningMatchesFirstBuild();
    void tablesAreKeptAcrossPresses();

private:
    std::unique_ptr<ApplicationFixture> app_;
    QByteArray small_;
    QByteArray large_;
};

void TestPrimes::initTestCase()
{
    app_ = std::make_unique<ApplicationFixture>();
    small_ = primesUpTo(1000);
    large_ = primesUpTo(100000);
    QCOMPARE(small_.size(), 811);
    QCOMPARE(large_.size(), 65718);
    QCOMPARE(large_.count('\n'), 9592);
}

void TestPrimes::cleanupTestCase()
{
    app_.reset();
}

void TestPrimes::smallTable()
{
    FormFixture f;
    f.form.Button1Click(&f.form);
    QCOMPARE(readBytes(kSmall), small_);
    QCOMPARE(f.form.Memo1->Lines->Count(), 168);
    QCOMPARE(f.form.Memo1->Lines->Strings(0), AnsiString("2"));
    QCOMPARE(f.form.Memo1->Lines->Strings(167), AnsiString("997"));
    QCOMPARE(f.dir.entries(), QStringList{kSmall});
}

void TestPrimes::largeTableFromNothing()
{
    FormFixture f;
    const QList<SeenBox> boxes = answerBoxes([&] { f.form.Button3Click(&f.form); });
    QCOMPARE(boxes.size(), 0);
    QCOMPARE(readBytes(kSmall), small_);
    QCOMPARE(readBytes(kLarge), large_);
    QCOMPARE(f.form.Memo1->Lines->Count(), 0);
    QCOMPARE(f.form.Memo2->Lines->Count(), 0);
    QCOMPARE(f.dir.entries(), (QStringList{kLarge, kSmall}));
}

void TestPrimes::largeTableFromAnExistingSmallTable()
{
    // The large table is grown from whatever small table is there: a short
    // one that still reaches √100000 gives the same primes.
    FormFixture f;
    QVERIFY(writeBytes(kSmall, primesUpTo(317)));
    f.form.Button3Click(&f.form);
    QCOMPARE(readBytes(kSmall), primesUpTo(317));
    QByteArray expected = primesUpTo(317);
    expected += large_.mid(large_.indexOf("\r\n1009\r\n") + 2);
    QCOMPARE(readBytes(kLarge), expected);
}

void TestPrimes::largeTableAlreadyThere()
{
    FormFixture f;
    QVERIFY(writeBytes(kLarge, "2\r\n3\r\n"));
    f.form.Memo1->Lines->Add("work");
    f.form.Memo2->Lines->Add("result");
    const QList<SeenBox> boxes = answerBoxes([&] { f.form.Button3Click(&f.form); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("既に実行しました"));
    QCOMPARE(boxes[0].icon, int(QMessageBox::NoIcon));
    QCOMPARE(readBytes(kLarge), QByteArray("2\r\n3\r\n"));
    QCOMPARE(f.dir.entries(), QStringList{kLarge});
    QCOMPARE(f.form.Memo1->Lines->Count(), 0);
    QCOMPARE(f.form.Memo2->Lines->Count(), 0);
}

void TestPrimes::rebuildWhileRunningMatchesFirstBuild()
{
    FormFixture f;
    QCOMPARE(f.press("12").size(), 0);
    QCOMPARE(readBytes(kLarge), large_);
    // The work list now holds the large table; the user removes both files.
    QVERIFY(QFile::remove(kSmall));
    QVERIFY(QFile::remove(kLarge));
    QCOMPARE(f.press("12").size(), 0);
    QCOMPARE(readBytes(kSmall), small_);
    QCOMPARE(readBytes(kLarge), large_);
}

void TestPrimes::tablesAreKeptAcrossPresses()
{
    // Once the large table exists, no press builds anything: a missing small
    // table stays missing.
    FormFixture f;
    f.press("12");
    QVERIFY(QFile::remove(kSmall));
    f.press("360");
    QCOMPARE(readBytes(kLarge), large_);
    QCOMPARE(f.dir.entries(), (QStringList{"12.txt", "360.txt", kLarge}));
}

QTEST_MAIN(TestPrimes)
#include "tst_primes.moc"
