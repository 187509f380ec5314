// The main window: the input field, the result list, the commands and the
// hidden work list. Each command is a handler of TForm1; the table builders
// live in primes/, the factorisation in factor/.
#pragma once

#include "Factorise.h"
#include "Forms.h"
#include "PrimeTables.h"
#include "StdCtrls.h"

class FactorJob;
class QShortcut;
class QTimer;

class TForm1 : public TForm {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    TMemo* Memo1;     // work list, never shown
    TButton* Button1; // builds the small prime table, never shown
    TButton* Button2; // 終り
    TButton* Button3; // builds the large prime table, never shown
    TMemo* Memo2;     // result list
    TEdit* Edit1;     // the number to factorise
    TButton* Button4; // 因数分解
    TLabel* Label1;
    TLabel* Label2;

    void Button2Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);

    // Whether a number is being factorised off the window's thread (the
    // factorise button then reads 中止), and the end of that work, told in
    // the result list and to a screen reader; no report is written.
    bool Working() const;
    void CancelWork();

protected:
    // Closing the window ends the work on a number, as 終り does.
    void closeEvent(QCloseEvent* event) override;

private:
    // What Button3Click does when 素数.dll is missing: builds it (and
    // 素数.txt first when that is missing or damaged) and leaves both lists
    // empty, whether it succeeds or not. Returns the damaged tables it built
    // anew on the way, for the press to tell of.
    RebuiltTables BuildLargeTable();

    // The press whose number the library is factorising, the worker doing
    // it, and the clock that shows how it goes.
    PendingPress pending_;
    FactorJob* job_ = nullptr;
    QTimer* progress_ = nullptr;
    QShortcut* cancelKey_ = nullptr;
    // Makes the above, and has Enter in the field and Escape take part.
    void StartFactorising();
    // Shows the ladder of the input's primes, tells a screen reader the
    // formula and saves the report.
    void showAndSave(const AnsiString& input, const std::vector<Integer>& primes);
    // What a press does once it has all the primes, and when the work fails.
    void finishPress(const std::vector<Integer>& libraryPrimes);
    void failPress(const Exception& error);
    // The working shown: the divisions known and how long it has taken.
    void showProgress();
    // The factorise button as at rest, or as the cancel while working.
    void showWorking(bool working);
};

extern TForm1* Form1;

// Turns the full-width forms of the characters a number is written with
// (０-９, ＋, －, ＄, ｘ, Ｘ, ａ-ｆ, Ａ-Ｆ and the ideographic space), and the
// minus sign −, into those characters; leaves every other character as it is.
void NarrowNumberForms(QString& text);

