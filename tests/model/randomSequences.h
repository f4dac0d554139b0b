#ifndef RANDOMSEQUENCES_H
#define RANDOMSEQUENCES_H

// Random and mutated base sequences for the alignment tests.

#include <random>
#include <string>

inline std::string sRandomBases(std::mt19937& rng, size_t nLength, const char* szAlphabet = "ACGT") {
  const size_t nLetters = std::char_traits<char>::length(szAlphabet);
  std::string s;
  for (size_t n = 0; n < nLength; ++n) s += szAlphabet[rng() % nLetters];
  return s;
}

// A copy with about one change in nEvery bases: substitutions, and with
// bIndels also insertions and deletions. Never empty.
inline std::string sMutated(std::mt19937& rng, const std::string& s, int nEvery, bool bIndels = true) {
  std::string o;
  for (char c : s) {
    const unsigned r = rng() % (3 * nEvery);
    if (bIndels && r == 0) continue;                  // deletion
    if (bIndels && r == 1) o += "ACGT"[rng() % 4];    // insertion
    o += r == 2 ? "ACGT"[(std::string("ACGT").find(c) + 1 + rng() % 3) % 4] : c;  // substitution
  }
  return o.empty() ? std::string("A") : o;
}

#endif
