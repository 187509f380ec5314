// "因数分解": divides the typed number by the large table's primes in
// ascending order while they do not exceed the square root of what is left,
// shows the ladder of divisions and the product formula, and saves them as
// the input text followed by ".txt".
#include "Dialogs.h"
#include "PrimeTables.h"
#include "Unit1.h"

void TForm1::Button4Click(TObject*)
{
    // The one look for the table in a press: asked twice, the answers could
    // differ (another instance saving it meanwhile), and the build would
    // answer "already done".
    if (!FileExists(LargeTableFile))
        BuildLargeTable();

    const AnsiString input = Edit1->Text();
    if (input.empty()) {
        ShowMessage(Sjis("素因数分解する数字を入力して下さい。"));
        return;
    }

    Memo2->Lines->Clear();
    // A table that lost a prime, or holds a stray line, would give a wrong
    // answer or a walk that never ends: only the real one is walked.
    LoadPrimeTable(*Memo1->Lines, LargeTableFile, RealLargeTable());
    const int value = StrToInt(input);
    int n = value;
    AnsiString formula = input + " = ";
    static const AnsiString times = Sjis(" × ");

    // bound = ⌊√n⌋, worked out again whenever n changes. The double square
    // root of a 32-bit n truncates to the exact ⌊√n⌋: for k = ⌊√n⌋ and
    // n ≤ (k + 1)² − 1, √n is at least 1 / (2(k + 1)) ≥ 1 / 92682 below k + 1,
    // far more than its rounding error, and it is exact when n = k² (the
    // tests check both ends of every such range). The bound is at most
    // 46340, and the table goes on to 99991, so the walk always ends at the
    // bound, before the end of the table.
    int bound = Trunc(Sqrt(n));
    const int count = Memo1->Lines->Count();
    for (int i = 0; i < count;) {
        const int p = StrToInt(Memo1->Lines->Strings(i));
        if (p > bound)
            break;
        if (IntMod(n, p) != 0) {
            ++i;
            continue;
        }
        Memo2->Lines->Add(IntToStr(p) + " ) " + IntToStr(n));
        n = IntDiv(n, p);
        bound = Trunc(Sqrt(n));
        formula += IntToStr(p) + times;
    }

    if (n == value) {
        // 0 and 1 have no prime factor, and are not primes either.
        Memo2->Lines->Add(formula + (n < 2 ? Sjis("素数ではありません") : Sjis("素数")));
    } else {
        Memo2->Lines->Add(IntToStr(n));
        Memo2->Lines->Add(formula + IntToStr(n));
    }
    Memo2->Lines->SaveToFile(input + ".txt");
}
