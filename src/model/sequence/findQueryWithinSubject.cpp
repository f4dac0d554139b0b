#include "findQueryWithinSubject.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <vector>

#include "alignmentScores.h"
#include "getAlignment.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "findQueryWithinSubject";

typedef alignmentScore scoreType;

void checkThat(bool bCondition, const char* szCondition, int nLine) {
  if (!bCondition) throwFailedAssertion(szSource, nLine, szCondition);
}

int nScoreAsInt(scoreType llScore) { return nAlignmentScoreAsInt(llScore, szSource, __LINE__); }

// The backward pass over subject positions n0SubjectEnd down to
// n0LowestStart; returns the best score and sets the start.
scoreType llBestStart(const RWCString& soQuery, const RWCString& soSubject, int n0LowestStart,
                      int n0SubjectEnd, int nGap, int nMatch, int nMismatch,
                      int& n0SubjectStart) {
  const char* szQuery = soQuery.data();
  const char* szSubject = soSubject.data();
  const size_t nQueryLength = static_cast<size_t>(soQuery.length());
  std::vector<scoreType> aRow(nQueryLength + 1);
  for (size_t i = 0; i <= nQueryLength; ++i)
    aRow[i] = -static_cast<scoreType>(nGap) * static_cast<scoreType>(nQueryLength - i);

  scoreType llBestScore = aRow[0];
  n0SubjectStart = n0SubjectEnd + 1;
  for (int p = n0SubjectEnd; p >= n0LowestStart; --p) {
    const char cSubject = szSubject[p];
    scoreType llDiag = aRow[nQueryLength];
    aRow[nQueryLength] -= nGap;  // the end stays anchored at the subject end
    for (size_t i = nQueryLength; i-- > 0;) {
      const scoreType llS = llDiag + (szQuery[i] == cSubject ? nMatch : -nMismatch);
      llDiag = aRow[i];
      aRow[i] = llMax3(llS, aRow[i + 1] - nGap, aRow[i] - nGap);
    }
    if (aRow[0] > llBestScore) {
      llBestScore = aRow[0];
      n0SubjectStart = p;
    }
  }
  return llBestScore;
}

// The forward pass over the subject characters n0From..n0To (0-based), as
// if the subject began at n0From: an end whose score is greater than
// llScore (strictly, so the first of equal ends stays) replaces it, with
// nEndCount the 1-based number of its character.
void bestEndWithin(const char* szQuery, size_t nQueryLength, const char* szSubject, int n0From, int n0To,
                   int nGap, int nMatch, int nMismatch, std::vector<scoreType>& aRow, scoreType& llScore,
                   int& nEndCount) {
  aRow.resize(nQueryLength + 1);
  for (size_t i = 0; i <= nQueryLength; ++i)
    aRow[i] = -static_cast<scoreType>(nGap) * static_cast<scoreType>(i);
  scoreType* pRow = aRow.data();
  for (int j = n0From + 1; j <= n0To + 1; ++j) {
    const char cSubject = szSubject[j - 1];
    scoreType llDiag = pRow[0];
    pRow[0] = 0;  // the subject may start anywhere
    for (size_t i = 1; i <= nQueryLength; ++i) {
      const scoreType llS = llDiag + (szQuery[i - 1] == cSubject ? nMatch : -nMismatch);
      llDiag = pRow[i];
      pRow[i] = llMax3(llS, pRow[i - 1] - nGap, pRow[i] - nGap);
    }
    if (pRow[nQueryLength] > llScore) {
      llScore = pRow[nQueryLength];
      nEndCount = j;
    }
  }
}

// a, c, g, t as 0 to 3; any other byte -1
int nTwoBitBase(char c) {
  switch (c) {
    case 'a': return 0;
    case 'c': return 1;
    case 'g': return 2;
    case 't': return 3;
    default: return -1;
  }
}

}  // namespace

void findQueryWithinSubjectDownRight(const RWCString& soQuery, const RWCString& soSubject,
                                     int nGap, int nMatch, int nMismatch, int& n0SubjectEnd,
                                     int& nScore) {
  const size_t nQueryLength = static_cast<size_t>(soQuery.length());
  std::vector<scoreType> aRow;
  scoreType llScore = -static_cast<scoreType>(nGap) * static_cast<scoreType>(nQueryLength);
  int nEndCount = 0;
  bestEndWithin(soQuery.data(), nQueryLength, soSubject.data(), 0, soSubject.length() - 1, nGap, nMatch,
                nMismatch, aRow, llScore, nEndCount);
  n0SubjectEnd = nEndCount - 1;
  nScore = nScoreAsInt(llScore);
}

void findStartOfAlignment(const RWCString& soQuery, const RWCString& soSubject,
                          int n0LowestStart, int n0SubjectEnd, int nGap, int nMatch,
                          int nMismatch, int& n0SubjectStart, int& nScore) {
  // the end must be a subject position (or -1, before the first one)
  checkThat(n0SubjectEnd >= -1 && n0SubjectEnd < soSubject.length(),
            "n0SubjectEnd >= -1 && n0SubjectEnd < soSubject.length()", __LINE__);
  if (n0LowestStart < 0) n0LowestStart = 0;
  nScore = nScoreAsInt(llBestStart(soQuery, soSubject, n0LowestStart, n0SubjectEnd, nGap, nMatch,
                                   nMismatch, n0SubjectStart));
}

namespace {

// Steps after the end of a match that reaches the minimum was found: its
// start, and the checks of the passes against each other.
void findStartOfFoundMatch(const RWCString& soQuery, const RWCString& soSubject, int nGap, int nMatch,
                           int nMismatch, int nSlop, int n0SubjectEnd, int nScore, int& n0SubjectStart) {
  const long long llLowestStart =
      static_cast<long long>(n0SubjectEnd) - soQuery.length() - nSlop + 1;
  int n0LowestStart = llLowestStart < 0 ? 0 : static_cast<int>(llLowestStart);

  int n0Start = 0;
  int nBestScore2 = 0;
  findStartOfAlignment(soQuery, soSubject, n0LowestStart, n0SubjectEnd, nGap, nMatch, nMismatch,
                       n0Start, nBestScore2);
  if (nBestScore2 != nScore && n0LowestStart > 0) {
    // The best match inserts more subject characters against the query than
    // the slop allows for: look for its start all the way back instead of
    // failing on good input.
    n0LowestStart = 0;
    findStartOfAlignment(soQuery, soSubject, n0LowestStart, n0SubjectEnd, nGap, nMatch,
                         nMismatch, n0Start, nBestScore2);
  }
  checkThat(nScore == nBestScore2, "nScore == nBestScore2", __LINE__);

  n0SubjectStart = n0Start;
  const RWCString soSubjectStretch(soSubject.data() + n0Start,
                                 static_cast<size_t>(n0SubjectEnd - n0Start + 1));
  RWCString soAlignmentTop;
  RWCString soAlignmentBottom;
  int nScore3 = 0;
  getAlignment(soQuery.data(), soSubjectStretch.data(), nGap, nMatch, nMismatch, soAlignmentTop,
               soAlignmentBottom, nScore3);
  checkThat(nScore == nScore3, "nScore == nScore3", __LINE__);
  checkThat(soAlignmentTop.length() == soAlignmentBottom.length(),
            "soAlignmentTop.length() == soAlignmentBottom.length()", __LINE__);
}

}  // namespace

void findQueryWithinSubject(const RWCString& soQuery, const RWCString& soSubject, int nGap,
                            int nMatch, int nMismatch, int nMinScore, int nSlop,
                            bool& bFound, int& n0SubjectStart, int& n0SubjectEnd, int& nScore) {
  findQueryWithinSubjectDownRight(soQuery, soSubject, nGap, nMatch, nMismatch, n0SubjectEnd,
                                  nScore);
  if (nScore < nMinScore) {
    bFound = false;
    return;
  }
  bFound = true;
  findStartOfFoundMatch(soQuery, soSubject, nGap, nMatch, nMismatch, nSlop, n0SubjectEnd, nScore,
                        n0SubjectStart);
}

queryWithinSubjectFinder::queryWithinSubjectFinder(const RWCString& soQuery, int nGap, int nMatch,
                                                   int nMismatch, int nMinScore, int nSlop)
    : soQuery_(soQuery), nGap_(nGap), nMatch_(nMatch), nMismatch_(nMismatch), nMinScore_(nMinScore),
      nSlop_(nSlop) {
  const long long llLength = soQuery.length();
  if (llLength == 0 || nMatch <= 0 || nGap <= 0 || static_cast<long long>(nMatch) + nMismatch <= 0) return;
  // every difference from the query costs at least this below a perfect
  // score: a mismatch match + mismatch, a query character against a gap
  // match + gap, a subject character against a gap gap
  const long long llLeast =
      std::min({static_cast<long long>(nMatch) + nMismatch, static_cast<long long>(nMatch) + nGap,
                static_cast<long long>(nGap)});
  const long long llShortfall = llLength * nMatch - nMinScore;
  // the query wholly against gaps must stay below the minimum: it needs no
  // subject character at all
  if (static_cast<long long>(nMinScore) <= -static_cast<long long>(nGap) * llLength) return;
  if (llShortfall < 0) {
    // no match can reach the minimum
    bPieces_ = true;
    return;
  }
  const long long llPieces = llShortfall / llLeast + 1;
  // pieces of fewer than 4 characters are met everywhere: the whole subject
  // is searched as fast
  if (llPieces * 4 > llLength) return;
  const int nPieces = static_cast<int>(llPieces);
  const int nLength = static_cast<int>(llLength);
  for (int k = 0; k < nPieces; ++k) {
    const int nFrom = static_cast<int>(static_cast<long long>(k) * nLength / nPieces);
    const int nTo = static_cast<int>(static_cast<long long>(k + 1) * nLength / nPieces);
    aPieces_.push_back({nFrom, nTo - nFrom});
  }
  nMostInsertions_ = static_cast<int>(llShortfall / nGap);
  nMostDifferences_ = static_cast<int>(llPieces - 1);
  bPieces_ = true;

  int nShortest = nLength;
  for (const std::pair<int, int>& piece : aPieces_) nShortest = std::min(nShortest, piece.second);
  nSeedLength_ = std::min(nShortest, 8);
  for (size_t k = 0; k < aPieces_.size() && nSeedLength_ > 0; ++k) {
    unsigned uCode = 0;
    for (int n = 0; n < nSeedLength_; ++n) {
      const int nBase = nTwoBitBase(soQuery[aPieces_[k].first + n]);
      if (nBase < 0) {
        nSeedLength_ = 0;
        break;
      }
      uCode = (uCode << 2) | static_cast<unsigned>(nBase);
    }
    aSeeds_.push_back({uCode, static_cast<int>(k)});
  }
  if (nSeedLength_ > 0) {
    std::sort(aSeeds_.begin(), aSeeds_.end());
    aSeedBits_.assign(((size_t(1) << (2 * nSeedLength_)) + 63) / 64, 0);
    for (const std::pair<unsigned, int>& seed : aSeeds_) aSeedBits_[seed.first / 64] |= 1ULL << (seed.first % 64);
  } else {
    aSeeds_.clear();
  }
  if (nLength <= 64) {
    aPositionsOfByte_.assign(256, 0);
    for (int n = 0; n < nLength; ++n) aPositionsOfByte_[static_cast<unsigned char>(soQuery[n])] |= 1ULL << n;
  }
}

void queryWithinSubjectFinder::addWindow(long long llPieceAt, int nPieceOffset, long long llSubjectLength) {
  const long long llFirst = std::max(0LL, llPieceAt - nPieceOffset - nMostInsertions_);
  const long long llLast =
      std::min(llSubjectLength - 1, llPieceAt - nPieceOffset + soQuery_.length() - 1 + nMostInsertions_);
  aWindows_.push_back({static_cast<int>(llFirst), static_cast<int>(llLast)});
}

bool queryWithinSubjectFinder::bFewDifferencesWithin(int n0From, int n0To, const char* szSubject) const {
  // the least number of substitutions, insertions and deletions with which
  // the whole query fits a part of the stretch ending at each of its
  // characters (bit-parallel, a column of the table in two words)
  const int nLength = soQuery_.length();
  const unsigned long long ullLast = 1ULL << (nLength - 1);
  unsigned long long ullPlus = ~0ULL, ullMinus = 0;
  int nDifferences = nLength;
  for (int j = n0From; j <= n0To; ++j) {
    const unsigned long long ullEqual = aPositionsOfByte_[static_cast<unsigned char>(szSubject[j])];
    const unsigned long long ullX = ullEqual | ullMinus;
    const unsigned long long ullDiagonal = (((ullEqual & ullPlus) + ullPlus) ^ ullPlus) | ullEqual;
    unsigned long long ullHorizontalPlus = ullMinus | ~(ullDiagonal | ullPlus);
    unsigned long long ullHorizontalMinus = ullPlus & ullDiagonal;
    if (ullHorizontalPlus & ullLast)
      ++nDifferences;
    else if (ullHorizontalMinus & ullLast)
      --nDifferences;
    if (nDifferences <= nMostDifferences_) return true;
    ullHorizontalPlus <<= 1;
    ullHorizontalMinus <<= 1;
    ullPlus = ullHorizontalMinus | ~(ullX | ullHorizontalPlus);
    ullMinus = ullHorizontalPlus & ullX;
  }
  return false;
}

void queryWithinSubjectFinder::find(const RWCString& soSubject, bool& bFound, int& n0SubjectStart,
                                    int& n0SubjectEnd, int& nScore) {
  if (!bPieces_) {
    findQueryWithinSubject(soQuery_, soSubject, nGap_, nMatch_, nMismatch_, nMinScore_, nSlop_, bFound,
                           n0SubjectStart, n0SubjectEnd, nScore);
    return;
  }
  bFound = false;
  if (aPieces_.empty()) return;
  // the stretches of the subject where a match that reaches the minimum can
  // lie, around every place of every piece
  const char* szSubject = soSubject.data();
  const char* szQuery = soQuery_.data();
  const long long llSubjectLength = soSubject.length();
  const long long llQueryLength = soQuery_.length();
  aWindows_.clear();
  if (nSeedLength_ > 0) {
    // every word of the subject that begins a piece
    const unsigned uMask = (1U << (2 * nSeedLength_)) - 1;
    unsigned uCode = 0;
    int nValid = 0;
    for (long long j = 0; j < llSubjectLength; ++j) {
      const int nBase = nTwoBitBase(szSubject[j]);
      if (nBase < 0) {
        nValid = 0;
        continue;
      }
      uCode = ((uCode << 2) | static_cast<unsigned>(nBase)) & uMask;
      if (++nValid < nSeedLength_ || !(aSeedBits_[uCode / 64] >> (uCode % 64) & 1)) continue;
      const long long llAt = j - nSeedLength_ + 1;
      for (auto it = std::lower_bound(aSeeds_.begin(), aSeeds_.end(), std::make_pair(uCode, -1));
           it != aSeeds_.end() && it->first == uCode; ++it) {
        const std::pair<int, int>& piece = aPieces_[static_cast<size_t>(it->second)];
        if (llAt + piece.second <= llSubjectLength &&
            memcmp(szSubject + llAt, szQuery + piece.first, static_cast<size_t>(piece.second)) == 0)
          addWindow(llAt, piece.first, llSubjectLength);
      }
    }
  } else {
    for (const std::pair<int, int>& piece : aPieces_) {
      const char* pFrom = szSubject;
      const char* pEnd = szSubject + llSubjectLength;
      while (pEnd - pFrom >= piece.second) {
        const void* pHit = memmem(pFrom, static_cast<size_t>(pEnd - pFrom), szQuery + piece.first,
                                  static_cast<size_t>(piece.second));
        if (!pHit) break;
        addWindow(static_cast<const char*>(pHit) - szSubject, piece.first, llSubjectLength);
        pFrom = static_cast<const char*>(pHit) + 1;
      }
    }
  }
  if (aWindows_.empty()) return;
  std::sort(aWindows_.begin(), aWindows_.end());
  // each stretch, joined with those it overlaps, scored on its own; an end
  // outside every stretch scores below the minimum, one inside scores as in
  // the whole subject when it reaches the minimum
  scoreType llScore = std::numeric_limits<scoreType>::min();
  int nEndCount = 0;
  size_t n = 0;
  while (n < aWindows_.size()) {
    const int nFirst = aWindows_[n].first;
    int nLast = aWindows_[n].second;
    for (++n; n < aWindows_.size() && aWindows_[n].first <= nLast + 1; ++n)
      nLast = std::max(nLast, aWindows_[n].second);
    if (!aPositionsOfByte_.empty() && !bFewDifferencesWithin(nFirst, nLast, szSubject)) continue;
    bestEndWithin(szQuery, static_cast<size_t>(llQueryLength), szSubject, nFirst, nLast, nGap_, nMatch_,
                  nMismatch_, aRow_, llScore, nEndCount);
  }
  if (llScore < nMinScore_) return;
  bFound = true;
  n0SubjectEnd = nEndCount - 1;
  nScore = nScoreAsInt(llScore);
  findStartOfFoundMatch(soQuery_, soSubject, nGap_, nMatch_, nMismatch_, nSlop_, n0SubjectEnd, nScore,
                        n0SubjectStart);
}
