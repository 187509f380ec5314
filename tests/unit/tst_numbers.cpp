// The number theory without the window: the input read into its number,
// the table's divisions, the library's factors checked against GNU
// coreutils' factor, and the worker process that runs the library.
#include "FactorJob.h"
#include "Fixture.h"
#include "Library.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

// The table's primes, by the tests' own sieve.
const std::vector<int>& tablePrimes()
{
    // The lambda runs at the first call only; later calls hand back the same vector, so the
    // sieve's text is parsed once for the whole suite.
    static const std::vector<int> primes = [] {
        std::vector<int> found;
        for (const QByteArray& line : primeTable(100000).split('\n')) {
            // Splitting leaves an empty piece after a final line break. Read as a number it would
            // be 0, which must not get among the primes to divide by.
            if (!line.trimmed().isEmpty())
                found.push_back(line.trimmed().toInt());
        }
        return found;
    }();
    return primes;
}

// Decimal digits with one blank between, in the order given, so a comparison also checks order and
// repeats: 12 reads "2 2 3". No primes give the empty string, which is how the rows below write
// "none".
QString joined(const std::vector<Integer>& primes)
{
    QStringList out;
    for (const Integer& p : primes)
        out << QString::fromStdString(p.get_str());
    return out.join(' ');
}

// GNU coreutils' factor, one line a number: "n: p p p".
QStringList coreutilsFactor(const QStringList& numbers)
{
    // All numbers go to one process as arguments, and its answers come back in the same order. If
    // it can't start, or runs past five minutes, the list returned is empty, so a caller has to
    // compare the sizes before it indexes.
    QProcess factor;
    factor.start("factor", numbers);
    if (!factor.waitForStarted() || !factor.waitForFinished(300000))
        return {};
    return QString::fromLatin1(factor.readAllStandardOutput()).trimmed().split('\n');
}

// A stand-in for the worker: a shell script that does what it is told.
QString fakeWorker(const QString& folder, const QByteArray& script)
{
    const QString path = folder + "/worker.sh";
    writeBytes(path, "#!/bin/sh\n" + script + "\n");
    // The script is started as a program in the worker's place, so its owner needs the right to
    // execute it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}


// The worker as built, beside this suite.
QString realWorker()
{
    // The application object has to exist before this is called, as the folder is asked of it;
    // main makes one on both of its paths.
    return QCoreApplication::applicationDirPath() + "/soinsu-factor";
}

} // namespace

// Goes from the inside out: text to number, division by the table alone, the whole factorisation,
// then the same work through a worker process. Qt Test runs the private slots in this order, each
// once for every row of the _data slot that shares its name. Numbers travel as decimal strings,
// since many are longer than any built-in integer holds.
class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    void readNumber_data();
    void readNumber();
    void tableDivisionAsTheWalkDid_data();
    void tableDivisionAsTheWalkDid();
    void primeFactors_data();
    void primeFactors();
    void agreesWithCoreutilsFactorPast32Bits();
    void workerFactorises_data();
    void workerFactorises();
    void workerAnswersAreChecked_data();
    void workerAnswersAreChecked();
    void cancelEndsTheWorkerAtOnce();
    void workerEndsWithTheWindow();
};

void TestNumbers::readNumber_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("value"); // or the error's message
    // Each refusal expected below ends with this text, after the part that tells what was wrong.
    const QString canBe = WhatCanBeFactorised;
    QTest::newRow("32-bit") << QByteArray("12") << "12";
    QTest::newRow("just past 32 bits") << QByteArray("2147483648") << "2147483648";
    QTest::newRow("2^64 - 1") << QByteArray("18446744073709551615") << "18446744073709551615";
    QTest::newRow("leading blanks, plus and zeros") << QByteArray("  +000018446744073709551616")
                                                     << "18446744073709551616";
    // The largest hex value accepted here: eight digits are read as a signed 32-bit pattern, so
    // $7FFFFFFF is 2147483647, while $FFFFFFFF below is -1 and is refused with the same message as
    // "-1".
    QTest::newRow("hex keeps 32 bits") << QByteArray("$7FFFFFFF") << "2147483647";
    QTest::newRow("more than 8 hex digits")
        << QByteArray("$100000000") << "'$100000000' は整数ではありません" + canBe;
    QTest::newRow("hex pattern that is negative") << QByteArray("$FFFFFFFF") << "不正な浮動小数点数演算命令" + canBe;
    QTest::newRow("negative past 32 bits")
        << QByteArray("-99999999999") << "'-99999999999' は整数ではありません" + canBe;
    QTest::newRow("negative") << QByteArray("-1") << "不正な浮動小数点数演算命令" + canBe;
    // Blanks before a number are skipped, as a row above shows, but one after it makes the text no
    // integer.
    QTest::newRow("blank after a long number")
        << QByteArray("99999999999 ") << "'99999999999 ' は整数ではありません" + canBe;
    QTest::newRow("sign alone") << QByteArray("+") << "'+' は整数ではありません" + canBe;
    QTest::newRow("two signs") << QByteArray("+-99999999999") << "'+-99999999999' は整数ではありません" + canBe;
}

void TestNumbers::readNumber()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, value);
    QString read;
    const QString error = messageOf([&] { read = QString::fromStdString(ReadNumber(input.toStdString()).get_str()); });
    // When reading throws, read stays empty and the message is compared instead. A row that
    // expects an error therefore also fails if the input is accepted, as the number then stands
    // against the message.
    QCOMPARE(error == "no error" ? read : error, value);
}

void TestNumbers::tableDivisionAsTheWalkDid_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("primes"); // divided out
    QTest::addColumn<QString>("rest");
    // True only where the division itself proves it. False does not mean composite: 0 and 1 have
    // it, and so does the 31-digit prime in the last row, which is too large for the table to
    // decide.
    QTest::addColumn<bool>("restIsPrime");
    QTest::newRow("0") << "0" << "" << "0" << false;
    QTest::newRow("1") << "1" << "" << "1" << false;
    // The last prime is not divided out but left as the rest: 12 gives 2 and 2, and 3 remains,
    // prime because 2 × 2 is already more than 3.
    QTest::newRow("12") << "12" << "2 2" << "3" << true;
    // Its square root is about 46341, so the table's primes, which go up to 100000, are enough to
    // prove it prime.
    QTest::newRow("largest 32-bit prime") << "2147483647" << "" << "2147483647" << true;
    // A prime just past the table's reach is still proven by the walk.
    QTest::newRow("99991 × 99991") << "9998200081" << "99991" << "99991" << true;
    // This is 100003 × 100003, and 100003 lies just past the table, so nothing divides it and
    // nothing is proven about it.
    QTest::newRow("past the table: left for the library") << "10000600009" << "" << "10000600009" << false;
    // 6700417 is itself past the table, yet proven: its square root is about 2588, and no smaller
    // prime is left in it.
    QTest::newRow("2^64 - 1") << "18446744073709551615" << "3 5 17 257 641 65537" << "6700417" << true;
    QTest::newRow("a 64-bit product of two 32-bit primes")
        << "18446743979220271189" << "" << "18446743979220271189" << false;
    // Past 64 bits every table prime is tried until what is left fits.
    QTest::newRow("2^70") << "1180591620717411303424" << QString("2 ").repeated(69).trimmed() << "2" << true;
    QTest::newRow("99991^5, all from the table")
        << "9995500809927103280440951" << "99991 99991 99991 99991" << "99991" << true;
    QTest::newRow("a table prime times a 31-digit prime")
        << "99991000000000000000000000005699487" << "99991" << "1000000000000000000000000000057" << false;
}

void TestNumbers::tableDivisionAsTheWalkDid()
{
    QFETCH(QString, value);
    QFETCH(QString, primes);
    QFETCH(QString, rest);
    QFETCH(bool, restIsPrime);
    const TableDivision division = DivideByTable(Integer(value.toStdString()), tablePrimes());
    QCOMPARE(joined(division.primes), primes);
    QCOMPARE(QString::fromStdString(division.rest.get_str()), rest);
    QCOMPARE(division.restIsPrime, restIsPrime);
}

void TestNumbers::primeFactors_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("primes");
    QTest::newRow("0 has none") << "0" << "";
    // Neither 0 nor 1 is a product of primes, so the list is empty instead of holding the number
    // itself.
    QTest::newRow("1 has none") << "1" << "";
    QTest::newRow("largest 64-bit prime") << "18446744073709551557" << "18446744073709551557";
    QTest::newRow("prime just past 2^64") << "18446744073709551629" << "18446744073709551629";
    QTest::newRow("two 32-bit primes") << "18446743979220271189" << "4294967279 4294967291";
    // The table leaves this number whole, so the library has to find the prime and give it twice.
    QTest::newRow("square past the table") << "10000600009" << "100003 100003";
    QTest::newRow("40 digits, two primes")
        << "1000000000000000005490000000000000001989" << "10000000000000000051 100000000000000000039";
    // Needs both halves: 2, 2, 2 and 3 come from the table, the 25-digit prime twice from the
    // library, and the answer is one ascending list with its repeats.
    QTest::newRow("repeated factors: 24 × a 25-digit prime squared")
        << "24000000000000000000000336000000000000000000001176"
        << "2 2 2 3 1000000000000000000000007 1000000000000000000000007";
    QTest::newRow("100-digit prime")
        << "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000289"
        << "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000289";
}

void TestNumbers::primeFactors()
{
    QFETCH(QString, value);
    QFETCH(QString, primes);
    QCOMPARE(joined(PrimeFactors(Integer(value.toStdString()), tablePrimes())), primes);
}

// The seed is fixed, so each run tries the same numbers: 13 for each length from 10 to 30, 273 in
// all.
void TestNumbers::agreesWithCoreutilsFactorPast32Bits()
{
    // Random numbers of 10 to 30 digits, and products of two primes of
    // half the size, where factor answers within a second.
    QRandomGenerator random(20261218);
    QStringList numbers;
    for (int digits = 10; digits <= 30; ++digits) {
        for (int k = 0; k < 12; ++k) {
            // The first digit is 1 to 9, as the upper bound is left out. A leading zero would
            // shorten the number, and its text would no longer match the one factor prints before
            // the colon.
            QString n = QString::number(random.bounded(1, 10));
            while (n.size() < digits)
                n += QString::number(random.bounded(0, 10));
            numbers << n;
        }
        Integer p, q;
        Integer low;
        // At least 10^5, for 10 digits. Both primes are sought above it, so they lie past the
        // table and only the library can find them.
        mpz_ui_pow_ui(low.get_mpz_t(), 10, unsigned(digits / 2));
        // The sum is wrapped in an Integer because GMP's C function needs a real number to point
        // to, and the temporary lives until the call returns.
        mpz_nextprime(p.get_mpz_t(), Integer(low + random.bounded(1, 1000000)).get_mpz_t());
        mpz_nextprime(q.get_mpz_t(), Integer(low * 3 + random.bounded(1, 1000000)).get_mpz_t());
        numbers << QString::fromStdString(Integer(p * q).get_str());
    }
    const QStringList expected = coreutilsFactor(numbers);
    // An empty answer from a factor that failed stops the test here, before expected[i] would read
    // past its end.
    QCOMPARE(expected.size(), numbers.size());
    for (int i = 0; i < numbers.size(); ++i) {
        const std::vector<Integer> primes = PrimeFactors(Integer(numbers[i].toStdString()), tablePrimes());
        QCOMPARE(numbers[i] + ": " + joined(primes), expected[i]);
    }
}

void TestNumbers::workerFactorises_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("primes");
    QTest::newRow("prime just past 2^64") << "18446744073709551629" << "18446744073709551629";
    QTest::newRow("square of a 25-digit prime")
        << "1000000000000000000000014000000000000000000000049"
        << "1000000000000000000000007 1000000000000000000000007";
    // The hardest case of its size: two primes of 30 digits.
    QTest::newRow("60 digits, two primes")
        << "121932631137021795226185032752758725782151044046102621551703"
        << "123456789012345678901234567907 987654321098765432109876543229";
}

void TestNumbers::workerFactorises()
{
    QFETCH(QString, value);
    QFETCH(QString, primes);
    // The same primes as from PrimeFactors are expected, but here they cross a process boundary
    // and come back through a callback.
    FactorJob job(nullptr, realWorker());
    QString found = "none";
    bool ended = false;
    job.OnDone = [&](const std::vector<Integer>& p) { found = joined(p); ended = true; };
    job.OnFailed = [&](const Exception& e) { found = e.Message(); ended = true; };
    job.Start(Integer(value.toStdString()));
    // Waiting this way keeps the event loop turning, which the job's callbacks need to arrive; the
    // limit is five minutes.
    QVERIFY(QTest::qWaitFor([&] { return ended; }, 300000));
    QCOMPARE(found, primes);
    QVERIFY(!job.Running());
}

void TestNumbers::workerAnswersAreChecked_data()
{
    // The scripts show what the worker must print: one prime a line, then "end". Exit code 3
    // stands for memory run out, and other failures are told with their code or signal.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("told");
    const QString again = "。もう一度押すと、初めからやり直します";
    const QString wrong = "因数分解のプロセスの答えが正しくありません" + again;
    // The number is 10000600009 = 100003².
    QTest::newRow("a product that is not the number") << QByteArray("echo 100003; echo 100019; echo end") << wrong;
    // The product is right here, so only a test for primality can refuse this answer.
    QTest::newRow("a factor that is not prime") << QByteArray("echo 10000600009; echo end") << wrong;
    // Both factors are right, but without the closing line the answer can't be told from one cut
    // short.
    QTest::newRow("no end") << QByteArray("echo 100003; echo 100003") << wrong;
    QTest::newRow("the end before the factors") << QByteArray("echo end; echo 100003; echo 100003") << wrong;
    QTest::newRow("not a number") << QByteArray("echo 100003; echo 1e5; echo end") << wrong;
    QTest::newRow("out of memory") << QByteArray("exit 3")
                                   << "因数分解に使えるメモリ (160 MB) が足りなくなりました。この数は因数分解できません";
    QTest::newRow("the library failed")
        << QByteArray("echo 'bug in factorint' >&2; exit 4")
        << "因数分解のプロセスがエラーで終了しました (終了コード 4: bug in factorint)" + again;
    // In a shell $$ is its own process id, so the script kills itself and the job sees a death by
    // signal, not an exit code.
    QTest::newRow("killed") << QByteArray("kill -9 $$")
                            << "因数分解のプロセスが途中で終了しました (シグナル 9: Killed)" + again;
    QTest::newRow("aborted") << QByteArray("kill -6 $$")
                             << "因数分解のプロセスが途中で終了しました (シグナル 6: Aborted)" + again;
    // A null script means that no file is written at all. The expected message holds the worker's
    // path, known only once the temporary folder exists, so it is left empty here and filled in by
    // the test.
    QTest::newRow("no worker") << QByteArray() << "";
}

void TestNumbers::workerAnswersAreChecked()
{
    // Nothing the worker says is taken on trust, and whatever ends it is told.
    QFETCH(QByteArray, script);
    QFETCH(QString, told);
    QTemporaryDir folder;
    const QString worker = script.isNull() ? folder.path() + "/missing" : fakeWorker(folder.path(), script);
    if (told.isEmpty())
        told = "因数分解のプログラム " + worker + " を起動できません (execvp: No such file or directory)。プログラムを入れ直してください";
    FactorJob job(nullptr, worker);
    QString found;
    // The prefix keeps an accepted answer from being taken for an error message, and makes found
    // non-empty, which is what ends the wait below.
    job.OnDone = [&](const std::vector<Integer>& p) { found = "done: " + joined(p); };
    job.OnFailed = [&](const Exception& e) { found = e.Message(); };
    job.Start(Integer(10000600009));
    QVERIFY(QTest::qWaitFor([&] { return !found.isEmpty(); }, 300000));
    QCOMPARE(found, told);
}

void TestNumbers::cancelEndsTheWorkerAtOnce()
{
    // Two primes of 35 digits: the worker would take half a minute.
    FactorJob job(nullptr, realWorker());
    // Set by either callback: a cancelled job must report neither a result nor a failure.
    bool told = false;
    job.OnDone = [&](const std::vector<Integer>&) { told = true; };
    job.OnFailed = [&](const Exception&) { told = true; };
    job.Start(Integer("300000000000000000000000000000006080000000000000000000000000000005597"));
    // Cancelling before the worker has an id would leave no process to check, so the test waits
    // for one and keeps it for the check after Cancel.
    QVERIFY(QTest::qWaitFor([&] { return job.WorkerId() > 0; }, 300000));
    const qint64 pid = job.WorkerId();
    job.Cancel();
    // Killed and reaped before Cancel returns: no process, no processor time.
    QVERIFY(processGone(pid));
    QVERIFY(!job.Running());
    // Events run for a moment more, so a callback still queued when Cancel returned would show
    // itself.
    QTest::qWait(100);
    QVERIFY(!told);
}

void TestNumbers::workerEndsWithTheWindow()
{
    // However the window's process ends (here: killed outright, as a
    // logout's SIGTERM would end it), the worker does not outlive it.
    QTemporaryDir folder;
    const QString pidFile = folder.path() + "/worker.pid";
    QProcess window;
    // The window is this same program started again; main sees the argument and runs a long job
    // instead of the tests.
    window.setProgram(QCoreApplication::applicationFilePath());
    window.setArguments({"--be-a-window-with-a-worker", pidFile});
    window.start();
    QVERIFY(window.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return !readBytes(pidFile).isEmpty(); }, 300000));
    const qint64 pid = readBytes(pidFile).toLongLong();
    QVERIFY(pid > 0);
    // SIGKILL can't be caught, so no clean-up code of the window runs, and the worker's end can't
    // depend on any.
    window.kill();
    QVERIFY(window.waitForFinished());
    // Gone, or a zombie its new parent has not reaped yet: it runs no more.
    const auto ended = [pid] {
        // In /proc/<pid>/stat the state letter follows the name in brackets, and Z marks a zombie.
        return processGone(pid) || readBytes("/proc/" + QString::number(pid) + "/stat").contains(") Z ");
    };
    QVERIFY(QTest::qWaitFor(ended, 300000));
}

// Written out instead of QTEST_MAIN because the extra mode has to be picked before Qt Test reads
// the arguments.
int main(int argc, char** argv)
{
    // The window's stand-in for workerEndsWithTheWindow: starts a long job,
    // writes its worker's id and waits to be killed.
    if (argc == 3 && QByteArray(argv[1]) == "--be-a-window-with-a-worker") {
        QCoreApplication app(argc, argv);
        FactorJob job(nullptr, realWorker());
        job.Start(Integer("300000000000000000000000000000006080000000000000000000000000000005597"));
        if (!QTest::qWaitFor([&] { return job.WorkerId() > 0; }, 300000))
            return 1;
        // Written only once the id is above 0, as the waiting test takes the file's first content
        // for the worker's id.
        writeBytes(QString::fromLocal8Bit(argv[2]), QByteArray::number(job.WorkerId()));
        // Keeps the job, and so its worker, alive until the test kills this process.
        return app.exec();
    }
    QApplication app(argc, argv);
    TestNumbers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_numbers.moc"
