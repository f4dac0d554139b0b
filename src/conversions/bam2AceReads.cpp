// The reads of one subregion of the BAM-to-ace conversion: fetching them,
// the insertion columns they need, where each record lies in reference
// positions and table columns, the allele table (reads per column, base
// type and average read quality) and the target number of reads per column
// and allele.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "bam2Ace.h"
#include "bamAccess.h"
#include "bamView.h"
#include "locatedFragment.h"
#include "soAddCommas.h"
#include "vek_exception.h"

// Expands to a note naming this file and the line where the macro is used, appended to the text of
// thrown input errors.
#define READS_NOTE soBamViewSourceNote("bam2AceReads.cpp", __LINE__)

namespace {

// The trimmed ends and reference length of a record. Hard clips hold no
// bases, so they take no room: the trims are the soft clips or insertions
// next to the aligned part.
struct cigarInfo {
  // Length of the soft clip or insertion that comes first after any leading hard clips; 0 when the
  // first such operation aligns bases.
  int nLeftTrim = 0;
  // Same for the last non-hard-clip operation; it stays 0 when only one such operation exists.
  int nRightTrim = 0;
  // Reference positions the cigar consumes, as cigarLengthsOfRecord reports them.
  long lReferenceLength = 0;
};

// Leading and trailing hard clips are skipped first, so for 5H10S50M3I2H nFirst lands on 10S and
// nLast on 3I, giving trims of 10 and 3.
cigarInfo getInfoFromCigar(const bam1_t* p) {
  cigarInfo info;
  const uint32_t* pCigar = bam_get_cigar(p);
  const int nOps = static_cast<int>(p->core.n_cigar);
  // With no cigar operations nLast starts at -1, and the check below returns the zeroed info.
  int nFirst = 0, nLast = nOps - 1;
  while (nFirst < nOps && bam_cigar_op(pCigar[nFirst]) == nCigarH) ++nFirst;
  while (nLast > nFirst && bam_cigar_op(pCigar[nLast]) == nCigarH) --nLast;
  // Every operation is a hard clip (or there are none): no trims and a reference length of 0.
  if (nFirst >= nOps) return info;
  auto bTrim = [](int nOp) { return nOp == nCigarS || nOp == nCigarI; };
  if (bTrim(bam_cigar_op(pCigar[nFirst]))) info.nLeftTrim = bam_cigar_oplen(pCigar[nFirst]);
  // A lone remaining operation counts only as a left trim, never as both ends.
  if (nLast != nFirst && bTrim(bam_cigar_op(pCigar[nLast])))
    info.nRightTrim = bam_cigar_oplen(pCigar[nLast]);
  info.lReferenceLength = cigarLengthsOfRecord(p).lReference;
  return info;
}

}  // namespace

// Indexed by a character taken as unsigned char; every value lies in 0..5, the base-type axis that
// nGetIndexFromTableColumnBaseQuality multiplies by six per column.
const unsigned char aBaseTypeOfCharacter[256] = {
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    // ' ' to '?': '*' is a pad
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    // '@' to '_'
    4, 0, 4, 1, 4, 4, 4, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    // '`' to DEL
    4, 0, 4, 1, 4, 4, 4, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

// ---- bamRead ----

// A copy that cannot get its memory fails as the record's data would.
static void assertCopied(const bam1_t* pCopy, int nLine) {
  // Reported as a failed assertion at the caller's line, so the failure points at the constructor
  // that tried the copy.
  if (!pCopy) throwFailedAssertion(vekBaseName(__FILE__), nLine, "pData_");
}

// The record is copied with bam_dup1 because the fetch loop reuses one bamRecord for every record;
// the copy is owned here and freed in the destructor.
bamRead::bamRead(const bam1_t* pRecord, int nBamFile) : pBam1_(bam_dup1(pRecord)), nBamFile_(nBamFile) {
  assertCopied(pBam1_, __LINE__);
}

// The copy does not take the placed read: each bamRead deletes its own, so
// sharing it would delete it twice. The caller gives the copy its read.
bamRead::bamRead(const bamRead& other)
    : pBam1_(bam_dup1(other.pBam1_)), nBamFile_(other.nBamFile_), bDecided_(other.bDecided_),
      cWhyDecided_(other.cWhyDecided_),
      nTableColumnLeftWithTrimmed_(other.nTableColumnLeftWithTrimmed_),
      nTableColumnRightWithTrimmed_(other.nTableColumnRightWithTrimmed_),
      nHelpfulPositions_(other.nHelpfulPositions_), bHelpful_(other.bHelpful_),
      pLocFrag_(nullptr) {
  assertCopied(pBam1_, __LINE__);
}

// Frees both owned objects: the duplicated record and the placed read, if one was attached.
bamRead::~bamRead() {
  bam_destroy1(pBam1_);
  deletePlacedRead(pLocFrag_);
}

// Orders by read name, then puts the READ1 record before the READ2 record of that name; other
// pairs of one name compare equivalent, so the stable sort keeps their file order.
bool bamRead::operator<(const bamRead& other) const {
  const int n = strcmp(bam_get_qname(pBam1_), bam_get_qname(other.pBam1_));
  if (n != 0) return n < 0;
  return (pBam1_->core.flag & BAM_FREAD1) && (other.pBam1_->core.flag & BAM_FREAD2);
}

// Same name and same READ1 state; after sorting, duplicates of a name and mate are adjacent, which
// fetchReadsInSubregion relies on.
bool bamRead::operator==(const bamRead& other) const {
  return strcmp(bam_get_qname(pBam1_), bam_get_qname(other.pBam1_)) == 0 &&
         ((pBam1_->core.flag & BAM_FREAD1) != 0) == ((other.pBam1_->core.flag & BAM_FREAD1) != 0);
}

// ---- record questions ----

bool bam2Ace::bIsBadRead(const bam1_t* p) {
  // Only primary mapped records are used; secondary and supplementary alignments would repeat a
  // read already counted.
  if (p->core.flag & (BAM_FUNMAP | BAM_FSECONDARY | BAM_FSUPPLEMENTARY)) return true;
  // A record with no cigar or no stored bases has nothing to place.
  if (p->core.n_cigar == 0 || p->core.l_qseq <= 0) return true;
  const bamCigarLengths lengths = cigarLengthsOfRecord(p);
  // Also rejected: a cigar that consumes no reference, or a stored sequence that
  // bStoredSequenceCoversCigar finds short of the cigar's query length.
  return lengths.lReference <= 0 || !bStoredSequenceCoversCigar(p, lengths.lQuery);
}

// The suffix keeps the two mates of a pair apart as names; this is the key looked up in
// aNamesOfReadsPlaced_.
RWCString bam2Ace::soGetReadNameWithSuffix(const bam1_t* p) {
  RWCString so = bam_get_qname(p);
  if (p->core.flag & BAM_FREAD1) {
    // A record flagged as both first and second mate is treated as an assertion failure.
    VEK_ASSERT(!(p->core.flag & BAM_FREAD2));
    so += "/1";
  } else if (p->core.flag & BAM_FREAD2) {
    so += "/2";
  }
  return so;
}

// Length then letter per operation, e.g. 50 matches followed by 3 soft-clipped bases gives
// "50M3S".
RWCString bam2Ace::soGetCigar(const bam1_t* p) {
  // codes 7 to 9 are =, X and B, as SAM defines them
  static const char szLetters[] = "MIDNSHP=XB";
  RWCString so;
  const uint32_t* pCigar = bam_get_cigar(p);
  for (uint32_t n = 0; n < p->core.n_cigar; ++n) {
    const int nOp = bam_cigar_op(pCigar[n]);
    so += RWCString(long(bam_cigar_oplen(pCigar[n])));
    // sizeof includes the terminating null, so only codes 0..9 have letters; any higher code
    // prints as '?'.
    so += nOp < static_cast<int>(sizeof(szLetters)) - 1 ? szLetters[nOp] : '?';
  }
  return so;
}

RWCString bam2Ace::soGetOperation(int nOperation) {
  static const char* aszNames[] = {"CMATCH", "CINS", "CDEL", "CREF_SKIP", "CSOFT_CLIP", "CHARD_CLIP",
                                   "CPAD", "CEQUAL", "CDIFF"};
  // Codes beyond nCigarX, and negative ones, print as NOT_ALLOWED instead of indexing past the
  // array.
  return nOperation >= 0 && nOperation <= nCigarX ? aszNames[nOperation] : "NOT_ALLOWED";
}

int bam2Ace::nGetAverageReadQuality(const bam1_t* p) const {
  const int nLength = p->core.l_qseq;
  if (nLength <= 0) return 0;
  const uint8_t* pQual = bam_get_qual(p);
  // A first quality byte of 0xFF means the BAM record stores no qualities, so a fixed 20 (capped
  // at nMaxQuality_) is used.
  if (pQual[0] == 0xFF) return std::min(20, nMaxQuality_);
  long lSum = 0;
  // Each quality is capped at 90 before summing, and the division truncates: 30, 31 and 40 give
  // 101 / 3 = 33.
  for (int n = 0; n < nLength; ++n) lSum += std::min<int>(pQual[n], 90);
  const long lAverage = lSum / nLength;
  // Clamped to 0..nMaxQuality_ so the result is always a valid quality index into aBigTable_.
  return static_cast<int>(std::max(0L, std::min<long>(lAverage, nMaxQuality_)));
}

// Positions before S map to negative offsets (S-1 gives -1); positions after E map to E's column
// plus the distance, adding no pad columns. With S=100, E=102 and columns 0, 1, 4, position 105
// gives 7.
int bam2Ace::nGetTableColumnFromChrPos(int n1ChrPos) const {
  const int S = n1CurrentSubregionChrPosStart_, E = n1CurrentSubregionChrPosEnd_;
  if (n1ChrPos < S) return n1ChrPos - S;
  if (n1ChrPos <= E) return aTableColumnFromChrPosWithinSubregion_[static_cast<size_t>(n1ChrPos - S)];
  return aTableColumnFromChrPosWithinSubregion_[static_cast<size_t>(E - S)] + (n1ChrPos - E);
}

// The table is laid out by column, then 6 base types, then qualities 0..nMaxQuality_. With
// nMaxQuality_ 40, column 2, type 3 and quality 10 give (2*6+3)*41+10 = 625.
size_t bam2Ace::nGetIndexFromTableColumnBaseQuality(int nColumn, int nBaseType, int nQuality) const {
  return (static_cast<size_t>(nColumn) * 6 + static_cast<size_t>(nBaseType)) *
             static_cast<size_t>(nMaxQuality_ + 1) +
         static_cast<size_t>(nQuality);
}

// core.pos is 0-based, so A1 is the 1-based first aligned position. With pos 99, reference length
// 50 and a 5-base left soft clip: A1=100, A2=149, and T1 is 95 when bIgnoreTrimmed_ is set and 99
// otherwise.
bool bam2Ace::bGetChrPositions(const bam1_t* p, readPositions& pos) const {
  if (bIsBadRead(p)) return false;
  const cigarInfo info = getInfoFromCigar(p);
  const int A1 = static_cast<int>(p->core.pos) + 1;
  const int A2 = static_cast<int>(A1 + info.lReferenceLength - 1);
  pos.nLeftTrim = info.nLeftTrim;
  pos.nRightTrim = info.nRightTrim;
  pos.n1ChrPosLeftWithoutTrimmed = A1;
  pos.n1ChrPosRightWithoutTrimmed = A2;
  // Without bIgnoreTrimmed_ the trimmed bases take pad columns beside the aligned part instead of
  // reference positions, so the span grows by just one position.
  pos.n1ChrPosLeftWithTrimmed = info.nLeftTrim == 0 ? A1 : (bIgnoreTrimmed_ ? A1 - info.nLeftTrim : A1 - 1);
  pos.n1ChrPosRightWithTrimmed = info.nRightTrim == 0 ? A2 : (bIgnoreTrimmed_ ? A2 + info.nRightTrim : A2 + 1);
  return true;
}

bool bam2Ace::bIsReadSortOfInSubregion(const bam1_t* p, readPositions& pos) const {
  return bGetChrPositions(p, pos) && bIsInSubregion(p, pos);
}

// A read is kept whole by one subregion. It is taken when its trimmed span fits; it is rejected
// when its aligned part misses; one that sticks out on one side is taken only where no
// neighbouring subregion exists on that side.
bool bam2Ace::bIsInSubregion(const bam1_t* p, const readPositions& pos) const {
  const int A1 = pos.n1ChrPosLeftWithoutTrimmed, A2 = pos.n1ChrPosRightWithoutTrimmed;
  const int T1 = pos.n1ChrPosLeftWithTrimmed, T2 = pos.n1ChrPosRightWithTrimmed;
  const int S = n1CurrentSubregionChrPosStart_, E = n1CurrentSubregionChrPosEnd_;
  if (S <= T1 && T2 <= E) return true;
  if (A1 > E || A2 < S) return false;
  const bool bLeftOut = T1 < S, bRightOut = T2 > E;
  if (bLeftOut && !bRightOut) return bFirstSubregionOfRegion_;
  if (bRightOut && !bLeftOut) return bLastSubregionOfRegion_;
  // Sticking out on both sides is acceptable only when this subregion is the whole region;
  // otherwise no subregion can hold the read.
  if (bFirstSubregionOfRegion_ && bLastSubregionOfRegion_) return true;
  throw InputDataError(RWCString("read ") + bam_get_qname(p) +
                       " is too long so doesn't fit in a subregion (" + soAddCommas(S) + "-" +
                       soAddCommas(E) + " and read with trimmed bases is positions " +
                       soAddCommas(T1) + "-" + soAddCommas(T2) + READS_NOTE);
}

// Fills pos for bad reads only with defaults, and stops after the chromosome positions for reads
// not taken unless the between-subregions reads are being processed.
void bam2Ace::getVariousReadPositions(const bam1_t* p, readPositions& pos) const {
  pos = readPositions();
  if (!bGetChrPositions(p, pos)) return;
  const bool bTaken = bIsInSubregion(p, pos);
  if (!bTaken && !bProcessingReadsBetweenPreviousAndCurrentSubregions_) return;
  const int CA1 = nGetTableColumnFromChrPos(pos.n1ChrPosLeftWithoutTrimmed);
  const int CA2 = nGetTableColumnFromChrPos(pos.n1ChrPosRightWithoutTrimmed);
  pos.nTableColumnLeftWithoutTrimmed = CA1;
  pos.nTableColumnRightWithoutTrimmed = CA2;
  int CT1, CT2;
  if (bIgnoreTrimmed_) {
    CT1 = nGetTableColumnFromChrPos(pos.n1ChrPosLeftWithTrimmed);
    CT2 = nGetTableColumnFromChrPos(pos.n1ChrPosRightWithTrimmed);
  } else {
    // Trimmed bases sit in pad columns next to the aligned part, so their columns are counted
    // outward from the aligned ones instead of mapped from positions.
    CT1 = CA1 - pos.nLeftTrim;
    CT2 = CA2 + pos.nRightTrim;
  }
  pos.nTableColumnLeftWithTrimmed = CT1;
  pos.nTableColumnRightWithTrimmed = CT2;
  const int NS = n0CurrentSubregionTablePosStartOfNonoverlappingRegion_;
  const int NE = n0CurrentSubregionTablePosEndOfNonoverlappingRegion_;
  // Status against the nonoverlapping columns NS..NE: 'a' wholly before, 'd' starting before but
  // reaching in, 'b' wholly after, 'c' starting inside and running past, 'e' inside and taken, 'f'
  // inside but not taken.
  if (CT1 < NS)
    pos.cStatus = CT2 < NS ? 'a' : 'd';
  else if (CT2 > NE)
    pos.cStatus = CT1 > NE ? 'b' : 'c';
  else
    pos.cStatus = bTaken ? 'e' : 'f';

  // With trimmed parts ignored only the aligned part is counted; the part
  // before the subregion never is.
  int nFirst = bIgnoreTrimmed_ ? CA1 : CT1;
  int nLast = bIgnoreTrimmed_ ? CA2 : CT2;
  // Counting is clipped to the table. With CT1 = -3 and trimmed bases counted, nFirst becomes 0
  // and n0PaddedReadStart 3, so the first three padded bases are skipped.
  if (nFirst < 0) nFirst = 0;
  if (nLast > nBigTablePaddedPositions_ - 1) nLast = nBigTablePaddedPositions_ - 1;
  pos.n0TableColumnOfPaddedReadStart = nFirst;
  pos.nLastCountedColumn = nLast;
  pos.n0PaddedReadStart = nFirst - CT1;
  pos.n0PaddedReadEnd = nLast - CT1;
}

// ---- one subregion ----

void bam2Ace::prepareToGetInsertionsInReference() {
  // One counter per reference position of the subregion, holding the widest insertion any read has
  // right after that position.
  aPadsToInsert_.assign(static_cast<size_t>(n1CurrentSubregionChrPosEnd_ - n1CurrentSubregionChrPosStart_ + 1), 0);
}

// The reads of the previous subregion are owned here and deleted before refilling.
void bam2Ace::fetchReadsInSubregion() {
  for (bamRead* p : aBamReadsOfSubregion_) delete p;
  aBamReadsOfSubregion_.clear();
  const int S = n1CurrentSubregionChrPosStart_, E = n1CurrentSubregionChrPosEnd_;
  RWCString soName = pCurrentRegion_->soSequenceName_;
  // In state 'w' a leading "chr" is removed before the name is looked up in the BAM header.
  if (cChrPrefixState_ == 'w') soName.bStartsWithAndRemove("chr");
  const RWCString soRegionText = soName + ":" + soAddCommas(S) + "-" + soAddCommas(E);

  const bool bSeveral = aBamFiles_.size() > 1;
  bamRecord record;
  for (nCurrentBamFile_ = 0; nCurrentBamFile_ < static_cast<int>(aBamFiles_.size()); ++nCurrentBamFile_) {
    // With several files each is opened and closed in turn; with one file pBamFile_ is used as it
    // is already open.
    if (bSeveral) openBamFileAndIndex(nCurrentBamFile_);
    const int nReferenceId = pBamFile_->nGetReferenceId(soName.data());
    if (nReferenceId < 0) {
      if (bSeveral) closeBamFileAndIndex();
      throw InputDataError(
          "n1CurrentSubregionChrPosStart != ( nParsedStart  + 1  ), "
          "n1CurrentSubregionChrPosStart_ = " +
          soAddCommas(S) + " nParsedStart + 1 = 0 nParsedEnd = -1 soRegionForBamParseRegion = " +
          soRegionText + READS_NOTE);
    }
    try {
      bamRegionReader reader(*pBamFile_, nReferenceId, S - 1, E);
      while (reader.bNext(record.p())) fetchReadsInSubregion2(record.p());
    } catch (...) {
      if (bSeveral) closeBamFileAndIndex();
      throw;
    }
    if (bSeveral) closeBamFileAndIndex();
  }
  // With several files the loop leaves nCurrentBamFile_ equal to the file count.
  if (!bSeveral) nCurrentBamFile_ = 0;
  // a stable sort keeps records of one name in the order of their files
  std::stable_sort(aBamReadsOfSubregion_.begin(), aBamReadsOfSubregion_.end(),
                   [](const bamRead* a, const bamRead* b) { return *a < *b; });
  // One read of a name and pair state: the first (of the first BAM file)
  // unless the assembly holds that name already.
  for (size_t n = 0; n < aBamReadsOfSubregion_.size(); ++n) {
    bamRead* pRead = aBamReadsOfSubregion_[n];
    // This test needs the sort above, which puts equal records next to each other; only names
    // already placed count across files.
    pRead->bNameTaken_ = (n > 0 && *aBamReadsOfSubregion_[n - 1] == *pRead) ||
                         (aBamFiles_.size() > 1 &&
                          aNamesOfReadsPlaced_.count(soGetReadNameWithSuffix(pRead->pBam1_).data()) != 0);
  }
  // Progress goes to standard error without a newline, so later progress text for the subregion
  // continues on the same line.
  std::cerr << "subregion from " << soAddCommas(S) << " to " << soAddCommas(E) << " with "
            << soAddCommas(static_cast<long>(aBamReadsOfSubregion_.size())) << " reads. "
            << std::flush;
}

void bam2Ace::fetchReadsInSubregion2(const bam1_t* p) {
  readPositions pos;
  // Bad records are dropped without any error.
  if (!bGetChrPositions(p, pos)) return;
  if (bIsInSubregion(p, pos)) {
    // Records taken get their own copy, tagged with the file they came from.
    aBamReadsOfSubregion_.push_back(new bamRead(p, nCurrentBamFile_));
    return;
  }
  // A read not taken here is an error if it runs past E and also either starts before
  // S+size-overlap or ends past E+size-overlap, while lying inside the region. With S=1, E=1000,
  // size 1000 and overlap 100, a read at 850-1050 throws; one at 950-1050 is skipped without
  // error.
  const long T1 = pos.n1ChrPosLeftWithTrimmed, T2 = pos.n1ChrPosRightWithTrimmed;
  const long S = n1CurrentSubregionChrPosStart_, E = n1CurrentSubregionChrPosEnd_;
  const long nSize = nSubregionSize_, nOverlap = nSubregionOverlap_;
  if (T2 > E && (T1 < S + nSize - nOverlap || T2 > E + nSize - nOverlap) &&
      pCurrentRegion_->n1Start_ <= T1 && T2 <= pCurrentRegion_->n1End_)
    throw InputDataError(
        "read " + soGetReadNameWithSuffix(p) + " has length " + soAddCommas(T2 - T1 + 1) +
        " from " + soAddCommas(T1) + " to " + soAddCommas(T2) +
        " and doesn't fit into any of the subregions such as " + soAddCommas(S) + " to " +
        soAddCommas(E) + " but does fit in overall region of " +
        soAddCommas(pCurrentRegion_->n1Start_) + " to " + soAddCommas(pCurrentRegion_->n1End_) +
        "\nOne solution would be to put in sorvelrc sorvel.bam2AceSubregionOverlapSize: (a "
        "number larger than " +
        RWCString(T2 - T1 + 1) +
        ") and to put in sorvelrc sorvel.bam2AceSubregionSize: (a number that is even larger, "
        "perhaps 10x larger).\nRight now these have values " +
        soAddCommas(nOverlap) + " and " + soAddCommas(nSize) + " respectively." + READS_NOTE);
}

void bam2Ace::countInsertionsInSubregion() {
  // The flag makes getInsertionsInReferenceOneRead skip the subregion test for reads carried over
  // from the previous subregion; it must be cleared before this subregion's own reads.
  bProcessingReadsBetweenPreviousAndCurrentSubregions_ = true;
  for (bamRead* p : aReadsBetweenPreviousAndCurrentSubregions_) getInsertionsInReferenceOneRead(p->pBam1_);
  bProcessingReadsBetweenPreviousAndCurrentSubregions_ = false;
  for (bamRead* p : aBamReadsOfSubregion_) getInsertionsInReferenceOneRead(p->pBam1_);
}

void bam2Ace::getInsertionsInReferenceOneRead(const bam1_t* p) {
  if (!bProcessingReadsBetweenPreviousAndCurrentSubregions_) {
    readPositions pos;
    if (!bIsReadSortOfInSubregion(p, pos)) return;
  }
  const long S = n1CurrentSubregionChrPosStart_, E = n1CurrentSubregionChrPosEnd_;
  // Starting from the 0-based pos makes c the 1-based position just before the first aligned base;
  // an insertion after c is recorded at index c-S.
  long c = p->core.pos;  // the last reference position consumed, 1-based
  const uint32_t* pCigar = bam_get_cigar(p);
  auto noteInsertion = [&](long lLength) {
    // Insertions after positions outside S..E get no pad columns here.
    if (c >= S && c <= E) {
      unsigned int& n = aPadsToInsert_[static_cast<size_t>(c - S)];
      // Pads per position are the maximum over reads, so every read's insertion fits into the same
      // columns.
      n = std::max<unsigned int>(n, static_cast<unsigned int>(lLength));
    }
  };
  for (uint32_t n = 0; n < p->core.n_cigar; ++n) {
    const int nOp = bam_cigar_op(pCigar[n]);
    const long lLength = bam_cigar_oplen(pCigar[n]);
    switch (nOp) {
      case nCigarM:
      case nCigarEqual:
      case nCigarX:
      case nCigarD:
      case nCigarN:
        c += lLength;
        // Once the consumed position reaches E, the rest of the cigar is not examined.
        if (c >= E) return;
        break;
      case nCigarI:
        noteInsertion(lLength);
        break;
      case nCigarS:
        // Soft clips take pad columns only when trimmed bases are not ignored, matching CT1 = CA1
        // - nLeftTrim in getVariousReadPositions.
        if (!bIgnoreTrimmed_) noteInsertion(lLength);
        break;
      case nCigarH:
      case nCigarP:
        break;
      default:
        std::cerr << "warning:  some strange cigar field: " << nOp << std::endl;
        break;
    }
  }
}

// Each position's column is the sum of 1 plus its pads over all earlier positions: pads 0, 2, 0
// give columns 0, 1, 4 and 5 columns in all.
void bam2Ace::createTableForCountingAlleles() {
  const int S = n1CurrentSubregionChrPosStart_, E = n1CurrentSubregionChrPosEnd_;
  const size_t nPositions = static_cast<size_t>(E - S + 1);
  aTableColumnFromChrPosWithinSubregion_.resize(nPositions);
  long lColumn = 0;
  for (size_t j = 0; j < nPositions; ++j) {
    aTableColumnFromChrPosWithinSubregion_[j] = static_cast<int>(lColumn);
    lColumn += 1 + aPadsToInsert_[j];
  }
  // The cap keeps the table, which has 6*(nMaxQuality_+1) counters per column, from growing
  // without bound.
  if (lColumn > 200000000L)
    throw InputDataError("subregion " + soAddCommas(S) + " to " + soAddCommas(E) + " would need " +
                         soAddCommas(lColumn) + " columns for the insertions of its reads" +
                         READS_NOTE);
  nBigTablePaddedPositions_ = static_cast<int>(lColumn);
  aBigTable_.assign(static_cast<size_t>(nBigTablePaddedPositions_) * 6 * static_cast<size_t>(nMaxQuality_ + 1), 0);

  // The column before the next position's column, so pad columns after the last nonoverlapping
  // position stay inside. If that position has column 10 and 2 pads, the end is 12.
  n0CurrentSubregionTablePosEndOfNonoverlappingRegion_ =
      bLastSubregionOfRegion_
          ? nBigTablePaddedPositions_ - 1
          : nGetTableColumnFromChrPos(n1CurrentSubregionChrPosEndOfNonoverlappingRegion_ + 1) - 1;
  // The column after that of the position before the start, so pads following that earlier
  // position count as nonoverlapping.
  n0CurrentSubregionTablePosStartOfNonoverlappingRegion_ =
      bFirstSubregionOfRegion_
          ? 0
          : nGetTableColumnFromChrPos(n1CurrentSubregionChrPosStartOfNonoverlappingRegion_ - 1) + 1;
}

void bam2Ace::countAlleles() {
  // As in countInsertionsInSubregion, reads carried over from the previous subregion are counted
  // first, with the flag set.
  bProcessingReadsBetweenPreviousAndCurrentSubregions_ = true;
  for (bamRead* p : aReadsBetweenPreviousAndCurrentSubregions_) countAllelesInOneRead(p);
  bProcessingReadsBetweenPreviousAndCurrentSubregions_ = false;
  for (bamRead* p : aBamReadsOfSubregion_) countAllelesInOneRead(p);
}

void bam2Ace::countAllelesInOneRead(bamRead* pRead) {
  if (bIsBadRead(pRead->pBam1_)) return;
  const paddedRead& read = paddedReadOf(pRead);
  const readPositions& pos = read.pos;
  // A read lying inside the nonoverlapping columns that this subregion did not take adds no
  // counts.
  if (pos.cStatus == 'f') return;
  // A read of this subregion that ends before the nonoverlapping part, and whose name was chosen
  // last time, is marked decided with reason 'l' and not counted again.
  if (!bProcessingReadsBetweenPreviousAndCurrentSubregions_ &&
      pos.nTableColumnRightWithTrimmed < n0CurrentSubregionTablePosStartOfNonoverlappingRegion_ &&
      aReadsToNotBeChosenAgainFromLastTime_.count(read.soName.data())) {
    pRead->bDecided_ = true;
    pRead->cWhyDecided_ = 'l';
    return;
  }
  const int nQuality = read.nAverageQuality;
  const char* pBases = read.soBases.data();
  // Every base of the read, pads included, is counted at the read's average quality, not at its
  // own base quality; at() throws if a computed index falls outside the table.
  for (int o = pos.n0PaddedReadStart; o <= pos.n0PaddedReadEnd; ++o) {
    const int nColumn = pos.n0TableColumnOfPaddedReadStart + (o - pos.n0PaddedReadStart);
    ++aBigTable_.at(nGetIndexFromTableColumnBaseQuality(nColumn, nBaseTypeOf(pBases[o]), nQuality));
  }
}

// Per column, reads per base type are summed over qualities. If the total is at most
// nTargetDepth_, every read is a target. Otherwise types below dMinAlleleFraction_ are dropped and
// the depth is shared out proportionally, truncated and never above the reads available.
void bam2Ace::calculateTargetAlleleFrequencies() {
  const size_t nEntries = static_cast<size_t>(nBigTablePaddedPositions_) * 6;
  aTargetAlleleFrequences_.assign(nEntries, 0);
  aMinimumReadQualities_.assign(nEntries, 0);
  const unsigned int nTargetDepth = static_cast<unsigned int>(std::max(0, nTargetDepth_));
  for (int c = 0; c < nBigTablePaddedPositions_; ++c) {
    unsigned int aReadsThisBase[6];
    unsigned long lTotal = 0;
    for (int t = 0; t < 6; ++t) {
      unsigned int n = 0;
      const size_t nFirst = nGetIndexFromTableColumnBaseQuality(c, t, 0);
      for (int q = 0; q <= nMaxQuality_; ++q) n += aBigTable_[nFirst + static_cast<size_t>(q)];
      aReadsThisBase[t] = n;
      lTotal += n;
    }
    // Here aMinimumReadQualities_ stays 0, so a read of any quality can meet the target.
    if (lTotal <= nTargetDepth) {
      for (int t = 0; t < 6; ++t)
        aTargetAlleleFrequences_[static_cast<size_t>(nGetIndexFromTableColumnBase(c, t))] = aReadsThisBase[t];
      continue;
    }
    // With target 10 and counts of 30, 15 and 5 out of 50 at a fraction of 0.2, the 5 (0.1) is
    // dropped. The rest total 45, giving targets of 6 and 3.
    for (int t = 0; t < 6; ++t)
      if (static_cast<double>(static_cast<float>(aReadsThisBase[t]) / static_cast<float>(lTotal)) <
          dMinAlleleFraction_)
        aReadsThisBase[t] = 0;
    unsigned long lTotal2 = 0;
    for (int t = 0; t < 6; ++t) lTotal2 += aReadsThisBase[t];
    for (int t = 0; t < 6; ++t) {
      unsigned int nTarget = 0;
      if (lTotal2 > 0) {
        const float f = static_cast<float>(aReadsThisBase[t]) / static_cast<float>(lTotal2) *
                        static_cast<float>(nTargetDepth);
        nTarget = std::min(aReadsThisBase[t], static_cast<unsigned int>(f));
      }
      const size_t nIndex = static_cast<size_t>(nGetIndexFromTableColumnBase(c, t));
      aTargetAlleleFrequences_[nIndex] = nTarget;
      int nMinimum = nMaxQuality_;
      unsigned int nSum = 0;
      // From the best quality down, the first quality at which the running count meets the target;
      // a target of 0 gives nMaxQuality_.
      for (int q = nMaxQuality_; q >= 0; --q) {
        nSum += aBigTable_[nGetIndexFromTableColumnBaseQuality(c, t, q)];
        if (nSum >= nTarget) {
          nMinimum = q;
          break;
        }
      }
      aMinimumReadQualities_[nIndex] = static_cast<unsigned char>(nMinimum);
    }
  }
}
