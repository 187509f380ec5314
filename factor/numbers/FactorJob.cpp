#include "FactorJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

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
    , program_(std::move(worker))
{
}

FactorJob::~FactorJob()
{
    // Every worker ends with the job: the one working, the one waiting, and
    // any that answered and is still ending.
    Cancel();
    std::vector<QProcess*> all = {spare_.get()};
    for (QProcess* ending : findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
        all.push_back(ending);
    for (QProcess* process : all) {
        if (process && process->state() != QProcess::NotRunning) {
            process->disconnect(this);
            process->kill();
            process->waitForFinished(-1);
        }
    }
}

std::unique_ptr<QProcess> FactorJob::startWorker()
{
    auto process = std::make_unique<QProcess>();
    // The worker works nowhere near the user's folder, and ends with the
    // window however the window ends (a kill, a logout's SIGTERM): the
    // kernel kills it once its parent is gone.
    process->setProgram(program_);
    process->setWorkingDirectory(QDir::rootPath());
    const pid_t window = getpid();
    process->setChildProcessModifier([window] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != window)
            _exit(1);
    });
    QProcess* const p = process.get();
    connect(p, &QProcess::finished, this,
            [this, p](int exitCode, QProcess::ExitStatus status) { finished(p, exitCode, status); });
    // The answer is taken as soon as it is whole, not once the worker has
    // ended (its ending takes a millisecond or two more).
    connect(p, &QProcess::readyReadStandardOutput, this, [this, p] {
        if (p == worker_.get() && output_.append(p->readAllStandardOutput()).endsWith("\nend\n"))
            answered();
    });
    connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && p == worker_.get())
            fail(QStringLiteral("因数分解のプログラム %1 を起動できません (%2)。プログラムを入れ直してください")
                     .arg(QDir::toNativeSeparators(program_), p->errorString()));
    });
    process->start();
    return process;
}

void FactorJob::Prepare()
{
    if (!spare_ || spare_->state() == QProcess::NotRunning)
        spare_ = startWorker();
}

void FactorJob::Start(const Integer& n)
{
    Cancel();
    n_ = n;
    output_.clear();
    clock_.start();
    Prepare();
    worker_ = std::move(spare_);
    worker_->write(QByteArray::fromStdString(n.get_str(10)) + '\n');
    worker_->closeWriteChannel();
}

void FactorJob::Cancel()
{
    if (!worker_)
        return;
    const std::unique_ptr<QProcess> process = std::move(worker_);
    const QSignalBlocker quiet(process.get());
    process->kill();
    process->waitForFinished(-1);
}

void FactorJob::letEnd(std::unique_ptr<QProcess> process)
{
    if (!process)
        return;
    // Deleted later: this may run within one of the process's own signals.
    QProcess* const p = process.release();
    p->disconnect(this);
    if (p->state() == QProcess::NotRunning) {
        p->deleteLater();
        return;
    }
    p->setParent(this); // killed with the job, at the latest
    connect(p, &QProcess::finished, p, &QObject::deleteLater);
    QTimer::singleShot(1000, p, [p] { p->kill(); });
}

void FactorJob::fail(const QString& why)
{
    letEnd(std::move(worker_));
    if (OnFailed)
        OnFailed(EFactorError(why));
}

void FactorJob::finished(QProcess* process, int exitCode, QProcess::ExitStatus status)
{
    // A worker prepared ahead that ended unasked is simply started again
    // when a number comes; one that has answered is done with.
    if (process != worker_.get())
        return;
    const QByteArray said = process->readAllStandardError().trimmed();
    if (status == QProcess::CrashExit) {
        fail(QStringLiteral("因数分解のプロセスが途中で終了しました (シグナル %1: %2)")
                 .arg(exitCode)
                 .arg(QString::fromLocal8Bit(strsignal(exitCode)))
             + kAgain);
        return;
    }
    if (exitCode == 3) {
        letEnd(std::move(worker_));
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
    output_.append(process->readAllStandardOutput());
    answered();
}

void FactorJob::answered()
{
    // Nothing is taken on trust: the primes must multiply to the number,
    // ascending, each passing a probable-prime test of our own beside the
    // library's proof.
    std::vector<Integer> primes;
    Integer product = 1;
    bool sound = readPrimes(output_, primes) && !primes.empty();
    for (std::size_t i = 0; sound && i < primes.size(); ++i) {
        sound = primes[i] >= 2 && (i == 0 || primes[i - 1] <= primes[i])
                && mpz_probab_prime_p(primes[i].get_mpz_t(), 30) > 0;
        product *= primes[i];
    }
    if (!sound || product != n_) {
        fail(QStringLiteral("因数分解のプロセスの答えが正しくありません") + kAgain);
        return;
    }
    letEnd(std::move(worker_));
    if (OnDone)
        OnDone(primes);
}
