/*
 * Searches the open assembly for a query and its reverse complement, either in each contig's
 * unpadded consensus or in each read's unpadded bases followed by the reads of a singlets FASTA
 * file. doSearch picks the path, and every path ends in a one-strand search. That search hands
 * each hit to the caller's sink at once, as a newly allocated gotoItem. Exact searches step past
 * each hit, so hits on one strand never overlap. Approximate searches take hit ends from
 * myAgrepAndFilter and work back to a start with an alignment. Read hits are turned into padded
 * and unpadded consensus positions through the read's alignment.
 */
#include "stringSearch.h"
#include "fopenForReading.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "assembly.h"
#include "bReadLongLine.h"
#include "contig.h"
#include "findQueryWithinSubject.h"
#include "getAlignment.h"
#include "gotoList.h"
#include "myAgrep.h"
#include "popupMessages.h"
#include "rwcregexp.h"
#include "sequenceUtilities.h"
#include "soFormat.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "vek_exception.h"

namespace {

const char* szStrandWord(bool bComplemented) { return bComplemented ? "(complemented)" : "(uncomplemented)"; }

Assembly* pOpenAssembly() { return Assembly::pGetCurrentAssembly(); }

// The padded and unpadded consensus positions of a read's unpadded bases.
void readHitPositions(LocatedFragment* pLocFrag, int nReadStart, int nReadEnd, int& nPaddedStart, int& nPaddedEnd,
                      int& nUnpaddedStart, int& nUnpaddedEnd) {
  // Read positions are 1-based, hence the -1. With an align start of 100 and a read base whose
  // padded index is 7, the hit begins at padded consensus position 106. The unpadded positions are
  // then taken from those padded positions by the read's contig.
  nPaddedStart = pLocFrag->nGetAlignStart() + pLocFrag->nPaddedIndex(nReadStart) - 1;
  nPaddedEnd = pLocFrag->nGetAlignStart() + pLocFrag->nPaddedIndex(nReadEnd) - 1;
  nUnpaddedStart = pLocFrag->pContig_->nUnpaddedIndex(nPaddedStart);
  nUnpaddedEnd = pLocFrag->pContig_->nUnpaddedIndex(nPaddedEnd);
}

// The alignment of a hit with the query on standard output, and the
// description "<strand word>  <per cent>% mismatch".
RWCString soDescribeApproximateHit(const char* szText, int nStart, int nEnd, const RWCString& soQuery,
                                   const RWCString& soStrandWord, const RWCString& soReadName, bool bRead) {
  // nStart and nEnd are 1-based and inclusive, so a hit from 3 to 7 copies the five characters
  // starting at offset 2.
  const RWCString soPart(szText + nStart - 1, static_cast<size_t>(nEnd - nStart + 1));
  RWCString soTop, soBottom;
  int nScore = 0;
  // It uses the same three scoring arguments that nFindStartOfAlignment passes to
  // findStartOfAlignment.
  getAlignment(soQuery.data(), soPart.data(), 2, 2, 2, soTop, soBottom, nScore);
  if (bRead)
    printf("see the pretty alignment (query/read) for read %s from %d to %d:\n%s\n%s\n\n", soReadName.data(),
           nStart, nEnd, soTop.data(), soBottom.data());
  else
    printf("see the pretty alignment (query/consensus) from %d to %d:\n%s\n%s\n\n", nStart, nEnd, soTop.data(),
           soBottom.data());
  // Mismatches are the columns where the two aligned rows differ, counted over the shorter row.
  // They are divided by the query length, not the alignment length: 3 differing columns with a
  // 20-base query give "15% mismatch".
  const int nColumns = std::min(soTop.length(), soBottom.length());
  int nMismatches = 0;
  for (int n = 0; n < nColumns; ++n)
    if (soTop[static_cast<size_t>(n)] != soBottom[static_cast<size_t>(n)]) ++nMismatches;
  const int nPerCent = soQuery.length() > 0 ? nMismatches * 100 / soQuery.length() : 0;
  return soStrandWord + "  " + RWCString(static_cast<long>(nPerCent)) + "% mismatch";
}

void displayContigMatch(const RWCString& soQuery, const char* szConsensus, int nStart, int nEnd,
                        const searchHitSink& sink, Contig* pContig, bool bComplemented) {
  const RWCString soDescription = soDescribeApproximateHit(
      szConsensus, nStart, nEnd, soQuery, bComplemented ? "(complemented) " : "(uncomplemented)", "", false);
  // The hit's positions are unpadded consensus positions, the padded pair comes from the contig,
  // and no read is attached.
  sink(new gotoItem(pContig, nullptr, pContig->nPaddedIndex(nStart), pContig->nPaddedIndex(nEnd), nStart, nEnd,
                    soDescription, true, nullptr));
}

void displayReadMatch(LocatedFragment* pLocFrag, const RWCString& soQuery, const char* szBases, int nStart, int nEnd,
                      const searchHitSink& sink, const RWCString& soReadName, bool bComplemented) {
  const RWCString soDescription =
      soDescribeApproximateHit(szBases, nStart, nEnd, soQuery, szStrandWord(bComplemented), soReadName, true);
  // A singlet has no contig, so its read positions stand for both the padded and the unpadded
  // pair, and the read name goes into the description.
  if (!pLocFrag) {
    sink(new gotoItem(nullptr, nullptr, nStart, nEnd, nStart, nEnd,
                      "in read " + soReadName + " not in any contig " + soDescription, true, nullptr));
    return;
  }
  int nPaddedStart = 0, nPaddedEnd = 0, nUnpaddedStart = 0, nUnpaddedEnd = 0;
  readHitPositions(pLocFrag, nStart, nEnd, nPaddedStart, nPaddedEnd, nUnpaddedStart, nUnpaddedEnd);
  sink(new gotoItem(pLocFrag->pContig_, pLocFrag, nPaddedStart, nPaddedEnd, nUnpaddedStart, nUnpaddedEnd,
                    soDescription, true, nullptr));
}

// Every kept approximate match of the query in the text, reported with its
// 1-based start and end.
template <class Report>
void findApproximateMatches(const char* szText, int nTextLength, const RWCString& soQuery, int nPerCent,
                            Report report) {
  // A 20-base query at 10 per cent allows 2 errors.
  const int nErrors = nSearchErrorBudget(soQuery.length(), nPerCent);
  RWTValOrderedVector<int> aMatchPositions;
  RWTValOrderedVector<int> aMatchScores;
  RWTValOrderedVector<bool> aUseMatches;
  // The matcher fills three parallel vectors: 0-based end positions, a score per match, and
  // whether to keep the match. The asserts hold them to equal length before they are indexed
  // together.
  myAgrepAndFilter(szText, nTextLength, soQuery.data(), soQuery.length(), nErrors, &aMatchPositions,
                   &aMatchScores, &aUseMatches);
  VEK_ASSERT(aMatchPositions.length() == aMatchScores.length());
  VEK_ASSERT(aMatchPositions.length() == aUseMatches.length());
  for (int n = 0; n < aMatchPositions.length(); ++n) {
    if (!aUseMatches[static_cast<size_t>(n)]) continue;
    const int nEnd = aMatchPositions[static_cast<size_t>(n)];
    // Each match's score is passed as the error count that bounds how far back its start is
    // sought.
    const int nStart =
        nFindStartOfAlignment(szText, soQuery.data(), soQuery.length(), nEnd, aMatchScores[static_cast<size_t>(n)]);
    // Both ends are turned from 0-based to 1-based for the report.
    report(nStart + 1, nEnd + 1);
  }
}

void searchOneStrandOfARead(LocatedFragment* pLocFrag, const RWCString& soReadName, const RWCString& soBases,
                            const RWCString& soQuery, bool bComplemented, const searchHitSink& sink, int nMethod,
                            int nPerCent) {
  // Any method other than exact is searched approximately.
  if (nMethod != nSearchMethodExact) {
    findApproximateMatches(soBases.data(), soBases.length(), soQuery, nPerCent, [&](int nStart, int nEnd) {
      displayReadMatch(pLocFrag, soQuery, soBases.data(), nStart, nEnd, sink, soReadName, bComplemented);
    });
    return;
  }
  const int m = soQuery.length();
  int nFrom = 0;
  // Exact hits do not overlap, because the next search starts just after the last hit: query "aa"
  // in "aaaa" finds 1-2 and 3-4 but not 2-3.
  while (nFrom + m <= soBases.length()) {
    const int w = soBases.index(soQuery, static_cast<size_t>(nFrom));
    if (w < 0) return;
    if (pLocFrag) {
      int nPaddedStart = 0, nPaddedEnd = 0, nUnpaddedStart = 0, nUnpaddedEnd = 0;
      readHitPositions(pLocFrag, w + 1, w + m, nPaddedStart, nPaddedEnd, nUnpaddedStart, nUnpaddedEnd);
      sink(new gotoItem(pLocFrag->pContig_, pLocFrag, nPaddedStart, nPaddedEnd, nUnpaddedStart, nUnpaddedEnd,
                        szStrandWord(bComplemented), true, nullptr));
    } else {
      // A singlet hit carries its read positions, and its description names the positions, the
      // read and the strand.
      const RWCString soDescription = RWCString(static_cast<long>(w + 1)) + "-" + RWCString(static_cast<long>(w + m)) +
                                      " in read " + soReadName + " in singlets file " + szStrandWord(bComplemented);
      sink(new gotoItem(nullptr, nullptr, w + 1, w + m, w + 1, w + m, soDescription, false, nullptr));
    }
    nFrom = w + m;
  }
}

}  // namespace

void normaliseSearchQuery(const RWCString& soTyped, int nMethod, RWCString& soQuery, bool& bPadsRemoved,
                          bool& bCut) {
  soQuery = soTyped;
  soQuery.stripAllWhitespaceIncludingInternal();
  RWCString soWithoutPads(static_cast<size_t>(soQuery.length()));
  for (int n = 0; n < soQuery.length(); ++n)
    if (soQuery[static_cast<size_t>(n)] != '*') soWithoutPads.append(soQuery[static_cast<size_t>(n)]);
  // This is true only when some '*' was dropped, since whitespace is already gone when the lengths
  // are compared. For example, typed "ac* g t" becomes "acgt" with this flag set.
  bPadsRemoved = soWithoutPads.length() != soQuery.length();
  soQuery = soWithoutPads;
  // Only the approximate method is cut: a 70-character query keeps its first 64 characters and
  // sets bCut, while an exact query keeps any length.
  bCut = nMethod == nSearchMethodApproximate && soQuery.length() > nMaxApproximateQueryLength;
  if (bCut) soQuery = RWCString(soQuery.data(), static_cast<size_t>(nMaxApproximateQueryLength));
}

RWCString soSearchHeading(const RWCString& soQuery, bool bPadsRemoved) {
  return "Query string: " + soQuery + (bPadsRemoved ? " (pads removed )" : "") + " (length: " +
         RWCString(static_cast<long>(soQuery.length())) + ")  (case insensitive) ";
}

RWCString soSearchTitle(bool bSearchContigs) {
  return bSearchContigs ? "Searching Contigs" : "Searching Reads in .screen File";
}

int nSearchErrorBudget(int nQueryLength, int nPerCent) {
  // The product is taken in 64 bits, so a long query times a large per cent cannot overflow before
  // the division. 20 bases at 10 per cent give 2, 5 bases at 10 per cent give 0 and so 1, and 0
  // per cent gives 0.
  const int k = static_cast<int>(static_cast<long long>(nQueryLength) * nPerCent / 100);
  return (k == 0 && nPerCent > 0) ? 1 : k;
}

RWCString soDefaultSingletsFileName(const RWCString& soAceFileName) {
  RWCString so = soAceFileName;
  // "proj.fasta.screen.ace.1" is cut at ".fasta.screen." and gives "proj.fasta.screen.singlets". A
  // name without that part, such as "proj.ace", is kept whole: "proj.ace.fasta.screen.singlets".
  const int n = so.index(RWCRegexp("\\.fasta\\.screen\\..*$"));
  if (n >= 0) so = RWCString(so.data(), static_cast<size_t>(n));
  return so + ".fasta.screen.singlets";
}

int nFindStartOfAlignment(const char* szSubject, const char* szQuery, int nQueryLength, int nEnd, int nErrors) {
  // nEnd is 0-based and inclusive. With nEnd 50, query length 10 and 2 errors, the look-back
  // starts at 39, a stretch of 12 characters; near the text's start it is clamped at 0.
  int nLowest = nEnd - nQueryLength - nErrors + 1;
  if (nLowest < 0) nLowest = 0;
  // Only the stretch that can hold the start is handed over.
  const RWCString soStretch(szSubject + nLowest, static_cast<size_t>(nEnd - nLowest + 1));
  const RWCString soQuery(szQuery, static_cast<size_t>(nQueryLength));
  int nStart = 0, nScore = 0;
  // The alignment works in stretch offsets 0 to nEnd - nLowest, so in the example above a start
  // found at offset 3 is returned as 42.
  findStartOfAlignment(soQuery, soStretch, 0, nEnd - nLowest, 2, 2, 2, nStart, nScore);
  if (nStart > nEnd - nLowest) return nEnd;  // nothing beat the query against gaps
  return nStart + nLowest;
}

void searchContigForString(const RWCString& soQuery, const searchHitSink& sink, const char* szConsensus,
                           int nConsensusLength, Contig* pContig, int nMethod, bool bComplemented, int nPerCent) {
  if (nMethod != nSearchMethodExact) {
    findApproximateMatches(szConsensus, nConsensusLength, soQuery, nPerCent, [&](int nStart, int nEnd) {
      displayContigMatch(soQuery, szConsensus, nStart, nEnd, sink, pContig, bComplemented);
    });
    return;
  }
  const int m = soQuery.length();
  const char* szQuery = soQuery.data();
  int s = 0;
  // The window is compared left to right. A mismatch moves it one base, and a full match moves it
  // past the hit, so hits do not overlap. The comparison is byte for byte, so the query and the
  // consensus must agree in case.
  while (s + m <= nConsensusLength) {
    int i = 0;
    while (i < m && szConsensus[s + i] == szQuery[i]) ++i;
    if (i < m) {
      ++s;
      continue;
    }
    // s is 0-based, so the unpadded hit runs from s+1 to s+m, and the padded pair comes from the
    // contig.
    sink(new gotoItem(pContig, nullptr, pContig->nPaddedIndex(s + 1), pContig->nPaddedIndex(s + m), s + 1, s + m,
                      szStrandWord(bComplemented), true, nullptr));
    s += m;
  }
}

void searchBothStrandsOfARead(LocatedFragment* pLocFrag, const RWCString& soReadName, const RWCString& soBases,
                              const RWCString& soQuery, const RWCString& soQueryComplemented,
                              const searchHitSink& sink, int nMethod, int nPerCent) {
  // The forward query is searched first, so its hits reach the sink before those of the
  // complement.
  searchOneStrandOfARead(pLocFrag, soReadName, soBases, soQuery, false, sink, nMethod, nPerCent);
  searchOneStrandOfARead(pLocFrag, soReadName, soBases, soQueryComplemented, true, sink, nMethod, nPerCent);
}

void searchJustContigs(const RWCString& soQuery, const searchHitSink& sink, int nMethod, int nPerCent) {
  Assembly* pAssembly = pOpenAssembly();
  // Without an open assembly nothing is searched and the sink gets no hit.
  if (!pAssembly) return;
  // The complement is made once and used for every contig.
  const RWCString soComplemented = soComplementSO(soQuery);
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    int nLength = 0;
    // The consensus buffer is owned here and freed with delete[] at the end of each pass.
    std::unique_ptr<char[]> szConsensus(pContig->szGetUnpaddedConsensus(nLength, 0));
    // This runs before either strand search, and so before any hit's padded position is looked up
    // with nPaddedIndex.
    pContig->makePaddedFromUnpaddedCurrent();
    searchContigForString(soQuery, sink, szConsensus.get(), nLength, pContig, nMethod, false, nPerCent);
    searchContigForString(soComplemented, sink, szConsensus.get(), nLength, pContig, nMethod, true, nPerCent);
  }
}

void searchAllReads(const RWCString& soQuery, const searchHitSink& sink, int nMethod, int nPerCent,
                    const FileName& filSinglets) {
  Assembly* pAssembly = pOpenAssembly();
  const RWCString soComplemented = soComplementSO(soQuery);
  long lReads = 0;
  RWCString soBases;
  // A null assembly skips the read loop, but a count of 0 is still printed and the singlets file
  // is still searched.
  for (int n = 0; pAssembly && n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
      LocatedFragment* pLocFrag = pContig->apLocatedFragment_[r];
      pLocFrag->getUnpaddedSequence(soBases);
      searchBothStrandsOfARead(pLocFrag, pLocFrag->soGetName(), soBases, soQuery, soComplemented, sink, nMethod,
                               nPerCent);
      ++lReads;
      // Progress is printed for the first four reads and for every 1000th read after that.
      if (lReads % 1000 == 0 || lReads <= 4) {
        printf("searched %ld reads\n", lReads);
        fflush(stdout);
      }
    }
  }
  printf("searched %ld in assembly\n", lReads);
  // A null file name skips the singlets.
  if (!filSinglets.isNull()) searchReadsInSingletsFile(soQuery, sink, nMethod, nPerCent, filSinglets);
  fflush(stdout);
}

void searchReadsInSingletsFile(const RWCString& soQuery, const searchHitSink& sink, int nMethod, int nPerCent,
                               const FileName& filSinglets) {
  FILE* pFile = fopenForReading(filSinglets.data());
  if (!pFile) {
    popupErrorMessageNoFormat("could not open " + filSinglets + " for read. " + soGetErrno());
    return;
  }
  // The closer closes the file on every exit, including the InputDataError thrown below.
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } closeFile{pFile};
  const RWCString soComplemented = soComplementSO(soQuery);
  long lSinglets = 0;
  bool bHeaderSeen = false;
  RWCString soName;
  RWCString soBases;
  // Searches the singlet gathered so far, with no contig, and counts it.
  auto searchSinglet = [&] {
    searchBothStrandsOfARead(nullptr, soName, soBases, soQuery, soComplemented, sink, nMethod, nPerCent);
    ++lSinglets;
  };
  RWCString soLine;
  long lLine = 0;
  // Whole lines, so that a long header stays one header.
  while (bReadLongLine(soLine, pFile) && soLine.length() > 0) {
    ++lLine;
    size_t nLength = soLine.length();
    while (nLength > 0 && isspace(static_cast<unsigned char>(soLine[nLength - 1]))) --nLength;
    const RWCString so(soLine.data(), nLength);
    // The matchers take the bases as C strings: a NUL would cut them.
    if (memchr(so.data(), '\0', so.length()))
      throw InputDataError("singlets file " + filSinglets + " line " + RWCString(lLine) +
                           " holds a NUL character: it is not a FASTA file");
    // A header needs at least one character after '>'. A lone ">" is treated as a line of bases.
    if (so.length() > 1 && so[0] == '>') {
      // A header ends the previous singlet, which is searched now. Lines before the first header
      // are dropped when soBases is reset below.
      if (bHeaderSeen) {
        searchSinglet();
        if (lSinglets % 1000 == 0 || lSinglets <= 4) {
          printf("searched %ld singlets\n", lSinglets);
          fflush(stdout);
        }
      }
      bHeaderSeen = true;
      size_t nWordEnd = 1;
      while (nWordEnd < static_cast<size_t>(so.length()) && !isspace(static_cast<unsigned char>(so[nWordEnd]))) ++nWordEnd;
      // The name is the first word after '>': ">r1 extra" gives "r1".
      soName = RWCString(so.data() + 1, nWordEnd - 1);
      soBases = "";
      continue;
    }
    // Bases are searched unpadded, as the query is: a pad '*' is left out.
    RWCString soLower(static_cast<size_t>(so.length()));
    for (int n = 0; n < so.length(); ++n)
      if (so[n] != '*') soLower.append(static_cast<char>(tolower(static_cast<unsigned char>(so[n]))));
    soBases += soLower;
  }
  // The last singlet is searched only when it has bases, but an earlier header with no bases is
  // still searched. A file with no header at all is searched as one read with an empty name.
  if (soBases.length() > 0) searchSinglet();
  // The final count is printed whether or not it fell on a progress step.
  printf("searched %ld singlets\n", lSinglets);
  fflush(stdout);
}

void doSearch(const RWCString& soQuery, const searchHitSink& sink, int nMethod, bool bSearchContigs, int nPerCent,
              const FileName& filSinglets) {
  // An empty query cannot be matched; it finds nothing.
  if (soQuery.length() == 0) return;
  // Contigs mean the consensus search; otherwise the reads are searched, then the singlets file
  // when one is named.
  if (bSearchContigs)
    searchJustContigs(soQuery, sink, nMethod, nPerCent);
  else
    searchAllReads(soQuery, sink, nMethod, nPerCent, filSinglets);
}
