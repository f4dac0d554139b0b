/*
 * Anchors an alignment row to a contig at one column, derives the unpadded consensus position of
 * its first column from that anchor, and from there maps every column and takes its quality from
 * the consensus. A prefix count of pads per column makes each mapping constant time; blanks are
 * not pads, so they advance the position like bases.
 */
#include "paddedPieceOfRead.h"

#include <cctype>
#include <cstdio>

#include "baseTables.h"
#include "contig.h"
#include "vek_exception.h"

namespace {

bool bIsAPad(char c) { return c == '*'; }

}  // namespace

paddedPieceOfRead::paddedPieceOfRead(const RWCString& soName, const RWCString& soBasesAndPads,
                                     int nZeroBasedPaddedPos, int nPaddedConsPos, Contig* pContig,
                                     int nUserValue1, int nUserValue2, int nUserValue3,
                                     int nUserValue4, bool bComplemented)
    : soName_(soName),
      soBasesAndPads_(soBasesAndPads),
      nUnpaddedConsPosOfFirstBase_(0),
      pContig_(pContig),
      nUserValue1_(nUserValue1),
      nUserValue2_(nUserValue2),
      nUserValue3_(nUserValue3),
      nUserValue4_(nUserValue4),
      bComplemented_(bComplemented),
      aBaseAndPadQualities_(static_cast<size_t>(soBasesAndPads.length()),
                            "paddedPieceOfRead::aBaseAndPadQualities_") {
  const int nLength = soBasesAndPads_.length();
  // aPadsBefore_[c] is the pad count among columns 0 .. c - 1; e.g. row AC*GT gives 0, 0, 0, 1, 1,
  // 1.
  aPadsBefore_.assign(static_cast<size_t>(nLength) + 1, 0);
  for (int c = 0; c < nLength; ++c)
    aPadsBefore_[c + 1] = aPadsBefore_[c] + (bIsAPad(soBasesAndPads_.data()[c]) ? 1 : 0);

  VEK_ASSERT(!bIsAPad( soBasesAndPads_[ nZeroBasedPaddedPos ] ));
  const char cRow = static_cast<char>(toupper(static_cast<unsigned char>(soBasesAndPads_[nZeroBasedPaddedPos])));
  const char cConsensus = pContig_->ntideGet(nPaddedConsPos).cGetBase();
  if (!bComplemented_) {
    if (cRow != toupper(static_cast<unsigned char>(cConsensus)))
      throwFailedAssertion("paddedPieceOfRead.cpp", __LINE__,
                           "toupper( soBasesAndPads_[ nZeroBasedPaddedPos ] ) == toupper( "
                           "pContig_->ntideGet( nPaddedConsPos ).cGetBase())");
  } else if (cRow != toupper(static_cast<unsigned char>(cComplementBase(cConsensus)))) {
    throwFailedAssertion("paddedPieceOfRead.cpp", __LINE__,
                         "toupper( soBasesAndPads_[ nZeroBasedPaddedPos ] ) == toupper( "
                         "cComplementBase( pContig_->ntideGet( nPaddedConsPos ).cGetBase() ) )");
  }
  const int nBasesBefore = nZeroBasedPaddedPos - aPadsBefore_[nZeroBasedPaddedPos];
  const int nUnpadded = pContig_->nUnpaddedIndex(nPaddedConsPos);
  // Example: row AC*GT anchored at column 3 (G) to unpadded position 50 has two bases before it,
  // so its first base is at 48, or at 52 on a complemented row, where positions fall along the
  // row.
  nUnpaddedConsPosOfFirstBase_ = bComplemented_ ? nUnpadded + nBasesBefore : nUnpadded - nBasesBefore;
  calculateQualities();
}

int paddedPieceOfRead::nUnpaddedContigPosFromZeroBasedPaddedPos(int nZeroBasedPaddedPos) const {
  VEK_ASSERT(0 <= nZeroBasedPaddedPos);
  VEK_ASSERT(nZeroBasedPaddedPos < nGetPaddedLength());
  // Counts pads up to and including the column, so a pad column gets the position of the base
  // column to its left: for AC*GT starting at 48, column 2 gives 48 + 2 - 1 = 49.
  const int nPads = aPadsBefore_[nZeroBasedPaddedPos + 1];
  return bComplemented_ ? nUnpaddedConsPosOfFirstBase_ - nZeroBasedPaddedPos + nPads
                        : nUnpaddedConsPosOfFirstBase_ + nZeroBasedPaddedPos - nPads;
}

int paddedPieceOfRead::nGetLeftMostUnpaddedConsPosOfAlignment() const {
  return nUnpaddedContigPosFromZeroBasedPaddedPos(0);
}

int paddedPieceOfRead::nGetRightMostUnpaddedConsPosOfAlignment() const {
  return nUnpaddedContigPosFromZeroBasedPaddedPos(nGetPaddedLength() - 1);
}

void paddedPieceOfRead::calculateQualities() {
  const int nLength = soBasesAndPads_.length();
  const char* szRow = soBasesAndPads_.data();
  aBaseAndPadQualities_ = RWTValOrderedVector<unsigned char>(static_cast<size_t>(nLength), aBaseAndPadQualities_.szName_);
  bool bDisagreement = false;
  int nUnpadded = nLength > 0 ? nUnpaddedContigPosFromZeroBasedPaddedPos(0) : 0;
  for (int c = 0; c < nLength; ++c) {
    const char cRow = szRow[c];
    // Keeps nUnpadded equal to what nUnpaddedContigPosFromZeroBasedPaddedPos gives for column c,
    // moving one step per non-pad column instead of doing a lookup per column.
    if (c > 0 && !bIsAPad(cRow)) nUnpadded += bComplemented_ ? -1 : 1;
    if (cRow == ' ') {
      aBaseAndPadQualities_.append(0);
      continue;
    }
    const Ntide nt = pContig_->ntideGet(pContig_->nPaddedIndex(nUnpadded));
    // Pads and bases both take the consensus quality at their position, passed through
    // nQualityForArithmetic (98 becomes 0, 99 becomes 60); only bases are then compared.
    aBaseAndPadQualities_.append(static_cast<unsigned char>(nQualityForArithmetic(nt.ucGetQuality())));
    if (bIsAPad(cRow)) continue;
    const char cCompared = static_cast<char>(tolower(static_cast<unsigned char>(bComplemented_ ? cComplementBase(cRow) : cRow)));
    const char cConsensus = static_cast<char>(tolower(static_cast<unsigned char>(nt.cGetBase())));
    if (cCompared != cConsensus) {
      fprintf(stderr, "mis %c %c %d\n", cCompared, cConsensus, nUnpadded);
      // Each disagreement is printed and the loop goes on, so all of them are listed before the
      // single throw below.
      bDisagreement = true;
    }
  }
  VEK_ASSERT(aBaseAndPadQualities_.length() == soBasesAndPads_.length());
  if (bDisagreement)
    throw InputDataError(soName_ + " program bug--see xterm for details\n(File 'paddedPieceOfRead.cpp', line " +
                         RWCString(long(__LINE__)) + ")");
}
