/*
 * Finds open reading frames by scanning both strands codon by codon, and turns them into
 * navigation entries for a contig. The reverse strand is scanned as its reverse complement with
 * the same scanner, and its positions are mapped back to forward coordinates.
 */
#include "openReadingFrames.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "contig.h"
#include "gotoList.h"
#include "soFormat.h"

namespace {

char cLower(char c) { return static_cast<char>(tolower(static_cast<unsigned char>(c))); }

bool bIsCodon(const char* p, const char* szCodon) {
  return cLower(p[0]) == szCodon[0] && cLower(p[1]) == szCodon[1] && cLower(p[2]) == szCodon[2];
}

bool bIsStop(const char* p) { return bIsCodon(p, "taa") || bIsCodon(p, "tag") || bIsCodon(p, "tga"); }

// Frames of one strand; nFrame positions are 1-based in szSequence.
template <class Report>
void scanStrand(const char* szSequence, int nLength, Report report) {
  for (int nFrame = 1; nFrame <= 3; ++nFrame) {
    bool bOpen = false;
    int nStart = 0;
    // p is the 1-based first base of a codon, and p + 2 <= nLength keeps only whole codons. While
    // a frame is open, further ATGs are ignored, so each frame starts at the first ATG after the
    // last stop.
    for (int p = nFrame; p + 2 <= nLength; p += 3) {
      const char* pCodon = szSequence + p - 1;
      if (!bOpen) {
        if (bIsCodon(pCodon, "atg")) {
          bOpen = true;
          nStart = p;
        }
      } else if (bIsStop(pCodon)) {
        report(nFrame, nStart, p + 2);
        bOpen = false;
      }
    }
  }
}

char cComplement(char c) {
  switch (cLower(c)) {
    case 'a': return 't';
    case 'c': return 'g';
    case 'g': return 'c';
    case 't': return 'a';
    default: return cLower(c);
  }
}

}  // namespace

void findOpenReadingFrames(const char* szSequence, int nLength, std::vector<openReadingFrame>& aFrames) {
  scanStrand(szSequence, nLength,
             [&](int nFrame, int nStart, int nEnd) { aFrames.push_back({nFrame, nStart, nEnd}); });
  std::string sReverse(static_cast<size_t>(nLength), ' ');
  for (int n = 0; n < nLength; ++n) sReverse[static_cast<size_t>(nLength - 1 - n)] = cComplement(szSequence[n]);
  scanStrand(sReverse.data(), nLength, [&](int nFrame, int nStart, int nEnd) {
    // Reverse position x is forward position nLength - x + 1: with nLength 10, a frame at 1..6 on
    // the reverse complement is reported as 10 to 5.
    aFrames.push_back({-nFrame, nLength - nStart + 1, nLength - nEnd + 1});
  });
}

void appendOpenReadingFrames(Contig* pContig, gotoList* pList) {
  int nLength = 0;
  std::unique_ptr<char[]> szConsensus(pContig->szGetUnpaddedConsensus(nLength, 0));
  std::vector<openReadingFrame> aFrames;
  findOpenReadingFrames(szConsensus.get(), nLength, aFrames);
  pContig->makePaddedFromUnpaddedCurrent();
  for (const openReadingFrame& f : aFrames) {
    const RWCString soLine =
        soFormat("%5d bp    %2d      %6d   to  %6d", std::abs(f.nEnd - f.nStart) + 1, f.nFrame, f.nStart, f.nEnd);
    pList->apGotoItem_.append(new gotoItem(pContig, nullptr, pContig->nPaddedIndex(f.nStart),
                                           pContig->nPaddedIndex(f.nEnd), f.nStart, f.nEnd, soLine, false,
                                           nullptr));
  }
}
