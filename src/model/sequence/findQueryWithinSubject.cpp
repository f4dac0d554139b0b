#include "findQueryWithinSubject.h"

#include <climits>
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

}  // namespace

void findQueryWithinSubjectDownRight(const RWCString& soQuery, const RWCString& soSubject,
                                     int nGap, int nMatch, int nMismatch, int& n0SubjectEnd,
                                     int& nScore) {
  const char* szQuery = soQuery.data();
  const char* szSubject = soSubject.data();
  const size_t nQueryLength = static_cast<size_t>(soQuery.length());
  const int nSubjectLength = soSubject.length();

  std::vector<scoreType> aRow(nQueryLength + 1);
  for (size_t i = 0; i <= nQueryLength; ++i)
    aRow[i] = -static_cast<scoreType>(nGap) * static_cast<scoreType>(i);

  scoreType llScore = aRow[nQueryLength];
  int nEndCount = 0;
  for (int j = 1; j <= nSubjectLength; ++j) {
    const char cSubject = szSubject[j - 1];
    scoreType llDiag = aRow[0];
    aRow[0] = 0;  // the subject may start anywhere
    for (size_t i = 1; i <= nQueryLength; ++i) {
      const scoreType llS = llDiag + (szQuery[i - 1] == cSubject ? nMatch : -nMismatch);
      llDiag = aRow[i];
      aRow[i] = llMax3(llS, aRow[i - 1] - nGap, aRow[i] - nGap);
    }
    if (aRow[nQueryLength] > llScore) {
      llScore = aRow[nQueryLength];
      nEndCount = j;
    }
  }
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
