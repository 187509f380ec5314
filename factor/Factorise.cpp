// "因数分解": reads the typed number, divides out the large table's primes
// in ascending order while they do not exceed the square root of what is
// left, has the library factorise what the table cannot (a worker process
// past 64 bits, the window answering meanwhile), shows the ladder of
// divisions and the product formula, and saves them as the input text
// followed by ".txt".
#include "Factorise.h"

#include "Dialogs.h"
#include "FactorJob.h"
#include "Folder.h"
#include "Library.h"
#include "Unit1.h"

#include <QShortcut>
#include <QTimer>

namespace {

// Within 64 bits the library answers within a press (a millisecond at
// most); past them, the worker does the work, the window answering.
constexpr std::size_t kInPressBits = 64;
// A number typed this long (2^64 has 20 digits) may need the worker: one
// is started as it is typed, so that loading the library takes none of the
// press.
constexpr qsizetype kWorkerAheadLength = 20;

} // namespace

void TForm1::Button4Click(TObject*)
{
    // While a number is being factorised, this button is the cancel.
    if (Working()) {
        CancelWork();
        return;
    }
    AnnounceWhenDone({}); // the last answer is no longer news
    // The damaged tables this press builds anew, told of once, at its end.
    RebuiltTables rebuilt;
    // The one look for the table in a press: asked twice, the answers could
    // differ (another instance saving it meanwhile), and the build would
    // answer "already done". Only a table that is not there at all is built
    // without a word; anything else at its name (a FIFO, a link to nothing,
    // a name that cannot be looked at) is a damaged table, below.
    if (!NameTaken(LargeTableFile))
        rebuilt = BuildLargeTable();

    const AnsiString input = Edit1->Text();
    if (input.empty()) {
        TellRebuilt(rebuilt);
        ShowMessage(Sjis("素因数分解する数字を入力して下さい。"));
        return;
    }

    Memo2->Lines->Clear();
    // A table that lost a prime, or holds a stray line, would give a wrong
    // answer or a walk that never ends: only the real one is walked, and a
    // damaged one is built anew, as a missing one is.
    const RebuiltTables loaded =
        LoadOrRebuild(*Memo1->Lines, LargeTableFile, RealLargeTable(), [this] { return BuildLargeTable(); });
    rebuilt.insert(rebuilt.end(), loaded.begin(), loaded.end());
    // A rebuilt table is told of once the report is saved, so that nothing
    // done while the box is open can reach the report; or once the press has
    // failed (an input that is not a number, a report that cannot be
    // saved), before its error box. The error itself goes on to that box.
    try {
        const Integer value = ReadNumber(input);
        // The work list holds exactly the real large table (it was loaded
        // only so): its numbers are those primes.
        Integer rest;
        std::vector<Integer> primes = PrimeFactors(value, RealLargeTable().primes, kInPressBits, rest);
        if (rest != 1) {
            // The rest is the worker's; the press ends here, and the report
            // comes when the primes do (finishPress).
            pending_ = PendingPress{input, value, std::move(primes), rest, std::move(rebuilt)};
            showWorking(true);
            AnnounceWhenDone(Format(QStringLiteral("%s を因数分解しています。Esc で中止できます"), input));
            progress_->start(500);
            job_->Start(pending_.rest);
            return;
        }
        showAndSave(input, primes);
    } catch (...) {
        TellRebuilt(rebuilt);
        throw;
    }
    TellRebuilt(rebuilt);
}

void TForm1::showAndSave(const AnsiString& input, const std::vector<Integer>& primes)
{
    AddLadder(*Memo2->Lines, input, primes);
    // A screen reader speaks the answer as the window shows it: the
    // formula, a long input in it quoted in part as a box quotes it.
    const std::string_view formula = Memo2->Lines->Strings(Memo2->Lines->Count() - 1);
    AnnounceWhenDone(Format(QStringLiteral("%s"), input) + ToUnicode(formula.substr(input.size())));
    Memo2->Lines->SaveToFile(input + ".txt");
}

bool TForm1::Working() const
{
    return !pending_.input.empty();
}

void TForm1::showWorking(bool working)
{
    const AnsiString caption = Sjis(working ? "中止" : "因数分解");
    Button4->SetCaption(caption);
    Button4->setAccessibleName(ToUnicode(caption));
    cancelKey_->setEnabled(working);
    if (!working)
        progress_->stop();
}

void TForm1::showProgress()
{
    // What is known (the divisions by the table's primes), and a line that
    // says the work goes on, how long it has taken and how much is left.
    Memo2->Lines->Clear();
    AddDivisions(*Memo2->Lines, pending_.value, pending_.tablePrimes);
    const qint64 seconds = (job_->Elapsed() + 500) / 1000;
    const std::size_t digits = ToDecimal(pending_.rest).size();
    Memo2->Lines->Add(Sjis("残りの ") + std::to_string(digits) + Sjis(" 桁を因数分解しています (")
                      + std::to_string(seconds) + Sjis(" 秒経過)。Esc または「中止」で中止できます"));
    progress_->start(1000);
}

void TForm1::CancelWork()
{
    if (!Working())
        return;
    job_->Cancel();
    const PendingPress press = std::exchange(pending_, {});
    showWorking(false);
    Memo2->Lines->Clear();
    AddDivisions(*Memo2->Lines, press.value, press.tablePrimes);
    Memo2->Lines->Add(press.input + Sjis(" の因数分解を中止しました"));
    AnnounceWhenDone(Format(QStringLiteral("%s の因数分解を中止しました"), press.input));
    TellRebuilt(press.rebuilt);
}

void TForm1::finishPress(const std::vector<Integer>& libraryPrimes)
{
    const PendingPress press = std::exchange(pending_, {});
    showWorking(false);
    std::vector<Integer> primes = press.tablePrimes;
    primes.insert(primes.end(), libraryPrimes.begin(), libraryPrimes.end());
    Memo2->Lines->Clear();
    try {
        showAndSave(press.input, primes);
    } catch (...) {
        TellRebuilt(press.rebuilt);
        throw;
    }
    TellRebuilt(press.rebuilt);
    // The next large number is likely near: a worker waits for it.
    if (Edit1->Text().size() >= kWorkerAheadLength)
        job_->Prepare();
}

void TForm1::failPress(const Exception& error)
{
    const PendingPress press = std::exchange(pending_, {});
    showWorking(false);
    // What is known stays in view; no report is written.
    Memo2->Lines->Clear();
    AddDivisions(*Memo2->Lines, press.value, press.tablePrimes);
    TellRebuilt(press.rebuilt);
    Application->ShowException(error);
}

void TForm1::StartFactorising()
{
    job_ = new FactorJob(this);
    job_->OnDone = [this](const std::vector<Integer>& primes) {
        Application->Dispatch([this, &primes] {
            // The press's second half, with files of its own.
            FindWorkingFolderAgain();
            finishPress(primes);
        });
    };
    job_->OnFailed = [this](const Exception& error) { failPress(error); };
    progress_ = new QTimer(this);
    progress_->setSingleShot(true);
    connect(progress_, &QTimer::timeout, this, &TForm1::showProgress);
    // Escape cancels the work, wherever the focus is in the window; at rest
    // the window leaves Escape to its controls.
    cancelKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelKey_->setContext(Qt::WindowShortcut);
    cancelKey_->setEnabled(false);
    connect(cancelKey_, &QShortcut::activated, this, &TForm1::CancelWork);
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() >= kWorkerAheadLength)
            job_->Prepare();
    });
    // Enter in the field starts the number typed there, ending one being
    // worked on; the same number goes on, and the user is told so.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        if (Working() && Edit1->Text() == pending_.input) {
            AnnounceNow(Format(QStringLiteral("%s はまだ因数分解しています。中止するには Esc を押してください"),
                         pending_.input));
            return;
        }
        CancelWork();
        Button4->click();
    });
}
