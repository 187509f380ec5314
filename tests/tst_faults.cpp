// The program against a full disk, a disk that cannot confirm a write, and
// files it may not read or write (run through fault_driver): an error at the
// point of failure, the older file kept, no partial or temporary file, and
// the next press with a sound disk again gives exact files.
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

const QString kReport = QStringLiteral("12.txt");
const QByteArray kOlderReport("older report\r\n");

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void failedWrites_data();
    void failedWrites();
    void forbiddenFiles_data();
    void forbiddenFiles();

private:
    // Puts the named files (the two tables, and an older report) in the folder.
    void makeFiles(const QStringList& present);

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

void TestFaults::makeFiles(const QStringList& present)
{
    if (present.contains(kSmallTable))
        QVERIFY(writeBytes(kSmallTable, small_));
    if (present.contains(kLargeTable))
        QVERIFY(writeBytes(kLargeTable, large_));
    if (present.contains(kReport))
        QVERIFY(writeBytes(kReport, kOlderReport));
}

void TestFaults::failedWrites_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("fault"); // the driver's option for the first press

    const QStringList small{kSmallTable};
    const QStringList tables{kSmallTable, kLargeTable};
    const QStringList all{kSmallTable, kLargeTable, kReport};
    // The save that meets the fault is the first one the press makes.
    QTest::newRow("small table, disk full") << QStringList{} << QStringList{"--fsize", "100"};
    QTest::newRow("large table, disk full") << small << QStringList{"--fsize", "1000"};
    QTest::newRow("report, disk full") << tables << QStringList{"--fsize", "10"};
    QTest::newRow("report over an older one, disk full") << all << QStringList{"--fsize", "10"};
    QTest::newRow("small table, sync fails") << QStringList{} << QStringList{"--fail-sync"};
    QTest::newRow("large table, sync fails") << small << QStringList{"--fail-sync"};
    QTest::newRow("report, sync fails") << tables << QStringList{"--fail-sync"};
    QTest::newRow("report over an older one, sync fails") << all << QStringList{"--fail-sync"};
}

void TestFaults::failedWrites()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, fault);
    WorkDir dir;
    makeFiles(present);

    // The first press meets the fault: nothing new is linked into place and
    // an older report stays. The second press has a sound disk again.
    QStringList results = drive(fault + QStringList{"12"});
    QCOMPARE(results, QStringList{"error: ストリームへの書き込みエラー"});
    present.sort();
    QCOMPARE(dir.entries(), present);
    if (present.contains(kReport))
        QCOMPARE(readBytes(kReport), kOlderReport);

    results = drive({"12"});
    QCOMPARE(results, QStringList{"ok"});
    QCOMPARE(readBytes(kSmallTable), small_);
    QCOMPARE(readBytes(kLargeTable), large_);
    QCOMPARE(readBytes(kReport), report_);
    QCOMPARE(dir.entries(), (QStringList{kReport, kLargeTable, kSmallTable}));
}

void TestFaults::forbiddenFiles_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("result");

    const QStringList small{kSmallTable};
    const QStringList tables{kSmallTable, kLargeTable};
    const QStringList all{kSmallTable, kLargeTable, kReport};
    QTest::newRow("large table unreadable") << tables << "unreadable " + kLargeTable
                                            << "error: ファイル 素数.dll は開けません";
    QTest::newRow("small table unreadable") << small << "unreadable " + kSmallTable
                                            << "error: ファイル 素数.txt は開けません";
    QTest::newRow("read-only folder, no tables") << QStringList{} << "read-only folder"
                                                 << "error: ファイル 素数.txt を作成できません";
    QTest::newRow("read-only folder, small table there") << small << "read-only folder"
                                                         << "error: ファイル 素数.dll を作成できません";
    QTest::newRow("read-only folder, tables there") << tables << "read-only folder"
                                                    << "error: ファイル 12.txt を作成できません";
    // A writable report in a folder that takes no new file is overwritten
    // in place, as a plain save would.
    QTest::newRow("read-only folder, report there") << all << "read-only folder" << "ok";
    QTest::newRow("read-only report") << all << "read-only " + kReport << "error: ファイル 12.txt を作成できません";
}

void TestFaults::forbiddenFiles()
{
    QFETCH(QStringList, present);
    QFETCH(QString, fault);
    QFETCH(QString, result);
    WorkDir dir;
    makeFiles(present);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadOther;
    if (fault.startsWith("unreadable "))
        QVERIFY(QFile::setPermissions(fault.mid(11), {}));
    if (fault == "read-only " + kReport)
        QVERIFY(QFile::setPermissions(kReport, readOnly));
    if (present.contains(kReport) && fault == "read-only folder")
        QVERIFY(QFile::setPermissions(kReport, readOnly | QFileDevice::WriteOwner | QFileDevice::WriteOther));
    // The folder is open to the user nobody, whom the driver becomes when run as root.
    const auto open = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteOther;
    QVERIFY(QFile::setPermissions(dir.path(), fault == "read-only folder" ? open : open | writable));

    const QStringList results = drive({"--nobody", "12"});
    QVERIFY(QFile::setPermissions(dir.path(), open | writable));
    QCOMPARE(results, QStringList{result});
    present.sort();
    QCOMPARE(dir.entries(), present);
    if (present.contains(kSmallTable) && !fault.contains(kSmallTable))
        QCOMPARE(readBytes(kSmallTable), small_);
    if (present.contains(kReport))
        QCOMPARE(readBytes(kReport), result == "ok" ? report_ : kOlderReport);
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
