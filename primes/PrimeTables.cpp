// The two prime tables: the 168 primes up to 1,000 by a sieve, saved as
// 素数.txt, and from them the 9,592 primes up to 100,000 by trial division,
// saved as 素数.dll. Both are line-list text files of decimal lines.
#include "PrimeTables.h"

#include "Dialogs.h"
#include "Unit1.h"

#include <array>
#include <vector>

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
    Memo1->Lines->SaveToFile(Sjis("素数.txt"));
}

// The large table: every n from 1001 to 100000 divided by the small table's
// primes in order, until one divides it or the next exceeds √n.
//
// The bound is √n rounded to the nearest integer: ⌊√n⌋ or ⌊√n⌋ + 1. Either
// is enough, since a composite n has a prime factor of at most ⌊√n⌋, and a
// prime above ⌊√n⌋ cannot divide n without a smaller one dividing it first.
// The rounding is exact: n − (k + ½)² = n − k² − k − ¼ is at least ¼ away
// from 0, so √n is at least ¼ / (2·317) from any k + ½ for n ≤ 100000, far
// more than the error of a double's square root. The bound stays ≤ 316, so
// the walk never reads past line 65 (317) of a whole small table.
void TForm1::Button3Click(TObject*)
{
    if (FileExists(Sjis("素数.dll"))) {
        ShowMessage(Sjis("既に実行しました"));
    } else {
        if (!FileExists(Sjis("素数.txt")))
            Button1Click(this);
        Memo1->Lines->LoadFromFile(Sjis("素数.txt"));
        Memo2->Lines->LoadFromFile(Sjis("素数.txt"));

        // Each divisor line is converted once, when the walk first reaches it,
        // so a line that is not a number fails just where the walk meets it.
        std::vector<int> divisors;
        const auto divisor = [&](int i) {
            while (int(divisors.size()) <= i)
                divisors.push_back(StrToInt(Memo1->Lines->Strings(int(divisors.size()))));
            return divisors[size_t(i)];
        };
        for (int n = 1001; n <= 100000; ++n) {
            const int bound = Round(Sqrt(n));
            for (int i = 0;; ++i) {
                if (IntMod(n, divisor(i)) == 0)
                    break;
                if (divisor(i + 1) > bound) {
                    Memo2->Lines->Add(IntToStr(n));
                    break;
                }
            }
        }
        // A small table that lost a prime, or holds a line it should not,
        // gives a large table with composites in it or primes missing.
        if (!IsLargePrimeTable(*Memo2->Lines))
            throw Exception(Sjis("素数表 素数.txt が壊れています"));
        Memo2->Lines->SaveToFile(Sjis("素数.dll"));
    }
    Memo1->Lines->Clear();
    Memo2->Lines->Clear();
}

bool IsLargePrimeTable(const TStrings& lines)
{
    // Made once, by a sieve of its own, independently of the two builders.
    static const AnsiString real = [] {
        std::vector<bool> composite(100001);
        AnsiString text;
        for (int n = 2; n <= 100000; ++n) {
            if (composite[size_t(n)])
                continue;
            text += IntToStr(n) + "\r\n";
            for (int m = 2 * n; m <= 100000; m += n)
                composite[size_t(m)] = true;
        }
        return text;
    }();
    return lines.Text() == real;
}
