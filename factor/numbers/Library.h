// The number-theory library: what is left past the prime table is
// factorised and each factor proven prime by PARI (factorint: rho, ECM and
// the quadratic sieve, each where it is fastest; isprime: a proof, APR-CL
// past 2^64).
#pragma once

#include "Ladder.h"
#include "Number.h"

#include <cstddef>
#include <vector>

// Starts the library in this process, with a stack of stack bytes that may
// grow to maxStack. Called at most once, before LibraryFactor; without it,
// the first LibraryFactor starts it with a small stack (enough below 2^64).
void StartLibrary(std::size_t stack, std::size_t maxStack);

// The prime factors of n (n ≥ 2), ascending, each as often as it divides,
// each proven prime. Raises EOutOfMemory when the library's stack is
// exhausted, EFactorError for any other failure of the library, and
// EFactorError when a factor cannot be proven prime.
std::vector<Integer> LibraryFactor(const Integer& n);

// The prime factors of value found in this process, as a press finds
// them: the table's primes divided out first, then the library asked for
// what is left, when that has at most restBits bits. A larger rest is left
// for the caller (the window's worker) in rest; else rest is 1.
std::vector<Integer> PrimeFactors(const Integer& value, const std::vector<int>& table, std::size_t restBits,
                                  Integer& rest);
// The whole factorisation of value in this process (tests, benchmarks).
std::vector<Integer> PrimeFactors(const Integer& value, const std::vector<int>& table);
