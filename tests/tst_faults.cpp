// The program against a full disk and against files it may not read or write
// (run through fault_driver): an error at the point of failure, the older
// file kept, no partial or temporary file, and the next press with room
// again gives exact files.
#include "Fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

QStringList drive(const QStringList& arguments)
{
    QProcess driver;
    driver.start(QCoreApplication::applicationDirPath() + "/fault_driver", arguments);
    if (!driver.waitForFinished(60000) || driver.exitCode() != 0)
        return {"driver failed: " + QString::fromUtf8(driver.readAllStandardError())};
    return QString::fromUtf8(driver.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fullDisk_data();
    void fullDisk();
    void forbiddenFiles_data();
    void forbiddenFiles();

private:
    QByteArray small_;
    QByteArray large_;
    QByteArray report_;
};

void TestFaults::initTestCase()
{
    small_ = primeTable(1000);
    large_ = primeTable(100000);
    report_ = sjis("2 ) 12\r\n2 ) 6\r\n3\r\n12 = 2 × 2 × 3\r\n");
}

void TestFaults::fullDisk_data()
{
    QTest::addColumn<bool>("smallBefore");
    QTest::addColumn<bool>("largeBefore");
    QTest::addColumn<bool>("reportBefore");
    QTest::addColumn<int>("room");

    QTest::newRow("small table") << false << false << false << 100;
    QTest::newRow("large table") << true << false << false << 1000;
    QTest::newRow("report, none before") << true << true << false << 10;
    QTest::newRow("report over an older one") << true << true << true << 10;
}

void TestFaults::fullDisk()
{
    QFETCH(bool, smallBefore);
    QFETCH(bool, largeBefore);
    QFETCH(bool, reportBefore);
    QFETCH(int, room);
    WorkDir dir;
    const QByteArray olderReport("older report\r\n");
    if (smallBefore)
        QVERIFY(writeBytes(kSmallTable, small_));
    if (largeBefore)
        QVERIFY(writeBytes(kLargeTable, large_));
    if (reportBefore)
        QVERIFY(writeBytes("12.txt", olderReport));

    // The first press meets the full disk, the second has room again.
    const QStringList results = drive({"--fsize", QString::number(room), "12", "12"});
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0], QStringLiteral("error: ストリームへの書き込みエラー"));
    QCOMPARE(results[1], QStringLiteral("ok"));

    QCOMPARE(readBytes(kSmallTable), small_);
    QCOMPARE(readBytes(kLargeTable), large_);
    QCOMPARE(readBytes("12.txt"), report_);
    QCOMPARE(dir.entries(), (QStringList{"12.txt", kLargeTable, kSmallTable}));
}

void TestFaults::forbiddenFiles_data()
{
    QTest::addColumn<bool>("smallThere");
    QTest::addColumn<bool>("largeThere");
    QTest::addColumn<QString>("unreadable"); // a file made unreadable
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<bool>("readOnlyReport");
    QTest::addColumn<QString>("result");

    QTest::newRow("large table unreadable") << true << true << kLargeTable << false << false
                                            << "error: ファイル 素数.dll は開けません";
    QTest::newRow("small table unreadable") << true << false << kSmallTable << false << false
                                            << "error: ファイル 素数.txt は開けません";
    QTest::newRow("read-only folder, no tables") << false << false << "" << true << false
                                                 << "error: ファイル 素数.txt を作成できません";
    QTest::newRow("read-only folder, small table there") << true << false << "" << true << false
                                                         << "error: ファイル 素数.dll を作成できません";
    QTest::newRow("read-only folder, tables there") << true << true << "" << true << false
                                                    << "error: ファイル 12.txt を作成できません";
    QTest::newRow("read-only report") << true << true << "" << false << true
                                      << "error: ファイル 12.txt を作成できません";
}

void TestFaults::forbiddenFiles()
{
    QFETCH(bool, smallThere);
    QFETCH(bool, largeThere);
    QFETCH(QString, unreadable);
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, readOnlyReport);
    QFETCH(QString, result);
    WorkDir dir;
    if (smallThere)
        QVERIFY(writeBytes(kSmallTable, small_));
    if (largeThere)
        QVERIFY(writeBytes(kLargeTable, large_));
    if (readOnlyReport) {
        QVERIFY(writeBytes("12.txt", "mine\r\n"));
        QVERIFY(QFile::setPermissions("12.txt", QFileDevice::ReadOwner | QFileDevice::ReadOther));
    }
    if (!unreadable.isEmpty())
        QVERIFY(QFile::setPermissions(unreadable, {}));
    // The folder is open to the user nobody, whom the driver becomes when run as root.
    const auto open = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteOther;
    QVERIFY(QFile::setPermissions(dir.path(), readOnlyFolder ? open : open | writable));
    const QStringList before = dir.entries();

    const QStringList results = drive({"--nobody", "12"});
    QVERIFY(QFile::setPermissions(dir.path(), open | writable));
    QCOMPARE(results, QStringList{result});
    QCOMPARE(dir.entries(), before);
    if (smallThere && unreadable != kSmallTable)
        QCOMPARE(readBytes(kSmallTable), small_);
    if (readOnlyReport)
        QCOMPARE(readBytes("12.txt"), QByteArray("mine\r\n"));
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
