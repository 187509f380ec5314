#include "Ladder.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// ⌊√n⌋, exactly, for any 64-bit n.
std::uint64_t squareRoot(std::uint64_t n)
{
    auto root = std::uint64_t(std::sqrt(double(n)));
    while (root > 0 && (root > 0xFFFFFFFFu || root * root > n))
        --root;
    while (root < 0xFFFFFFFFu && (root + 1) * (root + 1) <= n)
        ++root;
    return root;
}

bool fitsIn64Bits(const Integer& n)
{
    return mpz_sizeinbase(n.get_mpz_t(), 2) <= 64;
}

std::uint64_t to64Bits(const Integer& n)
{
    std::uint64_t value = 0;
    mpz_export(&value, nullptr, -1, sizeof value, 0, 0, n.get_mpz_t());
    return value;
}

Integer from64Bits(std::uint64_t n)
{
    Integer value;
    mpz_import(value.get_mpz_t(), 1, -1, sizeof n, 0, 0, &n);
    return value;
}

} // namespace

TableDivision DivideByTable(const Integer& value, const std::vector<int>& primes)
{
    TableDivision division;
    if (value < 2) {
        division.rest = value;
        return division;
    }
    std::size_t i = 0;
    Integer n = value;
    // Past 64 bits no table prime reaches √n (the last one's square is
    // below 2³⁴): every prime is tried until what is left fits in 64 bits.
    while (!fitsIn64Bits(n) && i < primes.size()) {
        const auto p = static_cast<unsigned long>(primes[i]);
        if (mpz_divisible_ui_p(n.get_mpz_t(), p)) {
            division.primes.emplace_back(p);
            mpz_divexact_ui(n.get_mpz_t(), n.get_mpz_t(), p);
        } else {
            ++i;
        }
    }
    if (!fitsIn64Bits(n)) {
        division.rest = n;
        return division;
    }
    // While the walk goes on, no prime below p divides m, and bound = ⌊√m⌋,
    // recomputed whenever m changes. Once p > bound, m has no prime factor
    // up to √m: it is prime. A walk that runs out of primes leaves a number
    // with no factor in the table, for the library.
    std::uint64_t m = to64Bits(n);
    std::uint64_t bound = squareRoot(m);
    for (; i < primes.size();) {
        const auto p = std::uint64_t(primes[i]);
        if (p > bound) {
            division.rest = from64Bits(m);
            division.restIsPrime = true;
            return division;
        }
        if (m % p != 0) {
            ++i;
            continue;
        }
        division.primes.emplace_back(from64Bits(p));
        m /= p;
        bound = squareRoot(m);
    }
    division.rest = from64Bits(m);
    return division;
}

void AddDivisions(TStrings& report, Integer value, const std::vector<Integer>& primes)
{
    for (const Integer& p : primes) {
        report.Add(ToDecimal(p) + " ) " + ToDecimal(value));
        value /= p;
    }
}

void AddLadder(TStrings& report, const AnsiString& input, const std::vector<Integer>& primes)
{
    AnsiString formula = input + " = ";
    if (primes.size() < 2) {
        // 0 and 1 have no prime factor, and are not primes either.
        report.Add(formula + (primes.empty() ? Sjis("素数ではありません") : Sjis("素数")));
        return;
    }
    static const AnsiString times = Sjis(" × ");
    Integer value = 1;
    for (const Integer& p : primes)
        value *= p;
    const std::vector<Integer> divided(primes.begin(), primes.end() - 1);
    AddDivisions(report, value, divided);
    for (const Integer& p : divided)
        formula += ToDecimal(p) + times;
    const AnsiString foot = ToDecimal(primes.back());
    report.Add(foot);
    report.Add(formula + foot);
}
