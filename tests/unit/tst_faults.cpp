// The program against a full disk, a disk that cannot confirm a write or
// read, files it may not read or write, and what another user leaves in a
// shared folder (run through fault_driver, as the user nobody where it
// matters): an error at the point of failure, the older file kept, no
// partial or temporary file, no file of the user's written into, and the
// next press with a sound disk again gives exact files.
#include "Fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList drive(const QStringList& arguments)
{
    QProcess driver;
    driver.start(QCoreApplication::applicationDirPath() + "/fault_driver", arguments);
    // A press takes milliseconds; one that waits for anything is a fault,
    // ended long after any busy machine would have finished it.
    if (!driver.waitForFinished(120000) || driver.exitCode() != 0)
        return {"driver failed: " + QString::fromUtf8(driver.readAllStandardError())};
    return QString::fromUtf8(driver.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

const QString kReport = QStringLiteral("12.txt");
const QByteArray kOlderReport("older report\r\n");

// The user the driver becomes, and what another user may know of a save:
// the temporary name earlier versions always used for 12.txt, and the first
// one the driver draws with --guessable-name.
constexpr uid_t kNobody = 65534;
const QStringList kKnownTemporaryNames{".soinsu-a87364cf72cb13ac.tmp", ".soinsu-0000000000000000.tmp"};

// The file type and permission bits, and the owner, of a name (not followed).
struct Entry {
    mode_t mode = 0;
    uid_t owner = 0;
    nlink_t links = 0;
    bool operator==(const Entry&) const = default;
};
Entry entry(const QString& name)
{
    struct stat s {};
    if (lstat(QFile::encodeName(name).constData(), &s) != 0)
        return {};
    return {s.st_mode, s.st_uid, s.st_nlink};
}

bool chownNobody(const QString& name)
{
    return lchown(QFile::encodeName(name).constData(), kNobody, kNobody) == 0;
}

// Sets a file's times to the given age, by the clock the program reads
// (under a shifted clock, as in reprotest's builds, the file system's own
// time would make a new file look old), without following a symbolic link.
bool setAge(const QString& name, time_t seconds)
{
    const timespec then{time(nullptr) - seconds, 0};
    const timespec times[2]{then, then};
    return utimensat(AT_FDCWD, QFile::encodeName(name).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
bool makeOld(const QString& name)
{
    return setAge(name, 3600);
}
bool makeNew(const QString& name)
{
    return setAge(name, 0);
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

private slots:
    void replacedReportKeepsItsModeDurably_data();
    void replacedReportKeepsItsModeDurably();
    void initTestCase();
    void failedWrites_data();
    void failedWrites();
    void damagedTableOnAFullDisk_data();
    void damagedTableOnAFullDisk();
    void forbiddenFiles_data();
    void forbiddenFiles();
    void failedReads_data();
    void failedReads();
    void folderSync_data();
    void folderSync();
    void sharedFolder_data();
    void sharedFolder();
    void leftoversOfKilledSaves();
    void leftoverSweepIsBounded();
    void leftoverSweepLooksAtBoundedNames();
    void damagedTableThatCannotBeRebuilt_data();
    void damagedTableThatCannotBeRebuilt();
    void failedLookReplacesNothing();
    void foldersAsUsersHaveThem_data();
    void foldersAsUsersHaveThem();
    void damagedTableOnAReadOnlyMount();
    void movedFolderKeepsTheReports();
    void folderTakenByAnother_data();
    void folderTakenByAnother();
    void startedInAFolderMadeAgain();
    void racesInTheFolder_data();
    void racesInTheFolder();

private:
    // Puts the named files (the two tables, and an older report) in the folder.
    void makeFiles(const QStringList& present);

    QByteArray small_;
    QByteArray large_;
    QByteArray report_;
};

void TestFaults::initTestCase()
{
    // As root, the driver becomes nobody, who must reach the working
    // folders: a private TMPDIR (a package build may set one) would shut
    // it out.
    if (geteuid() == 0)
        qputenv("TMPDIR", "/tmp");
    small_ = primeTable(1000);
    large_ = primeTable(100000);
    report_ = sjisBytes("2 ) 12\r\n2 ) 6\r\n3\r\n12 = 2 × 2 × 3\r\n");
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
    QTest::addColumn<QString>("failed"); // the file whose save meets it

    const QStringList small{kSmallTable};
    const QStringList tables{kSmallTable, kLargeTable};
    const QStringList all{kSmallTable, kLargeTable, kReport};
    // The save that meets the fault is the first one the press makes; the
    // box names its file.
    QTest::newRow("small table, disk full") << QStringList{} << QStringList{"--fsize", "100"} << kSmallTable;
    QTest::newRow("large table, disk full") << small << QStringList{"--fsize", "1000"} << kLargeTable;
    QTest::newRow("report, disk full") << tables << QStringList{"--fsize", "10"} << kReport;
    QTest::newRow("report over an older one, disk full") << all << QStringList{"--fsize", "10"} << kReport;
    QTest::newRow("small table, sync fails") << QStringList{} << QStringList{"--fail-sync"} << kSmallTable;
    QTest::newRow("large table, sync fails") << small << QStringList{"--fail-sync"} << kLargeTable;
    QTest::newRow("report, sync fails") << tables << QStringList{"--fail-sync"} << kReport;
    QTest::newRow("report over an older one, sync fails") << all << QStringList{"--fail-sync"} << kReport;
}

void TestFaults::failedWrites()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, fault);
    QFETCH(QString, failed);
    WorkDir dir;
    makeFiles(present);

    // The first press meets the fault: nothing new is linked into place and
    // an older report stays. The second press has a sound disk again.
    QStringList results = drive(fault + QStringList{"12"});
    // The box names the folder and why.
    const QString why = fault.contains("--fsize") ? "のディスクに空きがありません。空きを作ってください"
                                                  : "のディスクに書き込めません";
    QCOMPARE(results, QStringList{"error: ストリームへの書き込みエラー (ファイル " + failed + ")。フォルダー "
                                  + dir.path() + " " + why});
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

// A damaged table that a full disk keeps from being built again: the box
// says which table and why, the damaged one stays unused, and the next
// press on a sound disk builds it and says so.
void TestFaults::damagedTableOnAFullDisk_data()
{
    QTest::addColumn<QString>("damaged");
    QTest::addColumn<QString>("fsize"); // bytes a file may take
    QTest::newRow("small table") << kSmallTable << "100";
    QTest::newRow("large table") << kLargeTable << "1000";
}

void TestFaults::damagedTableOnAFullDisk()
{
    QFETCH(QString, damaged);
    QFETCH(QString, fsize);
    WorkDir dir;
    // The small table is read only to build the large one.
    QVERIFY(writeBytes(kSmallTable, damaged == kSmallTable ? small_.left(300) : small_));
    if (damaged == kLargeTable)
        QVERIFY(writeBytes(kLargeTable, large_.left(500)));
    const QByteArray before = readBytes(damaged);

    QCOMPARE(drive({"--fsize", fsize, "12"}),
             QStringList{"error: 素数表 " + damaged + " が壊れていますが、作り直せません。フォルダー " + dir.path()
                         + " のディスクに空きがありません。空きを作ってください"});
    QCOMPARE(readBytes(damaged), before);
    QVERIFY(!QFile::exists(kReport));

    QCOMPARE(drive({"12"}), (QStringList{"box: 素数表 " + damaged + " が壊れていたため、作り直しました", "ok"}));
    QCOMPARE(readBytes(kSmallTable), small_);
    QCOMPARE(readBytes(kLargeTable), large_);
    QCOMPARE(readBytes(kReport), report_);
}

void TestFaults::forbiddenFiles_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("result");

    const QStringList small{kSmallTable};
    const QStringList tables{kSmallTable, kLargeTable};
    const QStringList all{kSmallTable, kLargeTable, kReport};
    // A table that cannot be read says why.
    QTest::newRow("large table unreadable") << tables << "unreadable " + kLargeTable
                                            << "error: ファイル 素数.dll は開けません (読み取りが許可されていません)";
    QTest::newRow("small table unreadable") << small << "unreadable " + kSmallTable
                                            << "error: ファイル 素数.txt は開けません (読み取りが許可されていません)";
    // What cannot be saved names the folder (%folder%) and what to do.
    const QString readOnlyFolder = "を作成できません。フォルダー %folder% は書き込みが禁止されています。書き込みを許可してください";
    QTest::newRow("read-only folder, no tables") << QStringList{} << "read-only folder"
                                                 << "error: ファイル 素数.txt " + readOnlyFolder;
    QTest::newRow("read-only folder, small table there") << small << "read-only folder"
                                                         << "error: ファイル 素数.dll " + readOnlyFolder;
    QTest::newRow("read-only folder, tables there") << tables << "read-only folder"
                                                    << "error: ファイル 12.txt " + readOnlyFolder;
    // A writable report in a folder that takes no new file is not written
    // into: a failure midway would leave neither the old report nor the new.
    QTest::newRow("read-only folder, report there") << all << "read-only folder"
                                                    << "error: ファイル 12.txt " + readOnlyFolder;
    // Run as root, the driver is the user nobody, and the report root's.
    QTest::newRow("read-only report")
        << all << "read-only " + kReport
        << (geteuid() == 0 ? "error: ファイル 12.txt を作成できません。フォルダー %folder% の 12.txt はほかのユーザーのファイルのため、置き換えられません"
                           : "error: ファイル 12.txt を作成できません。フォルダー %folder% の 12.txt は書き込みが禁止されています。12.txt を消すか、書き込みを許可してください");
}

// A report that replaces the user's own keeps its permissions, and they
// reach the disk with its bytes: the file is synced whole (fsync) after its
// mode is set and before the rename; a new report needs its data alone.
void TestFaults::replacedReportKeepsItsModeDurably_data()
{
    QTest::addColumn<bool>("older"); // whether a report of the user's own is there
    QTest::addColumn<QString>("calls");
    QTest::newRow("new report") << false << "calls: fdatasync rename fsync(folder)";
    QTest::newRow("over the user's own 0640 report") << true << "calls: fchmod fsync rename fsync(folder)";
}

void TestFaults::replacedReportKeepsItsModeDurably()
{
    QFETCH(bool, older);
    QFETCH(QString, calls);
    WorkDir dir;
    makeFiles(older ? QStringList{kSmallTable, kLargeTable, kReport} : QStringList{kSmallTable, kLargeTable});
    if (older)
        QCOMPARE(chmod("12.txt", 0640), 0);
    QCOMPARE(drive({"--trace-syncs", "12"}), (QStringList{"ok", calls}));
    QCOMPARE(readBytes(kReport), report_);
    struct stat saved {};
    QCOMPARE(stat("12.txt", &saved), 0);
    QCOMPARE(int(saved.st_mode & 07777), older ? 0640 : 0644);
}

void TestFaults::forbiddenFiles()
{
    QFETCH(QStringList, present);
    QFETCH(QString, fault);
    QFETCH(QString, result);
    WorkDir dir;
    makeFiles(present);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadOther;
    if (fault.startsWith("unreadable ") && present.contains(fault.mid(11)))
        QVERIFY(QFile::setPermissions(fault.mid(11), {}));
    else if (fault == "read-only " + kReport)
        QVERIFY(QFile::setPermissions(kReport, readOnly));
    else if (fault == "read-only folder" && present.contains(kReport))
        QVERIFY(QFile::setPermissions(kReport, readOnly | QFileDevice::WriteOwner | QFileDevice::WriteOther));
    else if (fault != "read-only folder")
        QFAIL(qPrintable("unknown fault " + fault));
    // The folder is open to the user nobody, whom the driver becomes when run as root.
    const auto open = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteOther;
    QVERIFY(QFile::setPermissions(dir.path(), fault == "read-only folder" ? open : open | writable));

    const QStringList results = drive({"--nobody", "12"});
    QVERIFY(QFile::setPermissions(dir.path(), open | writable));
    QCOMPARE(results, QStringList{QString(result).replace("%folder%", dir.path())});
    present.sort();
    QCOMPARE(dir.entries(), present);
    if (present.contains(kSmallTable) && !fault.contains(kSmallTable))
        QCOMPARE(readBytes(kSmallTable), small_);
    if (present.contains(kReport))
        QCOMPARE(readBytes(kReport), result == "ok" ? report_ : kOlderReport);
}

void TestFaults::failedReads_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("result");
    QTest::newRow("large table") << QStringList{kSmallTable, kLargeTable}
                                 << "error: ファイル 素数.dll は開けません (ディスクから読み取れません)";
    QTest::newRow("small table") << QStringList{kSmallTable}
                                 << "error: ファイル 素数.txt は開けません (ディスクから読み取れません)";
}

void TestFaults::failedReads()
{
    // The disk cannot read a table the program could open.
    QFETCH(QStringList, present);
    QFETCH(QString, result);
    WorkDir dir;
    makeFiles(present);
    QCOMPARE(drive({"--fail-read", "12"}), QStringList{result});
    present.sort();
    QCOMPARE(dir.entries(), present);
}

void TestFaults::folderSync_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("syncFails");
    QTest::addColumn<QString>("result");
    // After the rename the old report is gone: the box must not say that
    // nothing was written.
    const QString error = "error: ファイル 12.txt を書き込みましたが、保存されたことを確かめられません";
    QTest::newRow("folder synced") << 0777 << false << "ok";
    QTest::newRow("folder sync fails") << 0777 << true << error;
    // The folder cannot be opened to be synced: its file system is.
    QTest::newRow("folder the user may not read, synced") << 0333 << false << "ok";
    QTest::newRow("folder the user may not read, sync fails") << 0333 << true << error;
}

void TestFaults::folderSync()
{
    // A save is done only once its rename is on the disk too.
    QFETCH(int, folderMode);
    QFETCH(bool, syncFails);
    QFETCH(QString, result);
    WorkDir dir;
    makeFiles({kSmallTable, kLargeTable});
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), mode_t(folderMode)), 0);
    QStringList arguments{"--nobody", "12"};
    if (syncFails)
        arguments.prepend("--fail-folder-sync");
    const QStringList results = drive(arguments);
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
    QCOMPARE(results, QStringList{result});
    QCOMPARE(readBytes(kReport), report_);
}

void TestFaults::sharedFolder_data()
{
    QTest::addColumn<QString>("planted"); // what another user leaves in the folder
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("result");

    const QString cannot = "error: ファイル 12.txt を作成できません。フォルダー %folder% ";
    // At every temporary name the other user could know.
    QTest::newRow("FIFOs at the temporary names") << "fifo" << 01777 << "ok";
    QTest::newRow("symlinks to the user's file there") << "symlink" << 01777 << "ok";
    QTest::newRow("hard links of the user's file there") << "hardlink" << 01777 << "ok";
    QTest::newRow("files held locked there") << "locked" << 01777 << "ok";
    QTest::newRow("files anyone may write there") << "open file" << 0777 << "ok";
    // At the report's own name.
    QTest::newRow("report a symlink to the user's file") << "report symlink" << 0777 << "ok";
    QTest::newRow("report a symlink to the user's file, read-only folder")
        << "report symlink" << 0555 << cannot + "は書き込みが禁止されています。書き込みを許可してください";
    QTest::newRow("report another's, sticky folder")
        << "report of another" << 01777 << cannot + "の 12.txt はほかのユーザーのファイルのため、置き換えられません";
    QTest::newRow("report another's, group folder") << "report of another" << 0777 << "ok";
}

void TestFaults::sharedFolder()
{
    // As root, the driver saves as the user nobody and the test is the other
    // user, who may write to the folder too. Run by a user, what is planted
    // is the user's own, as anyone could plant it: only another user's
    // report needs a second user.
    QFETCH(QString, planted);
    QFETCH(int, folderMode);
    QFETCH(QString, result);
    const bool root = geteuid() == 0;
    if (!root && planted == "report of another")
        QSKIP("another user's report needs a second user: run as root");
    const uid_t user = root ? kNobody : geteuid();
    const auto giveToUser = [root](const QString& name) { return !root || chownNobody(name); };
    WorkDir dir;
    makeFiles({kSmallTable, kLargeTable});

    // A file of the user's own, elsewhere.
    QVERIFY(QDir().mkdir("mine"));
    const QString mine = "mine/diary.txt";
    const QByteArray diary("my diary\r\n");
    QVERIFY(writeBytes(mine, diary));
    QVERIFY(giveToUser("mine") && giveToUser(mine));
    QCOMPARE(chmod("mine/diary.txt", 0666), 0);

    QList<int> locks;
    const QByteArray theirs("the other user's\r\n");
    for (const QString& name : kKnownTemporaryNames) {
        const QByteArray path = QFile::encodeName(name);
        if (planted == "fifo")
            QCOMPARE(mkfifo(path.constData(), 0666), 0);
        else if (planted == "symlink")
            QVERIFY(QFile::link(mine, name));
        else if (planted == "hardlink")
            QCOMPARE(link("mine/diary.txt", path.constData()), 0);
        else if (planted == "locked" || planted == "open file") {
            QVERIFY(writeBytes(name, ""));
            QCOMPARE(chmod(path.constData(), 0666), 0);
            if (planted == "locked") {
                locks << open(path.constData(), O_RDONLY | O_CLOEXEC);
                QCOMPARE(flock(locks.last(), LOCK_EX), 0);
            }
        } else if (!planted.startsWith("report ")) {
            QFAIL(qPrintable("unknown kind " + planted));
        }
        // Planted just now: none is an old leftover of the user's own.
        QVERIFY(planted.startsWith("report ") || makeNew(name));
    }
    if (planted == "report symlink") {
        QVERIFY(QFile::link(mine, kReport));
    } else if (planted == "report of another") {
        QVERIFY(writeBytes(kReport, theirs));
        QCOMPARE(chmod("12.txt", 0666), 0);
    } else if (planted.startsWith("report ")) {
        QFAIL(qPrintable("unknown kind " + planted));
    }
    const QStringList before = dir.entries();
    const Entry mineBefore = entry(mine);
    QMap<QString, Entry> entriesBefore;
    for (const QString& name : before)
        entriesBefore[name] = entry(name);

    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), mode_t(folderMode)), 0);
    const QStringList results = drive({"--nobody", "--guessable-name", "12"});
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
    for (const int fd : locks)
        close(fd);
    QCOMPARE(results, QStringList{QString(result).replace("%folder%", dir.path())});

    // The user's file is as it was, and nothing planted was touched.
    QCOMPARE(readBytes(mine), diary);
    QCOMPARE(entry(mine), mineBefore);
    for (const QString& name : kKnownTemporaryNames) {
        QCOMPARE(entry(name), entriesBefore.value(name));
        if (planted == "open file" || planted == "locked")
            QCOMPARE(readBytes(name), QByteArray(""));
    }
    QStringList after = before;
    if (result == "ok") {
        // A report of the user's own, and no one else's to write.
        if (!after.contains(kReport))
            after << kReport;
        after.sort();
        QCOMPARE(readBytes(kReport), report_);
        QCOMPARE(entry(kReport), (Entry{S_IFREG | 0644, user, 1}));
    } else {
        QCOMPARE(entry(kReport), entriesBefore.value(kReport));
        if (planted == "report of another")
            QCOMPARE(readBytes(kReport), theirs);
    }
    QCOMPARE(dir.entries(), after); // and no temporary file left
}

void TestFaults::leftoversOfKilledSaves()
{
    // The temporary files of saves killed midway: the first save a run makes
    // in the folder removes those that are the user's own files and old.
    if (geteuid() != 0)
        QSKIP("two users are needed: run as root");
    WorkDir dir;
    makeFiles({kSmallTable, kLargeTable});
    const QString stale = ".soinsu-1111111111111111.tmp";
    const QString fresh = ".soinsu-2222222222222222.tmp";
    const QString another = ".soinsu-3333333333333333.tmp";
    const QString link = ".soinsu-4444444444444444.tmp";
    const QString otherName = ".soinsu-5555.tmp";
    for (const QString& name : {stale, fresh, another, otherName})
        QVERIFY(writeBytes(name, "killed\r\n"));
    QVERIFY(QFile::link(kSmallTable, link));
    for (const QString& name : {stale, fresh, link, otherName})
        QVERIFY(chownNobody(name));
    for (const QString& name : {stale, another, link, otherName})
        QVERIFY(makeOld(name));
    QVERIFY(makeNew(fresh));
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);

    QCOMPARE(drive({"--nobody", "12"}), QStringList{"ok"});
    QCOMPARE(dir.entries(), (QStringList{fresh, another, link, otherName, kReport, kLargeTable, kSmallTable}));
    QCOMPARE(readBytes(kSmallTable), small_);
}

void TestFaults::leftoverSweepIsBounded()
{
    // However many a folder holds, one run removes a bounded number, so the
    // first press is not held up; the next run goes on.
    WorkDir dir;
    makeFiles({kSmallTable, kLargeTable});
    for (int i = 0; i < 150; ++i) {
        const QString name = QString(".soinsu-%1.tmp").arg(i, 16, 16, QChar('0'));
        QVERIFY(writeBytes(name, "killed\r\n") && makeOld(name));
    }
    const auto leftovers = [&dir] { return dir.entries().filter(".soinsu-").size(); };
    QCOMPARE(drive({"12"}), QStringList{"ok"});
    QCOMPARE(leftovers(), 50);
    QCOMPARE(drive({"12"}), QStringList{"ok"});
    QCOMPARE(leftovers(), 0);
}

void TestFaults::leftoverSweepLooksAtBoundedNames()
{
    // A shared folder may hold thousands of names like a save's temporary
    // files that are not this user's to remove (another user's, or new): the
    // sweep looks at a bounded number of them, so the first press is not
    // held up.
    WorkDir dir;
    makeFiles({kSmallTable, kLargeTable});
    for (int i = 0; i < 3000; ++i) {
        const QString name = QString(".soinsu-%1.tmp").arg(i, 16, 16, QChar('0'));
        QVERIFY(writeBytes(name, "saving\r\n") && makeNew(name));
    }
    const QStringList results = drive({"--count-looks", "12"});
    QCOMPARE(results.size(), 2);
    QCOMPARE(results[0], QStringLiteral("ok"));
    QVERIFY2(results[1].startsWith("looks: ") && results[1].mid(7).toInt() <= 1000, qPrintable(results[1]));
    QCOMPARE(dir.entries().filter(".soinsu-").size(), 3000);
}

void TestFaults::damagedTableThatCannotBeRebuilt_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("tableMode");
    QTest::addColumn<int>("depth"); // of 200-character folders below the working folder
    QTest::addColumn<QString>("advice"); // the box's text after the folder's name

    // Worded as for a report that cannot be saved.
    const QString folder = " は書き込みが禁止されています。書き込みを許可してください";
    QTest::newRow("folder the user may not write to") << 0555 << 0644 << 0 << folder;
    // A folder's long name is cited in part, the advice kept whole.
    QTest::newRow("folder the user may not write to, long name") << 0555 << 0644 << 5 << folder;
    // Past PATH_MAX (4,096 bytes), where the system's short answer for the
    // current folder's path fails: still named by its path, never ".".
    QTest::newRow("folder the user may not write to, path past PATH_MAX") << 0555 << 0644 << 25 << folder;
    QTest::newRow("the user's own table made read-only")
        << 0777 << 0444 << 0 << " の 素数.dll は書き込みが禁止されています。素数.dll を消すか、書き込みを許可してください";
}

void TestFaults::damagedTableThatCannotBeRebuilt()
{
    // A damaged table that cannot be built anew: the box says so, where the
    // folder is, and what to do.
    QFETCH(int, folderMode);
    QFETCH(int, tableMode);
    QFETCH(int, depth);
    QFETCH(QString, advice);
    WorkDir dir;
    QString path = dir.path();
    // Every folder on the way may be read by the driver's user, as the
    // folders above a user's own are: a path past PATH_MAX is found by
    // reading them.
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0755), 0);
    for (int i = 0; i < depth; ++i) {
        const QString below = QString(200, QChar(u'a' + i));
        QVERIFY(QDir().mkdir(below) && QDir::setCurrent(below));
        path += '/' + below;
        QCOMPARE(chmod(".", 0755), 0);
    }
    makeFiles({kSmallTable});
    QVERIFY(writeBytes(kLargeTable, "1\r\n"));
    // The table and the folder are the user's, whom the driver becomes.
    QVERIFY(geteuid() != 0 || (chownNobody(kLargeTable) && chownNobody(".")));
    QCOMPARE(chmod(QFile::encodeName(kLargeTable).constData(), mode_t(tableMode)), 0);
    QCOMPARE(chmod(".", mode_t(folderMode)), 0);
    const QStringList results = drive({"--nobody", "12"});
    QCOMPARE(chmod(".", 0700), 0);
    const QByteArray left = readBytes(kLargeTable);
    const int entries = int(QDir().entryList(QDir::Files | QDir::Hidden).size());
    // Out a folder at a time: Qt's removal of the whole tree names each
    // file by its full path, which a path this long is past.
    for (const QString& name : {kSmallTable, kLargeTable})
        QVERIFY(QFile::remove(name));
    for (int i = depth - 1; i >= 0; --i)
        QVERIFY(QDir::setCurrent("..") && QDir().rmdir(QString(200, QChar(u'a' + i))));
    QCOMPARE(results.size(), 1);
    const QString cited = path.size() > 61 ? path.left(40) + QChar(0x2026) + path.right(20) : path;
    QCOMPARE(results[0], "error: 素数表 素数.dll が壊れていますが、作り直せません。フォルダー " + cited + advice);
    QCOMPARE(left, QByteArray("1\r\n"));
    QCOMPARE(entries, 2);
}

void TestFaults::failedLookReplacesNothing()
{
    // A look at the real table that fails once is no reason to replace it.
    WorkDir dir;
    makeFiles({kSmallTable, kLargeTable});
    struct stat before {};
    QCOMPARE(stat(QFile::encodeName(kLargeTable).constData(), &before), 0);
    QCOMPARE(drive({"--look-fails-once", kLargeTable, "12"}), QStringList{"ok"});
    struct stat after {};
    QCOMPARE(stat(QFile::encodeName(kLargeTable).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(readBytes(kReport), report_);
}

// Folders as users have them: on a medium mounted read-only, on one whose
// file system refuses a name (FAT drivers answer EPERM for a non-ASCII name,
// EINVAL for a character they hold no place for), and deleted while the
// window is open, then made again at the same path. Each box says what is
// so, names the folder by its path, and gives only advice the user can
// follow; the next press on a sound folder saves there.
void TestFaults::foldersAsUsersHaveThem_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("damaged"); // the large table, when present
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QString>("within"); // a folder in the scratch folder to work in
    QTest::addColumn<QString>("result"); // of the first press, %folder% for where it works

    const QStringList tables{kSmallTable, kLargeTable};
    const QString readOnly = " は読み取り専用のため、書き込めません";
    QTest::newRow("damaged table, read-only medium")
        << tables << true << QStringList{"--read-only-medium"}
        << "" << "error: 素数表 素数.dll が壊れていますが、作り直せません。フォルダー %folder%" + readOnly;
    QTest::newRow("report, read-only medium")
        << tables << false << QStringList{"--read-only-medium"}
        << "" << "error: ファイル 12.txt を作成できません。フォルダー %folder%" + readOnly;
    QTest::newRow("table's name refused with EPERM")
        << QStringList{} << false << QStringList{"--refuse-name", kSmallTable, "EPERM"}
        << "" << "error: ファイル 素数.txt を作成できません。フォルダー %folder% のディスクは 素数.txt という名前のファイルを作れません";
    QTest::newRow("damaged table's name refused with EINVAL")
        << tables << true << QStringList{"--refuse-name", kLargeTable, "EINVAL"}
        << "" << "error: 素数表 素数.dll が壊れていますが、作り直せません。フォルダー %folder% のディスクは 素数.dll という名前のファイルを作れません";
    QTest::newRow("report's name refused with EPERM")
        << tables << false << QStringList{"--refuse-name", kReport, "EPERM"}
        << "" << "error: ファイル 12.txt を作成できません。フォルダー %folder% のディスクは 12.txt という名前のファイルを作れません";
    // A folder's name reaches the box as the file system has it, whatever
    // its characters: Shift-JIS holds none of these.
    QTest::newRow("report, read-only medium, a folder named beyond Shift-JIS")
        << tables << false << QStringList{"--read-only-medium"}
        << "Müller 한국어 josé" << "error: ファイル 12.txt を作成できません。フォルダー %folder%" + readOnly;
    QTest::newRow("folder deleted, then made again")
        << QStringList{} << false << QStringList{"--folder-deleted"}
        << "" << "error: ファイル 素数.txt を作成できません。フォルダー %folder% はもうありません (削除されたか、移されました)。"
           "同じ場所にフォルダーを作り直すと、そこに保存します";
}

void TestFaults::foldersAsUsersHaveThem()
{
    QFETCH(QStringList, present);
    QFETCH(bool, damaged);
    QFETCH(QStringList, fault);
    QFETCH(QString, within);
    QFETCH(QString, result);
    WorkDir dir;
    const QString folder = within.isEmpty() ? dir.path() : dir.path() + "/" + within;
    QVERIFY(QDir().mkpath(folder) && QDir::setCurrent(folder));
    makeFiles(present);
    if (damaged)
        QVERIFY(writeBytes(kLargeTable, "1\r\n"));
    const QStringList results = drive(fault + QStringList{"12", "12"});
    QVERIFY(QDir::setCurrent(folder)); // the folder made again, if it was deleted
    QStringList expected{QString(result).replace("%folder%", folder)};
    if (damaged)
        expected << "box: 素数表 素数.dll が壊れていたため、作り直しました";
    QCOMPARE(results, expected << "ok");
    QCOMPARE(readBytes(kSmallTable), small_);
    QCOMPARE(readBytes(kLargeTable), large_);
    QCOMPARE(readBytes(kReport), report_);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{kReport, kLargeTable, kSmallTable}));
}

void TestFaults::folderTakenByAnother_data()
{
    QTest::addColumn<int>("parentMode");
    QTest::addColumn<QString>("kind"); // what stands at the deleted folder's path
    QTest::addColumn<bool>("others");  // only another user can put it there
    QTest::addColumn<QString>("why");
    const QString startAgain =
        "。自分のフォルダーで起動し直してください (メニューの「素因数分解」からなら、ドキュメントの中の自分のフォルダーで起動します)";
    const QString others = " は削除され、同じ場所にあるのは別のユーザーのフォルダーかリンクのため、使いません" + startAgain;
    const QString notAFolder = " は削除され、同じ場所にはフォルダーではないものがあります" + startAgain;
    for (const auto& [parent, mode] : {std::pair{"sticky 1777", 01777}, std::pair{"group 2775", 02775}}) {
        const QString in = QStringLiteral(", in a %1 parent").arg(parent);
        QTest::newRow(qPrintable("another user's folder" + in)) << mode << "others-folder" << true << others;
        QTest::newRow(qPrintable("another user's link to the user's private folder" + in))
            << mode << "others-link" << true << others;
        QTest::newRow(qPrintable("a file" + in)) << mode << "file" << false << notAFolder;
        QTest::newRow(qPrintable("a FIFO" + in)) << mode << "fifo" << false << notAFolder;
    }
}

void TestFaults::folderTakenByAnother()
{
    // Whatever another user puts at the path of a deleted working folder,
    // nothing is written there or through it; the box says what stands
    // there, with advice the user can follow.
    QFETCH(int, parentMode);
    QFETCH(QString, kind);
    QFETCH(bool, others);
    QFETCH(QString, why);
    if (others && geteuid() != 0)
        QSKIP("another user's folder or link needs a second user: run as root");
    WorkDir dir;
    const QString shared = dir.path() + "/shared";
    const QString work = shared + "/work";
    const QString mine = dir.path() + "/private";
    QVERIFY(QDir().mkpath(work) && QDir().mkpath(mine));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(parentMode)) == 0);
    QVERIFY(::chmod(QFile::encodeName(mine).constData(), 0700) == 0);
    const QByteArray private12("mine\r\n");
    QVERIFY(writeBytes(mine + "/12.txt", private12));
    QVERIFY(QDir::setCurrent(work));

    const QStringList results = drive({"--folder-taken", kind, mine, "12", "12"});
    const QString told = "error: ファイル 素数.txt を作成できません。フォルダー " + work + why;
    QCOMPARE(results, (QStringList{told, told}));
    QVERIFY(QDir::setCurrent(dir.path()));
    QCOMPARE(readBytes(mine + "/12.txt"), private12);
    QCOMPARE(QDir(mine).entryList(QDir::Files | QDir::Hidden), QStringList{"12.txt"});
    if (kind == "others-folder")
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

void TestFaults::startedInAFolderMadeAgain()
{
    // Started from a shell whose folder was deleted and made again: the
    // system cannot name the folder the program starts in, the shell's PWD
    // does, and the program works in the folder made again.
    WorkDir dir;
    const QString folder = dir.path() + "/work";
    QVERIFY(QDir().mkpath(folder));
    QProcess shell;
    shell.start("sh", {"-c", "cd \"$1\" && rmdir \"$1\" && mkdir \"$1\" && exec \"$2\" 12", "sh", folder,
                       QCoreApplication::applicationDirPath() + "/fault_driver"});
    QVERIFY(shell.waitForFinished(120000));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), QStringList{"ok"});
    QCOMPARE(readBytes(folder + "/12.txt"), report_);
}

// The same damaged table on a real read-only mount of the folder (a bind
// mount, which needs root).
void TestFaults::damagedTableOnAReadOnlyMount()
{
    if (geteuid() != 0)
        QSKIP("a read-only bind mount needs root: run as root");
    WorkDir dir;
    makeFiles({kSmallTable});
    QVERIFY(writeBytes(kLargeTable, "1\r\n"));
    const QString path = dir.path();
    QProcess mount;
    mount.start("sh", {"-c", "mount --bind \"$0\" \"$0\" && { mount -o remount,bind,ro \"$0\" || { umount \"$0\"; false; }; }", path});
    if (!mount.waitForFinished(120000) || mount.exitCode() != 0)
        QSKIP(qPrintable("this machine cannot mount a folder read-only here: " + mount.readAllStandardError()));
    // Into the folder again, now on the mount: the driver works there.
    QVERIFY(QDir::setCurrent(path));
    const QStringList results = drive({"12"});
    QVERIFY(QDir::setCurrent("/"));
    QCOMPARE(QProcess::execute("umount", {path}), 0);
    QVERIFY(QDir::setCurrent(path));
    QCOMPARE(results, QStringList{"error: 素数表 素数.dll が壊れていますが、作り直せません。フォルダー " + path
                                  + " は読み取り専用のため、書き込めません"});
    QCOMPARE(readBytes(kLargeTable), QByteArray("1\r\n"));
}

// A folder renamed while the window is open keeps receiving the reports,
// even once a new folder stands at its old path: the program holds the
// folder it works in, tables and all, as a shell does.
void TestFaults::movedFolderKeepsTheReports()
{
    WorkDir dir;
    const QString moved = dir.path() + ".moved";
    const auto removeMoved = qScopeGuard([&moved] { QDir(moved).removeRecursively(); });
    QCOMPARE(drive({"--folder-moved", "12", "12"}), (QStringList{"ok", "ok"}));
    QCOMPARE(dir.entries(), QStringList{});
    QCOMPARE(QDir(moved).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{kReport, kLargeTable, kSmallTable}));
    QCOMPARE(readBytes(moved + "/" + kReport), report_);
}

void TestFaults::racesInTheFolder_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("fault"); // for the first press
    QTest::addColumn<QStringList>("results"); // of two presses on 12, after the boxes they showed

    const QStringList tables{kSmallTable, kLargeTable};
    // A FIFO swapped in between the look for a table and its open once froze
    // the window for good: it is taken for what it is, a table that is not
    // the real one, and built anew.
    QTest::newRow("FIFO swapped in before the large table is read")
        << tables << QStringList{"--fifo-at-open", kLargeTable}
        << QStringList{"box: 素数表 素数.dll が壊れていたため、作り直しました", "ok", "ok"};
    QTest::newRow("FIFO swapped in before the small table is read")
        << QStringList{} << QStringList{"--fifo-at-open", kSmallTable}
        << QStringList{"box: 素数表 素数.txt が壊れていたため、作り直しました", "ok", "ok"};
    // Another instance renamed its own copy of the table over the one just
    // saved, and a FUSE folder answers the next open with ENOENT.
    QTest::newRow("table renamed over by another instance")
        << QStringList{} << QStringList{"--vanish-after-rename"} << QStringList{"ok", "ok"};
    // Another instance saved the large table between two looks for it: the
    // press looks once, and does not answer that it was already built.
    QTest::newRow("table saved meanwhile by another instance")
        << tables << QStringList{"--missing-once", kLargeTable} << QStringList{"ok", "ok"};
    // Two instances' first presses at the same moment: the other's table,
    // the same bytes, replaced this one's right after its rename.
    QTest::newRow("first presses of two instances at once")
        << QStringList{} << QStringList{"--same-after-rename", kLargeTable} << QStringList{"ok", "ok"};
    // Only the user's own file of exactly the report's bytes counts as the
    // report: one of the same size with other bytes, or another user's
    // (theirs to change later), leaves the save unconfirmed.
    const QString unconfirmed = "error: ファイル 12.txt を書き込みましたが、保存されたことを確かめられません";
    QTest::newRow("report replaced by the same size, other bytes")
        << tables << QStringList{"--altered-after-rename", kReport} << QStringList{unconfirmed, "ok"};
    QTest::newRow("report replaced by another user's copy")
        << tables << QStringList{"--theirs-after-rename", kReport} << QStringList{unconfirmed, "ok"};
    // Another file took the report's name right after the rename.
    QTest::newRow("report's name taken after the rename")
        << tables << QStringList{"--swap-after-rename"}
        << QStringList{"error: ファイル 12.txt を書き込みましたが、保存されたことを確かめられません", "ok"};
}

void TestFaults::racesInTheFolder()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, fault);
    QFETCH(QStringList, results);
    WorkDir dir;
    makeFiles(present);
    QCOMPARE(drive(fault + QStringList{"12", "12"}), results);
    QCOMPARE(readBytes(kSmallTable), small_);
    QCOMPARE(readBytes(kLargeTable), large_);
    QCOMPARE(readBytes(kReport), report_);
    QCOMPARE(dir.entries(), (QStringList{kReport, kLargeTable, kSmallTable}));
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
