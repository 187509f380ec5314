// The two prime tables: the 168 primes up to 1,000 by a sieve, saved as
// 素数.txt, and from them the 9,592 primes up to 100,000 by trial division,
// saved as 素数.dll. Both are line-list text files of decimal lines.
#include "PrimeTables.h"

#include "Dialogs.h"
#include "Folder.h"
#include "Unit1.h"

#include <QScopeGuard>

#include <array>
#include <cerrno>
#include <vector>

// The small table: a sieve of Eratosthenes over 1 ... 1000.
void TForm1::Button1Click(TObject*)
{
    // Start from an empty work list: after a factorisation it still holds the
    // large table, and a rebuild must give the same file as a first build.
    Memo1->Lines->Clear();

    std::array<unsigned char, SmallTableLimit + 1> candidate; // index n for n = 1 ... 1000
    candidate.fill(1);
    candidate[1] = 0;
    for (int i = 2; i <= SmallTableLimit; ++i) {
        if (candidate[i]) {
            for (int j = 2 * i; j <= SmallTableLimit; j += i)
                candidate[j] = 0;
        }
    }
    for (int n = 1; n <= SmallTableLimit; ++n) {
        if (candidate[n])
            Memo1->Lines->Add(IntToStr(n));
    }
    Memo1->Lines->SaveToFile(SmallTableFile);
}

// The large table, unless it is there already.
void TForm1::Button3Click(TObject*)
{
    if (FileExists(LargeTableFile)) {
        ShowMessage(Sjis("既に実行しました"));
        Memo1->Lines->Clear();
        Memo2->Lines->Clear();
    } else {
        TellRebuilt(BuildLargeTable());
    }
}

// The large table: every n from 1001 to 100000 divided by the small table's
// primes in order, until one divides it or the next exceeds the bound, √n
// rounded to the nearest integer (⌊√n⌋ or one more: a composite n has a
// prime factor of at most ⌊√n⌋). The bound stays at most 316, so the walk
// never goes past 317, line 65 of the small table.
RebuiltTables TForm1::BuildLargeTable()
{
    // Saved or failed on the way, the build leaves both lists empty: nothing
    // of a table that was not saved stays in the window.
    const auto emptyLists = qScopeGuard([this] {
        Memo1->Lines->Clear();
        Memo2->Lines->Clear();
    });
    // Missing, it is simply built; anything else at its name is a damaged
    // table, told of below.
    if (!NameTaken(SmallTableFile))
        Button1Click(this);
    // Only the real small table is walked: a damaged or crafted one could
    // only give a wrong large table, or make the walk take minutes.
    const RebuiltTables rebuilt = LoadOrRebuild(*Memo1->Lines, SmallTableFile, RealSmallTable(), [this] {
        Button1Click(this);
        return RebuiltTables{};
    });
    Memo2->Lines->Assign(*Memo1->Lines);

    // The work list holds exactly the real small table: its numbers are
    // those primes.
    const std::vector<int>& divisors = RealSmallTable().primes;
    for (int n = SmallTableLimit + 1; n <= LargeTableLimit; ++n) {
        const int bound = Round(Sqrt(n));
        for (std::size_t i = 0; i + 1 < divisors.size(); ++i) {
            if (IntMod(n, divisors[i]) == 0)
                break;
            if (divisors[i + 1] > bound) {
                Memo2->Lines->Add(IntToStr(n));
                break;
            }
        }
    }
    Memo2->Lines->SaveToFile(LargeTableFile);
    return rebuilt;
}

namespace {

// The primes up to limit by a sieve, as a table.
RealTable sievedTable(int limit)
{
    std::vector<bool> composite(size_t(limit) + 1);
    RealTable table;
    for (int n = 2; n <= limit; ++n) {
        if (composite[size_t(n)])
            continue;
        table.primes.push_back(n);
        table.lines.Add(IntToStr(n));
        for (int m = 2 * n; m <= limit; m += n)
            composite[size_t(m)] = true;
    }
    table.text = table.lines.Text();
    return table;
}

} // namespace

const RealTable& RealSmallTable()
{
    static const RealTable real = sievedTable(SmallTableLimit);
    return real;
}

const RealTable& RealLargeTable()
{
    static const RealTable real = sievedTable(LargeTableLimit);
    return real;
}

bool LoadPrimeTable(TStrings& lines, const AnsiString& fileName, const RealTable& real)
{
    // With CR LF breaks a file is as long as its text; other breaks only make
    // it shorter. So a longer file is not the table, and is not read; nor is
    // anything but a file (a link to nothing, a directory).
    AnsiString bytes;
    if (!FileExists(fileName) || !ReadFileBytes(fileName, qint64(real.text.size()), bytes))
        return false;
    // As this program writes it, byte for byte; or with other line breaks.
    if (bytes != real.text) {
        TStrings loaded;
        loaded.SetText(bytes);
        if (loaded.Text() != real.text)
            return false;
    }
    lines.Assign(real.lines);
    return true;
}

RebuiltTables LoadOrRebuild(TStrings& lines, const AnsiString& fileName, const RealTable& real,
                             const std::function<RebuiltTables()>& build)
{
    if (LoadPrimeTable(lines, fileName, real))
        return {};
    // The one place that handles an error: a table that cannot be made again
    // is reported as the damaged table it is, with what the user can do,
    // worded as for a report. A save that replaced the table but could not
    // confirm it says so in its own words.
    RebuiltTables rebuilt;
    const auto cannotRebuild = [&fileName](const EStreamError& e) {
        if (e.OsError() == 0)
            throw;
        const QString problem = e.OsError() == EISDIR ? QStringLiteral("素数表 %s を作れません")
                                                      : QStringLiteral("素数表 %s が壊れていますが、作り直せません");
        throw Exception(Format(problem, fileName) + WhyNotWritten(fileName, e.OsError()));
    };
    try {
        rebuilt = build();
    } catch (const EFCreateError& e) {
        cannotRebuild(e);
    } catch (const EWriteError& e) {
        cannotRebuild(e);
    }
    rebuilt.push_back(fileName);
    // Another program may have changed it again meanwhile.
    if (!LoadPrimeTable(lines, fileName, real))
        throw Exception(Format(QStringLiteral("素数表 %s が壊れています"), fileName));
    return rebuilt;
}

void TellRebuilt(const RebuiltTables& rebuilt)
{
    if (rebuilt.empty())
        return;
    AnsiString names = rebuilt.front();
    for (std::size_t i = 1; i < rebuilt.size(); ++i)
        names += Sjis(" と ") + rebuilt[i];
    ShowMessage(Sjis("素数表 ") + names + Sjis(" が壊れていたため、作り直しました"));
}
