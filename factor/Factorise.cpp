// "因数分解": divides the typed number by the large table's primes in
// ascending order while they do not exceed the square root of what is left,
// shows the ladder of divisions and the product formula, and saves them as
// the input text followed by ".txt".
#include "Dialogs.h"
#include "Unit1.h"

#include <optional>

namespace {

const AnsiString& LargeTableBroken()
{
    static const AnsiString s = Sjis("素数表 素数.dll が壊れています");
    return s;
}

const AnsiString& Prime()
{
    static const AnsiString s = Sjis("素数");
    return s;
}

const AnsiString& NotPrime()
{
    static const AnsiString s = Sjis("素数ではありません");
    return s;
}

} // namespace

void TForm1::Button4Click(TObject*)
{
    if (!FileExists(LargeTableName()))
        Button3Click(this);

    const AnsiString input = Edit1->Text();
    if (input.empty()) {
        ShowMessage(Sjis("素因数分解する数字を入力して下さい。"));
        return;
    }

    static const AnsiString times = Sjis(" × ");
    Memo2->Lines->Clear();
    Memo1->Lines->LoadFromFile(LargeTableName());
    const int value = StrToInt(input);
    int n = value;
    AnsiString formula = input + " = ";

    const int count = Memo1->Lines->Count();
    std::optional<int> bound; // ⌊√n⌋, worked out again only when n has changed
    bool complete = false;
    for (int i = 0; i < count && !complete; ++i) {
        const int p = StrToInt(Memo1->Lines->Line(i));
        for (;;) {
            if (!bound)
                bound = Trunc(Sqrt(n));
            if (p > *bound) {
                complete = true;
                break;
            }
            if (IntMod(n, p) != 0)
                break;
            // Dividing by 1 would never end.
            if (p == 1)
                throw Exception(LargeTableBroken());
            Memo2->Lines->Add(IntToStr(p) + " ) " + IntToStr(n));
            n = IntDiv(n, p);
            bound.reset();
            formula += IntToStr(p) + times;
        }
    }
    // A table that ends before √n is reached has lost lines: a composite
    // would be reported as prime.
    if (!complete)
        throw Exception(LargeTableBroken());

    if (n == value) {
        // 0 and 1 have no prime factor, and are not primes either.
        Memo2->Lines->Add(formula + (n < 2 ? NotPrime() : Prime()));
    } else {
        Memo2->Lines->Add(IntToStr(n));
        Memo2->Lines->Add(formula + IntToStr(n));
    }
    Memo2->Lines->SaveToFile(input + ".txt");
}
