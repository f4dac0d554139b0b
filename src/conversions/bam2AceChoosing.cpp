// Choosing the reads of a subregion: the reads carried in from the previous
// subregion are always kept; then, greedily, the read that helps the most
// remaining allele targets, with its mate, until no read helps. A chosen
// read becomes a placed read, written with this subregion or, when it
// reaches into the right-hand overlap, carried into the next one.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "bam2Ace.h"
#include "bamAccess.h"
#include "locatedFragment.h"
#include "safeOutputFile.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// A placed read's bases and qualities (quality + 33) from two strings.
void fillSequence(LocatedFragment* pLocFrag, const std::string& soBases, const std::string& soQualities) {
  VEK_ASSERT(soBases.size() == soQualities.size());
  const int nLength = static_cast<int>(soBases.size());
  pLocFrag->increaseMaxLengthIfNecessary(nLength);
  const char* pBases = soBases.data();
  const char* pQualities = soQualities.data();
  // Each quality character goes back to its value by subtracting 33, so "I" (73) becomes 40; bases
  // are appended in order, pads included.
  for (int n = 0; n < nLength; ++n)
    pLocFrag->appendNtide(Ntide(pBases[n], static_cast<unsigned char>(pQualities[n] - 33)));
}

// Allocates an item tagged with the source "bam2Ace" and hands it to appendThyself; no pointer to
// it is kept here.
void addWholeReadItem(LocatedFragment* pLocFrag, const RWCString& soType, const RWCString& soDate,
                      const RWCString& soData) {
  (new wholeReadItem(pLocFrag, soType, "bam2Ace", soDate, soData))->appendThyself();
}

}  // namespace

// A null fragment is ignored; otherwise whatever its aWholeReadItems_ holds is destroyed first,
// then the fragment itself.
void deletePlacedRead(LocatedFragment* pLocFrag) {
  if (!pLocFrag) return;
  pLocFrag->aWholeReadItems_.clearAndDestroy();
  delete pLocFrag;
}

void bam2Ace::chooseReads() {
  // Carried reads are re-placed first, with the flag up only for that loop, so their bases have
  // already lowered the allele targets before any undecided read is scored.
  bProcessingReadsBetweenPreviousAndCurrentSubregions_ = true;
  for (bamRead* p : aReadsBetweenPreviousAndCurrentSubregions_) rechooseRead(p);
  bProcessingReadsBetweenPreviousAndCurrentSubregions_ = false;

  // the undecided reads, in their sorted order
  std::vector<bamRead*> aUndecided;
  // Only undecided reads are scored; setHelpfulPositions also copies the trimmed column span that
  // the overlap test below reads.
  for (bamRead* p : aBamReadsOfSubregion_)
    if (!p->bDecided_) {
      setHelpfulPositions(p);
      aUndecided.push_back(p);
    }
  // Spans are closed: reads over columns 10..20 and 20..30 overlap at column 20; a null second
  // read (no mate chosen) never overlaps.
  auto bOverlaps = [](const bamRead* a, const bamRead* b) {
    return b && a->nTableColumnLeftWithTrimmed_ <= b->nTableColumnRightWithTrimmed_ &&
           b->nTableColumnLeftWithTrimmed_ <= a->nTableColumnRightWithTrimmed_;
  };
  // Each pass skips decided reads, marks reads that no longer help as decided with 'w', compacts
  // the rest in place and takes the one with the most helpful positions; because the comparison is
  // strict, a tie goes to the earliest in sorted order. The loop ends when no candidate is left.
  for (;;) {
    bamRead* pBest = nullptr;
    size_t nKept = 0;
    for (bamRead* p : aUndecided) {
      if (p->bDecided_) continue;
      if (!p->bHelpful_ || p->nHelpfulPositions_ == 0) {
        p->bDecided_ = true;
        p->cWhyDecided_ = 'w';
        continue;
      }
      aUndecided[nKept++] = p;
      if (!pBest || p->nHelpfulPositions_ > pBest->nHelpfulPositions_) pBest = p;
    }
    aUndecided.resize(nKept);
    if (!pBest) break;
    // Choosing lowers targets only along the chosen read, and along its mate when one is newly
    // chosen, so only undecided reads overlapping either are rescored; scores elsewhere are still
    // current.
    chooseThisRead(pBest, true);
    pBest->bDecided_ = true;
    pBest->cWhyDecided_ = 'c';
    bamRead* pMate = nullptr;
    tryToChooseMateOfThisRead(pBest, pMate);
    for (bamRead* p : aUndecided)
      if (!p->bDecided_ && (bOverlaps(p, pBest) || bOverlaps(p, pMate))) setHelpfulPositions(p);
  }
}

// Counts the read's columns where its own base still has a nonzero allele target; the read is
// helpful when its average quality reaches the minimum at any one of them. Example: a read over 5
// columns, 2 with targets left, gets 2 and is helpful if its quality meets either column's
// minimum.
void bam2Ace::setHelpfulPositions(bamRead* pRead) {
  const paddedRead& read = paddedReadOf(pRead);
  const readPositions& pos = read.pos;
  pRead->nTableColumnLeftWithTrimmed_ = pos.nTableColumnLeftWithTrimmed;
  pRead->nTableColumnRightWithTrimmed_ = pos.nTableColumnRightWithTrimmed;
  pRead->nHelpfulPositions_ = 0;
  pRead->bHelpful_ = false;
  // a read of a name already in the assembly (the same name in two BAM
  // files) is never placed
  if (pos.cStatus == 'f' || pRead->bNameTaken_) return;
  const int nQuality = read.nAverageQuality;
  const char* pBases = read.soBases.data();
  for (int o = pos.n0PaddedReadStart; o <= pos.n0PaddedReadEnd; ++o) {
    // Each column and base type map to one slot of the target and minimum-quality tables.
    const size_t nIndex = static_cast<size_t>(nGetIndexFromTableColumnBase(
        pos.n0TableColumnOfPaddedReadStart + (o - pos.n0PaddedReadStart), nBaseTypeOf(pBases[o])));
    if (aTargetAlleleFrequences_[nIndex] == 0) continue;
    ++pRead->nHelpfulPositions_;
    if (nQuality >= aMinimumReadQualities_[nIndex]) pRead->bHelpful_ = true;
  }
}

// Returns false, placing nothing, for a read with status 'f', for one skipped as placed last time,
// or for a name already placed; otherwise it builds the fragment, routes it, fills its sequence,
// lowers the targets and returns true.
bool bam2Ace::chooseThisRead(bamRead* pRead, bool bForAlleleFrequencies) {
  const bam1_t* p = pRead->pBam1_;
  if (bIsBadRead(p)) throwFailedAssertion(vekBaseName(__FILE__), __LINE__, "! bIsBadRead( pBam1 )");
  const paddedRead& read = paddedReadOf(pRead);
  const readPositions& pos = read.pos;
  pRead->nTableColumnLeftWithTrimmed_ = pos.nTableColumnLeftWithTrimmed;
  pRead->nTableColumnRightWithTrimmed_ = pos.nTableColumnRightWithTrimmed;
  if (pos.cStatus == 'f') return false;
  const int NS = n0CurrentSubregionTablePosStartOfNonoverlappingRegion_;
  const int NE = n0CurrentSubregionTablePosEndOfNonoverlappingRegion_;
  // A read ending left of the nonoverlapping start is skipped when its name is in last time's set;
  // the carrying branch below fills next time's set with reads lying wholly in the right overlap.
  if (pos.nTableColumnRightWithTrimmed < NS && aReadsToNotBeChosenAgainFromLastTime_.count(read.soName.data()))
    return false;
  // Names are added to aNamesOfReadsPlaced_ only when there are several BAM files, so this catches
  // the same name arriving from two files.
  if (pRead->bNameTaken_ || aNamesOfReadsPlaced_.count(read.soName.data())) {
    std::cerr << "not placing " << read.soName.data() << " again: a read of that name is in the assembly already"
              << std::endl;
    return false;
  }

  const int nQuality = read.nAverageQuality;
  const char* pBases = read.soBases.data();
  auto nIndexAt = [&](int o) {
    return static_cast<size_t>(nGetIndexFromTableColumnBase(
        pos.n0TableColumnOfPaddedReadStart + (o - pos.n0PaddedReadStart), nBaseTypeOf(pBases[o])));
  };
  bool bWantThisRead = false;
  // The same test as for bHelpful_: stop at the first column with a target left and quality at or
  // above its minimum.
  for (int o = pos.n0PaddedReadStart; o <= pos.n0PaddedReadEnd && !bWantThisRead; ++o) {
    const size_t nIndex = nIndexAt(o);
    if (aTargetAlleleFrequences_[nIndex] > 0 && nQuality >= aMinimumReadQualities_[nIndex]) bWantThisRead = true;
  }
  // A read chosen for allele frequencies must pass that test, since the choosing loop picked it as
  // helpful; a mate is placed either way and is only counted when it does not help.
  if (bForAlleleFrequencies) {
    if (!bWantThisRead) {
      std::cerr << read.soName.data() << " should have contributed to allele frequencies but apparently does not"
                << std::endl;
      VEK_ASSERT(bWantThisRead);
    }
    ++counters_.nReadsChosenForAlleleFrequencies;
  } else {
    if (!bWantThisRead) ++counters_.nMatesThatDontHelp;
    ++counters_.nReadsChosenBecauseMates;
  }

  LocatedFragment* pLocFrag =
      new LocatedFragment(read.soName, (p->core.flag & BAM_FREVERSE) != 0, nullptr, pos.nTableColumnLeftWithTrimmed);
  // The clip ends turn 0-based padded positions into 1-based ones: a padded start of 3 is stored
  // as 4.
  pLocFrag->nAlignClipStart_ = pos.n0PaddedReadStart + 1;
  pLocFrag->nAlignClipEnd_ = pos.n0PaddedReadEnd + 1;
  // The "bam" item holds the CIGAR, the BAM file number, the mapping quality and the flag, one per
  // line.
  RWCString soBamItem = soGetCigar(p) + "\n" + RWCString(long(pRead->nBamFile_)) + "\nmq " +
                        RWCString(long(p->core.qual)) + "\nflag " + RWCString(long(p->core.flag));
  addWholeReadItem(pLocFrag, "bam", soDateTimeForTags_, soBamItem);
  // Only paired reads get template and primer items; first-of-pair is univ fwd, any other paired
  // read univ rev.
  if (p->core.flag & BAM_FPAIRED) {
    addWholeReadItem(pLocFrag, "template", soDateTimeForTags_, RWCString("name: ") + bam_get_qname(p));
    addWholeReadItem(pLocFrag, "primer", soDateTimeForTags_,
                     (p->core.flag & BAM_FREAD1) ? "type: univ fwd" : "type: univ rev");
  }

  // A read ending by the nonoverlapping end, or any read in the region's last subregion, is
  // written now; one reaching further is copied into a carried bamRead that holds its fragment,
  // for rechooseRead to re-place in the next subregion.
  if (pos.nTableColumnRightWithTrimmed <= NE || bLastSubregionOfRegion_) {
    aReadsCurrentSubregionButNotNext_.push_back(pLocFrag);
  } else {
    bamRead* pCarried = new bamRead(*pRead);
    pCarried->pLocFrag_ = pLocFrag;
    aReadsBetweenCurrentAndNextSubregions_.push_back(pCarried);
    // A read starting beyond the nonoverlapping end lies wholly in the overlap; its name is kept
    // so the next subregion does not choose it a second time.
    if (pos.nTableColumnLeftWithTrimmed > NE) aReadsToNotBeChosenAgainNextTime_.insert(read.soName.data());
  }
  fillSequence(pLocFrag, read.soBases, read.soQualities);
  if (aBamFiles_.size() > 1) aNamesOfReadsPlaced_.insert(read.soName.data());

  // Each column the read covers lowers the target of its base there by one, never below zero: a
  // target of 2 for A where the read has A becomes 1.
  for (int o = pos.n0PaddedReadStart; o <= pos.n0PaddedReadEnd; ++o) {
    unsigned int& nTarget = aTargetAlleleFrequences_[nIndexAt(o)];
    if (nTarget > 0) --nTarget;
  }
  return true;
}

// pMate is set only when the mate is newly chosen here, so the caller rescores around it; every
// other outcome is counted and leaves it null.
void bam2Ace::tryToChooseMateOfThisRead(bamRead* pRead, bamRead*& pMate) {
  pMate = nullptr;
  const bam1_t* p = pRead->pBam1_;
  if (!(p->core.flag & BAM_FPAIRED)) {
    ++counters_.nReadIsUnpaired;
    return;
  }
  if (p->core.flag & BAM_FMUNMAP) {
    ++counters_.nMateIsUnmapped;
    return;
  }
  const int S = n1CurrentSubregionChrPosStart_, E = n1CurrentSubregionChrPosEnd_;
  // mpos is 0-based while the subregion bounds are 1-based: an mpos of 999 is position 1,000.
  const long lMatePos1 = static_cast<long>(p->core.mpos) + 1;
  RWCString soFifth;
  bamRead* pFound = nullptr;
  if (p->core.mtid == p->core.tid && lMatePos1 >= S && lMatePos1 <= E) {
    ++counters_.nReadsMappedToSubregion;
    // the mate's key: the same name, the other first-of-pair state
    bam1_t* pKeyRecord = bam_dup1(p);
    pKeyRecord->core.flag = static_cast<uint16_t>((p->core.flag & BAM_FREAD1) ? BAM_FREAD2 : BAM_FREAD1);
    bamRead key(pKeyRecord, 0);
    bam_destroy1(pKeyRecord);
    auto it = std::lower_bound(aBamReadsOfSubregion_.begin(), aBamReadsOfSubregion_.end(), &key,
                               [](const bamRead* a, const bamRead* b) { return *a < *b; });
    if (it != aBamReadsOfSubregion_.end() && **it == key) {
      pFound = *it;
      ++counters_.nFoundMate;
    } else {
      // The fifth field is filled only when the mate should lie in this subregion but is not among
      // its reads.
      soFifth = RWCString(long(p->core.mpos)) + " subregion from " + soAddCommas(S) + " to " + soAddCommas(E);
    }
  }
  // A mate elsewhere, or missing here, becomes one line of the mates file: mate reference index,
  // mate position with commas right-aligned in 20 characters, name, flag and the fifth field.
  if (!pFound) {
    ++counters_.nMateWrittenToFile;
    const RWCString soLine = soFormat("%d %20s %s %d %s\n", p->core.mtid, soAddCommas(p->core.mpos).data(), bam_get_qname(p),
                        p->core.flag, soFifth.data());
    pMatesFile_->write(soLine.data(), static_cast<size_t>(soLine.length()));
    return;
  }
  // A mate already chosen is left alone; one marked 'w' or still undecided is placed now as a
  // mate.
  if (pFound->bDecided_ && pFound->cWhyDecided_ == 'c') {
    ++counters_.nMateChosen;
    return;
  }
  ++counters_.nMateNotAlreadyChosen;
  chooseThisRead(pFound, false);
  pFound->bDecided_ = true;
  pFound->cWhyDecided_ = 'c';
  pMate = pFound;
}

// Re-places a read carried from the previous subregion: its old fragment, padded and compacted
// there, is merged with the new padded read, and the result is always written with this subregion.
void bam2Ace::rechooseRead(bamRead* pCarried) {
  const bam1_t* p = pCarried->pBam1_;
  const LocatedFragment* pOld = pCarried->pLocFrag_;
  if (bIsBadRead(p)) throwFailedAssertion(vekBaseName(__FILE__), __LINE__, "!bIsBadRead( pBam1 )");
  const paddedRead& read = paddedReadOf(pCarried);
  const readPositions& pos = read.pos;
  const char cReadStatus = pos.cStatus;
  // Only reads reaching into the left overlap can have been carried.
  if (cReadStatus != 'd' && cReadStatus != 'a')
    throwFailedAssertion(vekBaseName(__FILE__), __LINE__,
                         "( cReadStatus == cINTERSECTS_LEFT_OVERLAPPING ) || ( cReadStatus == cWITHIN_LEFT_OVERLAPPING )");

  // The old placement (padded against the previous subregion and compacted
  // there) and the new one hold the same bases; the combination keeps the
  // pads of both.
  std::string soCombinedPaddedReadBases, soCombinedPaddedReadQualities;
  const int nNew = static_cast<int>(read.soBases.size()), nOld = pOld->length();
  soCombinedPaddedReadBases.reserve(static_cast<size_t>(nNew + nOld));
  soCombinedPaddedReadQualities.reserve(static_cast<size_t>(nNew + nOld));
  int i = 0, j = 0;
  // Walks both strings: a pad in either is kept, a base present in both is kept once. Example: new
  // "A*CG" with old "AC*G" gives "A*C*G", the old pad taking the old quality.
  while (i < nNew && j < nOld) {
    const char cThisBase = read.soBases[i];
    const Ntide nt = (*pOld)[j + 1];
    if (cThisBase == '*') {
      soCombinedPaddedReadBases.push_back('*');
      soCombinedPaddedReadQualities.push_back(read.soQualities[i]);
      ++i;
      if (nt.bIsPad()) ++j;
    } else if (nt.bIsPad()) {
      soCombinedPaddedReadBases.push_back('*');
      soCombinedPaddedReadQualities.push_back(static_cast<char>(nt.ucGetQuality() + 33));
      ++j;
    } else {
      // Outside pads, the two placements must show the same base.
      VEK_ASSERT(cThisBase == nt.cGetBase());
      soCombinedPaddedReadBases.push_back(cThisBase);
      soCombinedPaddedReadQualities.push_back(read.soQualities[i]);
      ++i;
      ++j;
    }
  }
  // Whatever one side has left is appended as it stands.
  for (; i < nNew; ++i) {
    soCombinedPaddedReadBases.push_back(read.soBases[i]);
    soCombinedPaddedReadQualities.push_back(read.soQualities[i]);
  }
  for (; j < nOld; ++j) {
    const Ntide nt = (*pOld)[j + 1];
    soCombinedPaddedReadBases.push_back(nt.cGetBase());
    soCombinedPaddedReadQualities.push_back(static_cast<char>(nt.ucGetQuality() + 33));
  }
  const RWCString& soReadName = read.soName;
  if (soReadName.isNull()) {
    std::cerr << "null read name for read " << bam_get_qname(p) << std::endl;
    VEK_ASSERT(!soReadName.bIsNull());
  }

  LocatedFragment* pLocFrag =
      new LocatedFragment(soReadName, (p->core.flag & BAM_FREVERSE) != 0, nullptr, pos.nTableColumnLeftWithTrimmed);
  // a re-placed read is always written with this subregion
  aReadsCurrentSubregionButNotNext_.push_back(pLocFrag);
  // Whole-read items are copied from the old fragment with the current date.
  for (int n = 0; n < pOld->aWholeReadItems_.length(); ++n) {
    const wholeReadItem* pItem = pOld->aWholeReadItems_[n];
    addWholeReadItem(pLocFrag, pItem->soType_, soDateTimeForTags_, pItem->soData_);
  }

  // the aligned part: after the soft-clipped bases on the left, through
  // the last base before those on the right
  const uint32_t* pCigar = bam_get_cigar(p);
  const int nOps = static_cast<int>(p->core.n_cigar);
  int nFirst = 0, nLast = nOps - 1;
  while (nFirst < nOps && bam_cigar_op(pCigar[nFirst]) == nCigarH) ++nFirst;
  while (nLast > nFirst && bam_cigar_op(pCigar[nLast]) == nCigarH) --nLast;
  // Hard clips at either end are stepped over first; a right soft clip counts only when it is a
  // different operation from the left one.
  const int nLeftClip = bam_cigar_op(pCigar[nFirst]) == nCigarS ? static_cast<int>(bam_cigar_oplen(pCigar[nFirst])) : 0;
  const int nRightClip =
      nLast != nFirst && bam_cigar_op(pCigar[nLast]) == nCigarS ? static_cast<int>(bam_cigar_oplen(pCigar[nLast])) : 0;
  const int nReadLength = static_cast<int>(cigarLengthsOfRecord(p).lQuery);
  // Finds the 1-based padded positions of the first and last aligned bases: with a left clip of 2,
  // a query length of 10 and a right clip of 3, these are the 3rd and 7th non-pads. -666 marks not
  // found and must be replaced.
  int n1PaddedReadClipStart = -666, n1PaddedReadClipEnd = -666, nNonPad = 0;
  for (int n = 0; n < static_cast<int>(soCombinedPaddedReadBases.size()); ++n) {
    if (soCombinedPaddedReadBases[n] == '*') continue;
    ++nNonPad;
    if (nNonPad == nLeftClip + 1) n1PaddedReadClipStart = n + 1;
    if (nNonPad == nReadLength - nRightClip) n1PaddedReadClipEnd = n + 1;
  }
  VEK_ASSERT(n1PaddedReadClipStart != -666);
  VEK_ASSERT(n1PaddedReadClipEnd != -666);
  pLocFrag->nAlignClipStart_ = n1PaddedReadClipStart;
  pLocFrag->nAlignClipEnd_ = n1PaddedReadClipEnd;
  // A read starting left of this subregion's columns keeps its old start, moved onto this
  // subregion: writeToFiles leaves the offset at where the previous consensus began and the count
  // at its end, so an old start of 550 with 1,000 and 1,600 becomes -50.
  if (pos.nTableColumnLeftWithTrimmed < 0)
    pLocFrag->nAlignStart_ =
        pOld->nGetAlignStart() + nPaddedOffsetOfCurrentSubregion_ - nPaddedConsensusWrittenForContig_;
  const int nTableColumnRightWithTrimmed = pos.nTableColumnRightWithTrimmed;
  // A re-placed read must end within the nonoverlapping region, as it is never carried again.
  VEK_ASSERT(nTableColumnRightWithTrimmed <= n0CurrentSubregionTablePosEndOfNonoverlappingRegion_);
  if (soCombinedPaddedReadBases.size() != soCombinedPaddedReadQualities.size())
    throwFailedAssertion(vekBaseName(__FILE__), __LINE__,
                         "soCombinedPaddedReadBases.length() == soCombinedPaddedReadQualities.length()");
  fillSequence(pLocFrag, soCombinedPaddedReadBases, soCombinedPaddedReadQualities);

  const char* pBases = read.soBases.data();
  // Targets are lowered as in chooseThisRead, along the new padded read's columns.
  for (int o = pos.n0PaddedReadStart; o <= pos.n0PaddedReadEnd; ++o) {
    unsigned int& nTarget = aTargetAlleleFrequences_[static_cast<size_t>(nGetIndexFromTableColumnBase(
        pos.n0TableColumnOfPaddedReadStart + (o - pos.n0PaddedReadStart), nBaseTypeOf(pBases[o])))];
    if (nTarget > 0) --nTarget;
  }
}
