#include "FactorJob.h"

#include <QCoreApplication>
#include <QDir>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

// What the user can do when the worker ended without an answer.
const QString kAgain = QStringLiteral("。もう一度押すと、初めからやり直します");

// What the worker prints, read back: primes, one a line, then "end".
bool readPrimes(const QByteArray& output, std::vector<Integer>& primes)
{
    const QList<QByteArray> lines = output.split('\n');
    qsizetype i = 0;
    for (; i < lines.size() && lines[i] != "end"; ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty() || line.size() > 100000)
            return false;
        for (const char c : line) {
            if (c < '0' || c > '9')
                return false;
        }
        primes.emplace_back(line.toStdString(), 10);
    }
    // "end", then nothing but the final line break.
    return i + 2 == lines.size() && lines.back().isEmpty();
}

} // namespace

QString FactorJob::DefaultWorker()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/soinsu-factor");
}

FactorJob::FactorJob(QObject* parent, QString worker)
    : QObject(parent)
    , worker_(std::move(worker))
{
    // The worker works nowhere near the user's folder, and ends with the
    // window however the window ends (a kill, a logout's SIGTERM): the
    // kernel kills it once its parent is gone.
    process_.setProgram(worker_);
    process_.setWorkingDirectory(QDir::rootPath());
    const pid_t window = getpid();
    process_.setChildProcessModifier([window] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != window)
            _exit(1);
    });
    connect(&process_, &QProcess::finished, this, &FactorJob::finished);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && working_)
            fail(QStringLiteral("因数分解のプログラム %1 を起動できません (%2)。プログラムを入れ直してください")
                       .arg(QDir::toNativeSeparators(worker_), process_.errorString()));
    });
}

FactorJob::~FactorJob()
{
    end();
}

void FactorJob::Prepare()
{
    if (process_.state() == QProcess::NotRunning)
        process_.start();
}

void FactorJob::Start(const Integer& n)
{
    Cancel();
    n_ = n;
    working_ = true;
    clock_.start();
    Prepare();
    process_.write(QByteArray::fromStdString(n.get_str(10)) + '\n');
    process_.closeWriteChannel();
}

void FactorJob::Cancel()
{
    if (working_)
        end();
}

void FactorJob::end()
{
    working_ = false;
    if (process_.state() == QProcess::NotRunning)
        return;
    const QSignalBlocker quiet(process_);
    process_.kill();
    process_.waitForFinished(-1);
}

void FactorJob::fail(const QString& why)
{
    working_ = false;
    if (OnFailed)
        OnFailed(EFactorError(why));
}

void FactorJob::finished(int exitCode, QProcess::ExitStatus status)
{
    // A worker prepared ahead that ended unasked is simply started again
    // when a number comes.
    if (!working_)
        return;
    const QByteArray said = process_.readAllStandardError().trimmed();
    if (status == QProcess::CrashExit) {
        fail(QStringLiteral("因数分解のプロセスが途中で終了しました (シグナル %1: %2)")
                   .arg(exitCode)
                   .arg(QString::fromLocal8Bit(strsignal(exitCode)))
               + kAgain);
        return;
    }
    if (exitCode == 3) {
        working_ = false;
        if (OnFailed)
            OnFailed(EOutOfMemory(
                QStringLiteral("因数分解に使えるメモリ (160 MB) が足りなくなりました。この数は因数分解できません")));
        return;
    }
    if (exitCode != 0) {
        fail(QStringLiteral("因数分解のプロセスがエラーで終了しました (終了コード %1%2)")
                   .arg(exitCode)
                   .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + QString::fromLocal8Bit(said))
               + kAgain);
        return;
    }
    // Nothing is taken on trust: the primes must multiply to the number,
    // ascending, each passing a probable-prime test of our own beside the
    // library's proof.
    std::vector<Integer> primes;
    Integer product = 1;
    bool sound = readPrimes(process_.readAllStandardOutput(), primes) && !primes.empty();
    for (std::size_t i = 0; sound && i < primes.size(); ++i) {
        sound = primes[i] >= 2 && (i == 0 || primes[i - 1] <= primes[i])
                && mpz_probab_prime_p(primes[i].get_mpz_t(), 30) > 0;
        product *= primes[i];
    }
    if (!sound || product != n_) {
        fail(QStringLiteral("因数分解のプロセスの答えが正しくありません") + kAgain);
        return;
    }
    working_ = false;
    if (OnDone)
        OnDone(primes);
}
