// The two prime tables: the 168 primes up to 1,000 by a sieve, saved as
// 素数.txt, and from them the 9,592 primes up to 100,000 by trial division,
// saved as 素数.dll. Both are line-list text files of decimal lines.
#include "Dialogs.h"
#include "LineNumbers.h"
#include "Unit1.h"

#include <array>

namespace {

const AnsiString& SmallTableBroken()
{
    static const AnsiString s = Sjis("素数表 素数.txt が壊れています");
    return s;
}

} // namespace

// The small table: a sieve of Eratosthenes over 1 ... 1000.
void TForm1::Button1Click(TObject*)
{
    // Start from an empty work list: after a factorisation it still holds the
    // large table, and a rebuild must give the same file as a first build.
    Memo1->Lines->Clear();

    std::array<unsigned char, 1001> candidate; // index n for n = 1 ... 1000
    candidate.fill(1);
    candidate[1] = 0;
    for (int i = 2; i <= 1000; ++i) {
        if (candidate[i]) {
            for (int j = 2 * i; j <= 1000; j += i)
                candidate[j] = 0;
        }
    }
    for (int n = 1; n <= 1000; ++n) {
        if (candidate[n])
            Memo1->Lines->Add(IntToStr(n));
    }
    Memo1->Lines->SaveToFile(SmallTableName());
}

// The large table: every n from 1001 to 100000 divided by the small table's
// primes in order, until one divides it or the next exceeds √n.
void TForm1::Button3Click(TObject*)
{
    if (FileExists(LargeTableName())) {
        ShowMessage(Sjis("既に実行しました"));
    } else {
        if (!FileExists(SmallTableName()))
            Button1Click(this);
        Memo1->Lines->LoadFromFile(SmallTableName());
        Memo2->Lines->LoadFromFile(SmallTableName());
        LineNumbers divisor(*Memo1->Lines);
        for (int n = 1001; n <= 100000; ++n) {
            const int bound = Round(Sqrt(n));
            for (int i = 0;;) {
                // Every number is a multiple of 1: the table would hold no new prime.
                if (divisor[i] == 1)
                    throw Exception(SmallTableBroken());
                if (divisor.Divides(i, n))
                    break;
                ++i;
                if (divisor[i] > bound) {
                    Memo2->Lines->Add(IntToStr(n));
                    break;
                }
            }
        }
        Memo2->Lines->SaveToFile(LargeTableName());
    }
    Memo1->Lines->Clear();
    Memo2->Lines->Clear();
}
