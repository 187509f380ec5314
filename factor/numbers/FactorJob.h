// One number factorised by the library in a worker process of its own
// (soinsu-factor), off the window's thread: the window stays free, a cancel
// ends the work at once, and a library that fails ends the worker only.
#pragma once

#include "Number.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>

#include <functional>
#include <memory>
#include <vector>

class FactorJob : public QObject {
    Q_OBJECT

public:
    // The worker beside the program's own file.
    static QString DefaultWorker();

    explicit FactorJob(QObject* parent = nullptr, QString worker = DefaultWorker());
    ~FactorJob() override;
    FactorJob(const FactorJob&) = delete;
    FactorJob& operator=(const FactorJob&) = delete;

    // Starts a worker ahead of the number it is to factorise: it loads the
    // library and waits, so that Start answers as soon as the library can
    // (a worker takes some 20 ms to start). Nothing when one waits already.
    void Prepare();
    // Starts factorising n (n ≥ 2), with the worker prepared if there is
    // one. Once the worker is done, OnDone gets the
    // primes, ascending, each as often as it divides, their product checked
    // to be n and each proven prime by the library; or OnFailed an error
    // that says what happened (the worker could not start, ran out of
    // memory, was killed, answered what is not n's factorisation).
    void Start(const Integer& n);
    // Ends the work at once: the worker is killed and reaped, and neither
    // OnDone nor OnFailed is called. A worker prepared for the next number
    // is left waiting.
    void Cancel();

    // Whether a number is being factorised.
    bool Running() const { return bool(worker_); }
    // The worker's process id while it works on a number; 0 otherwise.
    qint64 WorkerId() const { return worker_ ? worker_->processId() : 0; }
    // Milliseconds since Start.
    qint64 Elapsed() const { return clock_.elapsed(); }

    std::function<void(const std::vector<Integer>&)> OnDone;
    std::function<void(const Exception&)> OnFailed;

private:
    // A worker started, waiting for its number.
    std::unique_ptr<QProcess> startWorker();
    void finished(QProcess* process, int exitCode, QProcess::ExitStatus status);
    // The worker's whole answer is in: checked, and told.
    void answered();
    void fail(const QString& why);
    // The worker that answered is let end by itself (it takes a millisecond
    // or two), or killed should it not.
    void letEnd(std::unique_ptr<QProcess> process);

    QString program_;
    std::unique_ptr<QProcess> spare_;  // started ahead, waiting for a number
    std::unique_ptr<QProcess> worker_; // working on n_
    Integer n_;
    QByteArray output_;
    QElapsedTimer clock_;
};
