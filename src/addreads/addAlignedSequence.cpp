/*
 * Turns each piece of a two-genome alignment file into a new read placed beside an existing
 * reference read in the open assembly, then saves the assembly to a new ace file. Each piece is
 * four lines: a chimp header, the padded chimp bases, a human header and the padded human bases.
 * The human bases must match the reference read. Columns of pads are first inserted into the
 * contig where the human side has gaps. The new read then follows the reference read's consensus
 * positions, gets a phd file of its own, and the assembly is saved once every piece has been
 * added.
 */
#include "addAlignedSequence.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>

#include "addReadsRun.h"
#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "bIsNumericAndConvert.h"
#include "contig.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "soGetDateTime.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// One whole line without its newline; false at the end of the file (with
// bEndedWithoutNewline telling whether some characters came before it).
bool bReadWholeLine(FILE* pFile, RWCString& soLine, bool& bEndedWithoutNewline) {
  // getline allocates the buffer itself; it is freed on both the end-of-file path and the success
  // path.
  char* sz = nullptr;
  size_t nCapacity = 0;
  const ssize_t n = getline(&sz, &nCapacity, pFile);
  bEndedWithoutNewline = false;
  // A negative count means end of file or a read error; either way the line comes back empty and
  // false.
  if (n < 0) {
    free(sz);
    soLine = RWCString();
    return false;
  }
  soLine = RWCString(sz, size_t(n));
  free(sz);
  // Only a final newline is stripped, so "ACGT\n" gives "ACGT"; a last line "ACGT" with no newline
  // also returns true but sets bEndedWithoutNewline.
  if (soLine.length() > 0 && soLine[soLine.length() - 1] == '\n')
    soLine.truncate(size_t(soLine.length() - 1));
  else
    bEndedWithoutNewline = true;
  return true;
}

// Collects the tokens in order until soGetNextToken gives a null string, so an empty line yields
// an empty vector.
std::vector<RWCString> aTokens(const RWCString& soLine) {
  std::vector<RWCString> a;
  size_t nPos = 0;
  for (;;) {
    RWCString so = soLine.soGetNextToken(nPos);
    if (so.isNull()) break;
    a.push_back(so);
  }
  return a;
}

// Skips exactly strlen(szKey) characters without checking them, so callers test bStartsWith first;
// "start=23459" with "start=" gives n = 23459.
bool bNumberAfter(const RWCString& soToken, const char* szKey, int& n) {
  return bIsNumericAndConvert(soToken.soGetRestOfString(strlen(szKey)), n);
}

// Every assembly access in this file goes through here, so working without an open assembly fails
// loudly instead of dereferencing null.
Assembly* pOpenAssembly() {
  Assembly* p = Assembly::pGetCurrentAssembly();
  if (!p) throw ProgramLogicError("-addAlignedSequence needs an open assembly");
  return p;
}

}  // namespace

addAlignedSequence::addAlignedSequence(const FileName& filAceFile, const FileName& filNewAceFile,
                                       const RWCString& soFastaFile, const RWCString& soPhdFileWithWRItem)
    : filAceFile_(filAceFile), filNewAceFile_(filNewAceFile), soFastaFile_(soFastaFile),
      soPhdFileWithWRItem_(soPhdFileWithWRItem) {}

void addAlignedSequence::doIt() {
  // The assembly must be open before reading the pieces, because each piece looks up and changes
  // it; saving comes last so a failing piece leaves no new ace file.
  automatedSorvelInit(filAceFile_);
  readAlignedSequenceFastaFile();
  saveAssembly();
  std::cerr << "Wrote new ace file: " << filSaved_.data() << std::endl;
}

void addAlignedSequence::readAlignedSequenceFastaFile() {
  FILE* pFile = fopen(soFastaFile_.data(), "r");
  if (!pFile) throw InputDataError("couldn't open " + soFastaFile_ + " error: " + soGetErrno() + "\n");
  // The closer runs fclose on every way out, including the InputDataErrors thrown while parsing.
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } close{pFile};
  // the reference read must exist before anything changes
  findExistingReadWithWRItem();
  // bFirst separates an empty file, which is an error, from the normal end after at least one
  // piece.
  bool bFirst = true;
  for (;;) {
    alignmentPiece* pRaw = nullptr;
    bool bEndOfFile = false;
    getChimpHeaderLine(pFile, pRaw, bEndOfFile);
    if (bEndOfFile) {
      if (bFirst) throw InputDataError("premature end of " + soFastaFile_ + " while looking for 1st line\n");
      break;
    }
    // Ownership of the piece is taken at once, so it is deleted at the end of each pass and when a
    // later step throws.
    std::unique_ptr<alignmentPiece> pPiece(pRaw);
    bFirst = false;
    getPaddedChimpSequence(pFile, pPiece.get());
    getHumanHeaderLine(pFile, pPiece.get());
    getPaddedHumanSequence(pFile, pPiece.get());
    // The reference read is looked up by name again for each piece, after the previous piece has
    // added a read and pad columns to its contig.
    findExistingReadWithWRItem();
    makeReadOutOfThisAlignmentPiece(pPiece.get());
  }
  // The assembly is marked changed only after every piece has been added without an exception.
  pOpenAssembly()->bChanged_ = true;
}

void addAlignedSequence::getChimpHeaderLine(FILE* pFile, alignmentPiece*& pPiece, bool& bEndOfFile) {
  RWCString soLine;
  bool bNoNewline = false;
  bEndOfFile = !bReadWholeLine(pFile, soLine, bNoNewline);
  if (bEndOfFile) return;
  // pOwn deletes the piece if a check below throws; it is released only at the end, when the
  // caller takes it over through pPiece.
  pPiece = new alignmentPiece();
  std::unique_ptr<alignmentPiece> pOwn(pPiece);
  const RWCString soStart = soFastaFile_ +
                            " chimp header line should have been of the form: >chr13 chimp_unpadded_chr_positions: "
                            "start=23459 end=24573 strand=+ padded_seq_length=459\n";
  auto fail = [&](const char* szWhy) { throw InputDataError(soStart + szWhy + soLine + "\n"); };
  const std::vector<RWCString> a = aTokens(soLine);
  // The six tokens are checked in a fixed order; extra tokens after the sixth are ignored.
  if (a.size() < 6) fail("but did not have enough tokens:\n");
  if (!a[0].bStartsWith(">chr")) fail("but didn't start with >chr Line:\n");
  if (a[1] != "chimp_unpadded_chr_positions:") fail(" but \"chimp_unpadded_positions:\" was missing.  Line:\n");
  if (!a[2].bStartsWith("start=")) fail(" but \"start=\" was missing.  Line:\n");
  if (!a[3].bStartsWith("end=")) fail(" but \"end=\" was missing.  Line:\n");
  if (!a[4].bStartsWith("strand=")) fail(" but \"strand=\" was missing.  Line:\n");
  // Seven is the length of "strand=", so "strand=+" gives "+"; anything other than a single + or -
  // fails.
  const RWCString soStrand = a[4].soGetRestOfString(7);
  if (soStrand != "+" && soStrand != "-") fail(" but \"strand=\" was not followed by + or -.  Line:\n");
  if (!a[5].bStartsWith("padded_seq_length=")) fail(" but \"padded_seq_length=\" was missing.  Line:\n");
  // The numbers are parsed only after every prefix check has passed, so bNumberAfter always skips
  // a known prefix.
  if (!bNumberAfter(a[2], "start=", pPiece->nUnpaddedStartA_)) fail(" but start=(#) was not numeric.  Line:\n");
  if (!bNumberAfter(a[3], "end=", pPiece->nUnpaddedEndA_)) fail(" but end=(#) was not numeric.  Line:\n");
  if (!bNumberAfter(a[5], "padded_seq_length=", pPiece->nPaddedAlignmentLength_))
    fail(" but padded_seq_length=(#) was not numeric.  Line:\n");
  // The leading ">" is dropped, so ">chr13" gives "chr13".
  pPiece->soChromosomeA_ = a[0].soGetRestOfString(1);
  pPiece->bPlusStrandA_ = soStrand == "+";
  pOwn.release();
}

void addAlignedSequence::getPaddedChimpSequence(FILE* pFile, alignmentPiece* pPiece) {
  bool bNoNewline = false;
  // The chimp line must be a complete line ending in a newline; a final line without one counts as
  // a premature end.
  if (!bReadWholeLine(pFile, pPiece->soPaddedBasesA_, bNoNewline) || bNoNewline)
    throw InputDataError("premature end of file " + soFastaFile_ + " while reading chimp sequence\n");
  // With padded_seq_length=459 the line must hold exactly 459 characters, gaps included.
  if (pPiece->soPaddedBasesA_.length() != pPiece->nPaddedAlignmentLength_)
    throw InputDataError(soFastaFile_ + ": the chimp sequence has " + RWCString(long(pPiece->soPaddedBasesA_.length())) +
                         " characters, not padded_seq_length=" + RWCString(long(pPiece->nPaddedAlignmentLength_)) +
                         " (pAlignmentPiece->soPaddedBasesA_.nCurrentLength_ == "
                         "pAlignmentPiece->nPaddedAlignmentLength_)\n");
}

void addAlignedSequence::getHumanHeaderLine(FILE* pFile, alignmentPiece* pPiece) {
  RWCString soLine;
  bool bNoNewline = false;
  if (!bReadWholeLine(pFile, soLine, bNoNewline))
    throw InputDataError(soFastaFile_ + " ended prematurely while looking for human header line\n");
  const RWCString soStart =
      "in file " + soFastaFile_ +
      " header header line should have been of the form: >chr7 human_unpadded_chr_positions: start=29475465 "
      "end=29475500 desired_human_unpadded_chr_positions: start=29475465 end=29475500 seq_length=36 but ";
  auto fail = [&](const char* szWhy) { throw InputDataError(soStart + szWhy + " line:\n" + soLine + "\n"); };
  const std::vector<RWCString> a = aTokens(soLine);
  // Eight tokens are needed, in a fixed order; the desired start and end give the chromosome
  // stretch that the reference read holds.
  if (a.size() < 8) fail("did not have enough tokens.");
  if (!a[0].bStartsWith(">chr")) fail("1st token didn't start with \">chr\"");
  if (a[1] != "human_unpadded_chr_positions:") fail("2nd token wasn't human_unpadded_chr_positions:");
  if (!a[2].bStartsWith("start=")) fail("couldn't find start= where it should be");
  if (!a[3].bStartsWith("end=")) fail("couldn't find end= where it should be");
  if (a[4] != "desired_human_unpadded_chr_positions:")
    fail("couldn't find desired_human_unpadded_chr_positions: where it should be");
  if (!a[5].bStartsWith("start=")) fail("couldn't find start= on desired human unpadded chr positions");
  if (!a[6].bStartsWith("end=")) fail("couldn't find end= on desired human unpadded chr positions");
  if (!a[7].bStartsWith("seq_length=")) fail("couldn't find seq_length= where it should be");
  int nLength = 0;
  if (!bNumberAfter(a[2], "start=", pPiece->nUnpaddedStartB_)) fail("human start wasn't numeric");
  if (!bNumberAfter(a[3], "end=", pPiece->nUnpaddedEndB_)) fail("human end wasn't numeric");
  if (!bNumberAfter(a[5], "start=", pPiece->nDesiredUnpaddedStartB_)) fail("desired human start wasn't numeric");
  if (!bNumberAfter(a[6], "end=", pPiece->nDesiredUnpaddedEndB_)) fail("desired human end wasn't numeric");
  if (!bNumberAfter(a[7], "seq_length=", nLength)) fail("padded seq length wasn't numeric");
  pPiece->soChromosomeB_ = a[0].soGetRestOfString(1);
  // The human seq_length must equal the chimp padded length, so both padded lines have the same
  // length.
  if (nLength != pPiece->nPaddedAlignmentLength_)
    throw InputDataError("chimp says padded length is " + RWCString(long(pPiece->nPaddedAlignmentLength_)) +
                         " and human says " + RWCString(long(nLength)) + " but they should be equal\n");
}

void addAlignedSequence::getPaddedHumanSequence(FILE* pFile, alignmentPiece* pPiece) {
  bool bNoNewline = false;
  // Unlike the chimp line, a human line may end the file without a newline; only its length is
  // checked against the padded length.
  bReadWholeLine(pFile, pPiece->soPaddedBasesB_, bNoNewline);
  if (pPiece->soPaddedBasesB_.length() != pPiece->nPaddedAlignmentLength_)
    throw InputDataError(soFastaFile_ + ": the human sequence has " + RWCString(long(pPiece->soPaddedBasesB_.length())) +
                         " characters, not seq_length=" + RWCString(long(pPiece->nPaddedAlignmentLength_)) +
                         " (pAlignmentPiece->soPaddedBasesB_.nCurrentLength_ == "
                         "pAlignmentPiece->nPaddedAlignmentLength_)\n");
}

void addAlignedSequence::findExistingReadWithWRItem() {
  // The read name is the phd file's base name cut at ".phd.", so a path ending in "abc.phd.2"
  // gives "abc".
  RWCString soReadName = FileName(soPhdFileWithWRItem_).soGetBasename();
  if (!soReadName.bContainsAndRemoveToEnd(".phd."))
    throw InputDataError("-phdWithWRItem " + soPhdFileWithWRItem_ +
                         " is not the name of a phd file (<read>.phd.<version>)\n");
  pExistingReadWithWRItem_ = pOpenAssembly()->pGetLocatedFragmentByName(soReadName);
  if (!pExistingReadWithWRItem_)
    throw InputDataError("there is no read " + soReadName + " (of -phdWithWRItem " + soPhdFileWithWRItem_ +
                         ") in the assembly\n");
}

// The padded consensus position of the reference read's base at a
// chromosome position of side B.
int addAlignedSequence::nConsPosOfChromosomePosition(const alignmentPiece* pPiece, int nChromosomePos) const {
  // u is the 1-based count of unpadded bases from the desired start. With start 1000 and position
  // 1002, u = 3; for the read "AC*GT" with nAlignStart_ 50, the third non-pad base is at n = 4,
  // giving consensus 53.
  const LocatedFragment* pRef = pExistingReadWithWRItem_;
  // The difference is taken in long long so that extreme ints cannot overflow before the
  // comparison.
  const long long u = (long long)nChromosomePos - pPiece->nDesiredUnpaddedStartB_ + 1;
  int nCount = 0;
  for (int n = 1; n <= pRef->length(); ++n) {
    if ((*pRef)[n].bIsPad()) continue;
    if (++nCount == u) return n + pRef->nAlignStart_ - 1;
  }
  // Reached when u is below 1 or beyond the read's bases; nCount then holds the read's total count
  // of non-pad bases.
  throw InputDataError("chromosome position " + RWCString(long(nChromosomePos)) + " of a piece of " + soFastaFile_ +
                       " lies outside the reference read " + pRef->soName_ + ", which holds " + RWCString(long(nCount)) +
                       " bases from chromosome position " + RWCString(long(pPiece->nDesiredUnpaddedStartB_)) + "\n");
}

void addAlignedSequence::checkReferenceBase(int nConsPos, char cHumanBase) const {
  const LocatedFragment* pRef = pExistingReadWithWRItem_;
  // The consensus position becomes a 1-based index into the read; a position outside the read
  // compares as a space.
  const int i = nConsPos - pRef->nAlignStart_ + 1;
  const char cRef = i >= 1 && i <= pRef->length() ? (*pRef)[i].cGetBase() : ' ';
  // The comparison ignores case, so an upper-case human base matches a lower-case read base.
  if (tolower((unsigned char)cRef) != tolower((unsigned char)cHumanBase))
    throw InputDataError("a piece of " + soFastaFile_ + " has human base " + RWCString(cHumanBase) +
                         " where the reference read " + pRef->soName_ + " has " + RWCString(cRef) +
                         " at consensus position " + RWCString(long(nConsPos)) +
                         " (pExistingReadWithWRItem_->ntGetFragFromConsPos( nConsPos ).cGetBase() == tolower( "
                         "cHumanBaseInAlignment ))\n");
}

void addAlignedSequence::insertColumnsOfPadsInAssembly(alignmentPiece* pPiece) {
  LocatedFragment* pRef = pExistingReadWithWRItem_;
  Contig* pContig = pRef->pContig_;
  // g starts one column right of the last human base, and the walk goes from right to left, so
  // columns inserted at m + 1 never shift positions still to be visited.
  int g = nConsPosOfChromosomePosition(pPiece, pPiece->nUnpaddedEndB_) + 1;
  int nCount = 0;
  const RWCString& soB = pPiece->soPaddedBasesB_;
  for (int i = soB.length() - 1; i >= 0; --i) {
    // Gaps are counted until the next human base to their left; gaps before the first human base
    // are never inserted, since the loop ends first.
    if (soB[i] == '-') {
      ++nCount;
      continue;
    }
    int m = g - 1;
    while (m >= pRef->nAlignStart_ && m <= pRef->nGetAlignEnd() && pRef->ntGetFragFromConsPos(m).bIsPad()) --m;
    checkReferenceBase(m, soB[i]);
    // Pad columns already between this base and the previous one are reused. With human "AC--G"
    // and no existing pads between C and G, two columns go in right after C.
    const int nExisting = g - m - 1;
    for (int n = nExisting; n < nCount; ++n) pContig->insertColOfPads(m + 1);
    nCount = 0;
    g = m;
  }
}

void addAlignedSequence::addBasesAndPadsToChimpSequence(alignmentPiece* pPiece) {
  LocatedFragment* pRef = pExistingReadWithWRItem_;
  Contig* pContig = pRef->pContig_;
  // The position tables are rebuilt because insertColumnsOfPadsInAssembly has just added columns.
  pContig->setUnpaddedPositionsArray();
  pContig->setPaddedPositionsArray();
  const int p0 = nConsPosOfChromosomePosition(pPiece, pPiece->nUnpaddedStartB_);
  // u is one less than the unpadded index of the first human base, so the first increment below
  // lands on it.
  int u = pContig->nUnpaddedIndex(p0) - 1;
  const RWCString& soA = pPiece->soPaddedBasesA_;
  const RWCString& soB = pPiece->soPaddedBasesB_;
  if (soA.length() != soB.length())
    throwFailedAssertion("addAlignedSequence.cpp", __LINE__,
                         "pAlignmentPiece->soPaddedBasesA_.length() == pAlignmentPiece->soPaddedBasesB_.length()");
  const int nQuality = sorvelParameters::pGlobalSorvelParameters_->nAddAlignedSequenceQualityOfBases_;
  // Every new base gets this one quality, so it must fit the quality range.
  if (nQuality < 0 || nQuality > ucQualityMax)
    throw InputDataError("sorvel.addAlignedSequenceQualityOfBases is " + RWCString(long(nQuality)) +
                         ", outside 0 to " + RWCString(long(ucQualityMax)) + "\n");
  LocatedFragment* pRead = pNewRead_;
  auto append = [&](char c) {
    // Chimp gaps become pads, bases become lower case, and each Ntide gets a point position to
    // keep the two arrays in step.
    pRead->appendNtide(Ntide(c == '-' ? '*' : (char)tolower((unsigned char)c), (unsigned char)nQuality));
    pRead->appendPointPos(0);
  };
  // side-A characters before the first side-B base lie in the columns just
  // before it, as the unaligned start of a read does
  int nLeading = 0;
  while (nLeading < soB.length() && soB[nLeading] == '-') ++nLeading;
  // Leading columns with gaps on side B sit just left of p0; with two of them the read starts at
  // p0 - 2.
  pRead->nAlignStart_ = p0 - nLeading;
  int nLast = p0 - 1, nGaps = 0;
  for (int i = 0; i < nLeading; ++i) append(soA[i]);
  // The comma makes the padded-from-unpadded table current before its pointer is taken.
  const paddedFromUnpadded* pPadded = (pContig->makePaddedFromUnpaddedCurrent(), pContig->pPaddedFromUnpadded_);
  for (int i = nLeading; i < soA.length(); ++i) {
    const char a = soA[i], b = soB[i];
    int p = 0;
    if (b != '-') {
      ++u;
      p = pPadded->nPaddedFromUnpadded(u);
      checkReferenceBase(p, b);
    }
    // Columns with a gap on either side take the next read position without a consensus anchor;
    // only columns with bases on both sides fix the read to position p.
    if (a == '-' || b == '-') {
      ++nGaps;
    } else {
      // Pads fill the consensus columns the piece does not cover. With nLast 100, one gap column
      // and p 104, 104 - 100 - 1 - 1 = 2 pads go in, so the base lands at 104.
      for (int n = p - nLast - nGaps - 1; n > 0; --n) {
        pRead->appendNtide(Ntide('*', (unsigned char)nQuality));
        pRead->appendPointPos(0);
      }
      nGaps = 0;
      nLast = p;
    }
    append(a);
  }
  // The clip ranges span the whole read, so every base counts as aligned and of high quality.
  pRead->nQualityClipStart_ = pRead->nAlignClipStart_ = pRead->nAlignStart_;
  pRead->nQualityClipEnd_ = pRead->nAlignClipEnd_ = pRead->nGetAlignEnd();
  pRead->bNoHighQualitySegment_ = false;
  pRead->bWholeReadUnaligned_ = false;
}

void addAlignedSequence::makeReadOutOfThisAlignmentPiece(alignmentPiece* pPiece) {
  // The columns are inserted before the read is built, so the consensus positions used below
  // already include them.
  insertColumnsOfPadsInAssembly(pPiece);
  Assembly* pAssembly = pOpenAssembly();
  Contig* pContig = pExistingReadWithWRItem_->pContig_;
  // a name the assembly does not hold yet
  const RWCString soBase = "chimp_" + pPiece->soChromosomeA_ + "_" + RWCString(long(pPiece->nUnpaddedStartA_));
  RWCString soName = soBase;
  // Names are tried as "chimp_chr13_23459", then with "_2", "_3" and so on until no read in the
  // assembly has that name.
  for (int n = 2; pAssembly->pGetLocatedFragmentByName(soName); ++n) soName = soBase + "_" + RWCString(long(n));
  pNewRead_ = new LocatedFragment(soName, false, pContig, 1);
  // The point-position array gets 10% more room than the padded length plus one (459 gives 505),
  // as pads may be added beyond it.
  pNewRead_->createPointPosArray2('l', (unsigned long)(pPiece->soPaddedBasesB_.length() * 1.1) + 1, false);
  addBasesAndPadsToChimpSequence(pPiece);
  pContig->addLocatedFragment(pNewRead_);
  pAssembly->setReadsSortedByReadNameOutOfDate();
  // The contig's longest-read figure is raised if the new read is longer than any before.
  if (pNewRead_->length() > pContig->nLongestReadInLeftEndList_) pContig->nLongestReadInLeftEndList_ = pNewRead_->length();
  pContig->setChanged();

  // a phd file version that no file of the phd directory has yet
  const RWCString soPhdDir = soModelPhdDirectory();
  int nVersion = 1;
  struct stat st;
  while (stat((soPhdDir + "/" + soName + ".phd." + RWCString(long(nVersion))).data(), &st) == 0) ++nVersion;
  pNewRead_->nVersion_ = nVersion;
  pNewRead_->soPHDFilename_ = soName + ".phd." + RWCString(long(nVersion));
  pNewRead_->soChromatFilename_ = "no_chromat";
  const time_t tNow = time(nullptr);
  char szTime[64];
  // ctime_r needs at least 26 bytes; its trailing newline is stripped below.
  ctime_r(&tNow, szTime);
  RWCString soTime(szTime);
  soTime.stripTrailingWhitespaceFast();
  pNewRead_->soPHDTimeStamp_ = soTime;
  const RWCString soDate = soGetDateTime(2);
  (new wholeReadItem(pNewRead_, "fake", "sorvel", soDate, ""))->appendThyself();
  (new wholeReadItem(pNewRead_, "part-of-chromosome", "sorvel", soDate,
                     "chimp " + pPiece->soChromosomeA_ + " 1-based-chromosome-positions: start=" +
                         RWCString(long(pPiece->nUnpaddedStartA_)) + " end=" + RWCString(long(pPiece->nUnpaddedEndA_)) +
                         " strand=" + (pPiece->bPlusStrandA_ ? "+" : "-")))
      ->appendThyself();
  // The phd file is written under the version chosen above, so an existing phd file is not
  // overwritten.
  pNewRead_->writePHD(pNewRead_->soPHDFilename_);
}

void addAlignedSequence::saveAssembly() {
  filSaved_ = filAddReadsNewAceFile(filAceFile_, filNewAceFile_);
  Assembly* pAssembly = pOpenAssembly();
  // The read count is brought up to date before saving, as reads were added without it being
  // updated.
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  saveAssemblyOfBatchRun(pAssembly, filSaved_);
}
