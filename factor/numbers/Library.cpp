#include "Library.h"

#include <algorithm>
#include <limits>
#include <string>

// PARI's headers define short macros of their own: included last.
#include <pari/pari.h>

namespace {

bool started = false;

// The small primes the library keeps at hand, as gp does: with fewer, its
// first factorisation computes them itself, and takes milliseconds more.
constexpr ulong kPrimeLimit = 1ul << 20;

void startOnce(std::size_t stack, std::size_t maxStack)
{
    if (started)
        return;
    started = true;
    // No signal handlers (the window's, or a killed worker's, stay as they
    // are), no global error exit (every call catches its errors), and GMP's
    // memory functions left as they are: the program uses GMP itself.
    pari_init_opts(stack, kPrimeLimit, INIT_DFTm | INIT_noINTGMPm);
    paristack_setsize(stack, maxStack);
}

} // namespace

void StartLibrary(std::size_t stack, std::size_t maxStack)
{
    startOnce(stack, maxStack);
}

std::vector<Integer> LibraryFactor(const Integer& n)
{
    // Below 2^64 the library needs a few kilobytes.
    startOnce(std::size_t(1) << 20, std::size_t(1) << 24);
    std::vector<Integer> primes;
    std::string failure;
    bool outOfMemory = false;
    bool unproven = false;
    const pari_sp top = avma;
    pari_CATCH(CATCH_ALL)
    {
        const GEN error = pari_err_last();
        const long kind = err_get_num(error);
        outOfMemory = kind == e_STACK || kind == e_MEM;
        char* said = pari_err2str(error);
        failure = said;
        pari_free(said);
    }
    pari_TRY
    {
        const GEN factors = factorint(strtoi(n.get_str(10).c_str()), 0);
        const GEN bases = gel(factors, 1);
        const GEN exponents = gel(factors, 2);
        for (long i = 1; i < lg(bases) && !unproven; ++i) {
            const GEN p = gel(bases, i);
            // factorint's factors are pseudoprimes; the report calls each
            // 素数 only once it is proven.
            if (!isprime(p)) {
                unproven = true;
                break;
            }
            const Integer prime(itostr(p), 10);
            for (long e = itos(gel(exponents, i)); e > 0; --e)
                primes.push_back(prime);
        }
    }
    pari_ENDCATCH;
    set_avma(top);
    if (outOfMemory)
        throw EOutOfMemory(QStringLiteral("因数分解のためのメモリが足りません"));
    if (!failure.empty())
        throw EFactorError(QStringLiteral("因数分解ライブラリ (PARI) がエラーを返しました: ")
                           + QString::fromStdString(failure));
    if (unproven)
        throw EFactorError(QStringLiteral("因数分解ライブラリ (PARI) の因数を素数と証明できませんでした"));
    std::sort(primes.begin(), primes.end());
    return primes;
}

std::vector<Integer> PrimeFactors(const Integer& value, const std::vector<int>& table, std::size_t restBits,
                                  Integer& rest)
{
    TableDivision division = DivideByTable(value, table);
    std::vector<Integer> primes = std::move(division.primes);
    rest = 1;
    if (division.restIsPrime) {
        primes.push_back(division.rest);
    } else if (division.NeedsLibrary() && mpz_sizeinbase(division.rest.get_mpz_t(), 2) > restBits) {
        rest = division.rest;
    } else if (division.NeedsLibrary()) {
        const std::vector<Integer> more = LibraryFactor(division.rest);
        primes.insert(primes.end(), more.begin(), more.end());
    }
    return primes;
}

std::vector<Integer> PrimeFactors(const Integer& value, const std::vector<int>& table)
{
    Integer rest;
    return PrimeFactors(value, table, std::numeric_limits<std::size_t>::max(), rest);
}
