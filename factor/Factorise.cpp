// "因数分解": divides the typed number by the large table's primes in
// ascending order while they do not exceed the square root of what is left,
// shows the ladder of divisions and the product formula, and saves them as
// the input text followed by ".txt".
#include "Factorise.h"

#include "Dialogs.h"
#include "PrimeTables.h"
#include "Unit1.h"

#include <limits>

void TForm1::Button4Click(TObject*)
{
    Announce({}); // the last answer is no longer news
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
        // The work list holds exactly the real large table (it was loaded
        // only so): its numbers are those primes.
        AddLadder(*Memo2->Lines, RealLargeTable().primes, input);
        // A screen reader speaks the answer as the window shows it: the
        // formula, a long input in it quoted in part as a box quotes it.
        const std::string_view formula = Memo2->Lines->Strings(Memo2->Lines->Count() - 1);
        Announce(Format(QStringLiteral("%s"), input) + ToUnicode(formula.substr(input.size())));
        Memo2->Lines->SaveToFile(input + ".txt");
    } catch (...) {
        TellRebuilt(rebuilt);
        throw;
    }
    TellRebuilt(rebuilt);
}

void AddLadder(TStrings& report, const std::vector<int>& primes, const AnsiString& input)
{
    // The platform's error for an input that cannot be factorised, followed
    // by what can be.
    int value = 0;
    try {
        value = StrToInt(input);
    } catch (const EConvertError& e) {
        throw EConvertError(e.Message() + WhatCanBeFactorised);
    }
    int n = value;
    AnsiString formula = input + " = ";
    static const AnsiString times = Sjis(" × ");

    // While the walk goes on, value = n × the primes divided out so far, no
    // prime below p divides n, and bound = ⌊√n⌋ (the square root of a 32-bit
    // n truncates to exactly that), recomputed whenever n changes. Once
    // p > bound, n has no prime factor up to √n: it is the last prime, the
    // foot, or the value itself when nothing was divided out. The bound is
    // at most ⌊√(2³¹ − 1)⌋, below the table's last prime: the walk ends at
    // the bound, never at the end of the table.
    static_assert(qint64(LargeTableLimit) * LargeTableLimit > std::numeric_limits<int>::max());
    int bound = 0;
    try {
        bound = Trunc(Sqrt(n));
    } catch (const EInvalidOp& e) {
        throw EInvalidOp(e.Message() + WhatCanBeFactorised);
    }
    const std::size_t count = primes.size();
    for (std::size_t i = 0; i < count;) {
        const int p = primes[i];
        if (p > bound)
            break;
        if (IntMod(n, p) != 0) {
            ++i;
            continue;
        }
        report.Add(IntToStr(p) + " ) " + IntToStr(n));
        n = IntDiv(n, p);
        bound = Trunc(Sqrt(n));
        formula += IntToStr(p) + times;
    }

    if (n == value) {
        // 0 and 1 have no prime factor, and are not primes either.
        report.Add(formula + (n < 2 ? Sjis("素数ではありません") : Sjis("素数")));
    } else {
        report.Add(IntToStr(n));
        report.Add(formula + IntToStr(n));
    }
}
