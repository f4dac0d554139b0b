/*
 * Reads the ALIGNMENT lines between "printPotentialJoins {" and "} printPotentialJoins" of a
 * matches file into seqMatch records owned by aMatches_, and checks each one against the contigs
 * of the open assembly. doIt reads the file, asks the installed window factory for a window, then
 * registers the list with the global SorVel. Later edits keep the list in step. complementContig
 * turns matches. prepareForJoin deletes the matches between the two joining contigs and parks the
 * others as parkedSeqMatchTag consensus tags, recorded in aSeqMatchTags_. restoreParkedMatches
 * rebuilds matches from those tags and deletes the tags. forgetContig and forgetParkedTag drop
 * entries whose contig or tag is gone.
 */
#include "displayMatches.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "assembly.h"
#include "bIsNumericAndConvert.h"
#include "bIsNumericFloat.h"
#include "compareContigs.h"
#include "contig.h"
#include "seqMatch.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "fopenForReading.h"
#include "vek_exception.h"

// Stays null until a window library installs it; while null, doIt makes no window and
// refreshWindow does nothing.
displayMatchesWindowLayer* (*pfnMakeChoiceOfSeqMatches2Window)(displayMatches* pDisplayMatches) = nullptr;

namespace {

// Builds the suffix naming this file and the given number that closes the InputDataError messages
// below.
RWCString soSourceEnding(int nLine) { return "\n(File 'displayMatches', line " + RWCString(long(nLine)) + ")"; }

// refreshWindow acts only when the global parameters exist and they say the graphical interface is
// in use.
bool bGraphical() {
  return sorvelParameters::pGlobalSorvelParameters_ &&
         sorvelParameters::pGlobalSorvelParameters_->bUsingGraphicalInterface_;
}

// Splits on spaces, tabs, CR and LF and drops empty runs, so "ALIGNMENT  a\t12" gives the three
// tokens ALIGNMENT, a and 12; a blank string gives an empty vector.
std::vector<RWCString> aTokensOf(const char* sz) {
  std::vector<RWCString> aTokens;
  const char* p = sz;
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (!*p) break;
    const char* pStart = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
    aTokens.emplace_back(pStart, static_cast<size_t>(p - pStart));
  }
  return aTokens;
}

// The file's lines one at a time, whole whatever their length.
class lineReader {
 public:
  // The reader does not own the FILE; readFile closes it.
  explicit lineReader(FILE* pFile) : pFile_(pFile) {}
  // Frees the buffer that getline allocated and grew.
  ~lineReader() { free(szLine_); }
  lineReader(const lineReader&) = delete;
  lineReader& operator=(const lineReader&) = delete;
  bool bNext(RWCString& soLine) {
    // getline enlarges szLine_ as needed, so no line is cut. It returns -1 at end of file and on a
    // read error alike; readFile tells the two apart with ferror.
    const ssize_t n = getline(&szLine_, &nCapacity_, pFile_);
    if (n < 0) return false;
    ++nLine_;
    ssize_t nLength = n;
    while (nLength > 0 && (szLine_[nLength - 1] == '\n' || szLine_[nLength - 1] == '\r')) --nLength;
    soLine = RWCString(szLine_, static_cast<size_t>(nLength));
    return true;
  }
  // the number of the line read last, from 1
  long nLine() const { return nLine_; }

 private:
  long nLine_ = 0;
  FILE* pFile_;
  char* szLine_ = nullptr;
  size_t nCapacity_ = 0;
};

}  // namespace

displayMatches::displayMatches(const FileName& filMatches)
    : aMatches_(0, ""), filMatches_(filMatches), aSeqMatchTags_(0, "displayMatches::aSeqMatchTags_") {}

displayMatches::~displayMatches() {
  if (SorVel::pGlobalSorVel_ && SorVel::pGlobalSorVel_->pDisplayMatches_ == this)
    SorVel::pGlobalSorVel_->pDisplayMatches_ = nullptr;
  aMatches_.clearAndDestroy();
  // tags still parked belong to their contigs' tag lists
  while (aSeqMatchTags_.length() > 0) aSeqMatchTags_.removeLast();
}

// If readFile throws, the window is never made and the application never points at a partly read
// list. The window is built only after the whole list is loaded.
void displayMatches::doIt() {
  readFile();
  if (pfnMakeChoiceOfSeqMatches2Window) pChoiceOfSeqMatches2_ = pfnMakeChoiceOfSeqMatches2Window(this);
  if (SorVel::pGlobalSorVel_) SorVel::pGlobalSorVel_->pDisplayMatches_ = this;
}

void displayMatches::readFile() {
  FILE* pFile = fopenForReading(filMatches_.data());
  if (!pFile)
    throw InputDataError("could not open file " + filMatches_ + " due to error " + soGetErrno() +
                         "\nError from file displayMatches line 34\n");
  // Closes the file on every way out of readFile, including the throws below.
  std::unique_ptr<FILE, int (*)(FILE*)> closeIt(pFile, fclose);
  lineReader reader(pFile);
  RWCString soLine;
  bool bInBlock = false;
  while (reader.bNext(soLine)) {
    if (soLine.bStartsWith("printPotentialJoins {")) {
      bInBlock = true;
      break;
    }
  }
  // A file without the block is not an error unless reading failed; the list just stays empty.
  if (!bInBlock) {
    if (ferror(pFile)) throw SysRequestFailed("could not read " + filMatches_ + "\n", true);
    return;
  }
  // The assembly is looked up only once a block is found. prepareForGetContigByNameFast is called
  // before the pGetContigByNameFast lookups below.
  Assembly* pAssembly = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr;
  if (!pAssembly) throw InputDataError("no assembly is open to read the sequence matches for");
  pAssembly->prepareForGetContigByNameFast();
  while (reader.bNext(soLine)) {
    // Without a closing line, the loop reads to the end of the file.
    if (soLine.bStartsWith("} printPotentialJoins")) break;
    // Other lines inside the block are skipped.
    if (!soLine.bStartsWith("ALIGNMENT")) continue;
    std::vector<RWCString> aTokens = aTokensOf(soLine.data());
    // ALIGNMENT comment score similarity contig1 end1 start1 end1 contig2 end2 pos pos C|U
    int nRead = 0;
    int nScore = 0, nStart1 = 0, nEnd1 = 0, nPos2a = 0, nPos2b = 0;
    float fSimilarity = 0.0f;
    // nFields counts the tokens after the first, and bField(n) is true when token n exists. A line
    // starting "ALIGNMENTS" fails the first-token test and parses zero fields.
    const size_t nFields = aTokens.size() > 0 ? aTokens.size() - 1 : 0;
    auto bField = [&](size_t n) { return n <= nFields && aTokens[0] == "ALIGNMENT"; };
    // Each step counts only if all earlier ones did. For example, if token 3 is "abc", nRead stops
    // at 2 and the message says 2 tokens parsed. Tokens past the twelfth are ignored.
    if (bField(1)) ++nRead;
    if (nRead == 1 && bField(2) && bIsNumericAndConvert(aTokens[2], nScore)) ++nRead;
    if (nRead == 2 && bField(3) && bIsNumericFloat(aTokens[3], fSimilarity)) ++nRead;
    if (nRead == 3 && bField(4)) ++nRead;
    if (nRead == 4 && bField(5)) ++nRead;
    if (nRead == 5 && bField(6) && bIsNumericAndConvert(aTokens[6], nStart1)) ++nRead;
    if (nRead == 6 && bField(7) && bIsNumericAndConvert(aTokens[7], nEnd1)) ++nRead;
    if (nRead == 7 && bField(8)) ++nRead;
    if (nRead == 8 && bField(9)) ++nRead;
    if (nRead == 9 && bField(10) && bIsNumericAndConvert(aTokens[10], nPos2a)) ++nRead;
    if (nRead == 10 && bField(11) && bIsNumericAndConvert(aTokens[11], nPos2b)) ++nRead;
    if (nRead == 11 && bField(12)) ++nRead;
    if (nRead < 12)
      throw InputDataError(soLine +
                           " should have been of form ALIGNMENT (comment) (S/W score) (per cent similar) (Contig1) "
                           "(left or right) (start unpadded) (end unpadded) (Contig2) (left or right) (start "
                           "unpadded) (end unpadded) (C or U) but instead only the first " +
                           RWCString(long(nRead)) + " tokens parsed successfully" + soSourceEnding(103));
    Contig* pContig1 = pAssembly->pGetContigByNameFast(aTokens[4]);
    if (!pContig1) throw InputDataError("couldn't find any contig with name " + aTokens[4] + soSourceEnding(120));
    Contig* pContig2 = pAssembly->pGetContigByNameFast(aTokens[8]);
    if (!pContig2) throw InputDataError("couldn't find any contig with name " + aTokens[8] + soSourceEnding(124));
    // Token 12 exists and is non-empty here, and only its first character is checked, so "Cx"
    // counts as C.
    const char cCorU = aTokens[12][0];
    if (cCorU != 'C' && cCorU != 'U')
      throw InputDataError(soLine +
                           " should have been of form (S/W score) (Contig1) (start unpadded) (end unpadded) (Contig2) "
                           "(start unpadded) (end unpadded) (C or U) but C or U was " +
                           RWCString(cCorU) + soSourceEnding(135));
    const bool bComplemented = cCorU == 'C';
    // Positions outside their contig, or ranges that no match of this
    // orientation can have, are the file's fault: refused before a record
    // is made of them.
    const RWCString soWhere = "line " + RWCString(reader.nLine()) + " of " + filMatches_ + ": ";
    // The entries refer to aTokens strings, so they are used only within this iteration.
    const struct {
      Contig* pContig;
      const RWCString& soName;
      int nPos;
    } aPositions[] = {{pContig1, aTokens[4], nStart1},
                      {pContig1, aTokens[4], nEnd1},
                      {pContig2, aTokens[8], nPos2a},
                      {pContig2, aTokens[8], nPos2b}};
    // Every position must lie in 1 to the unpadded length of its contig: for a contig of length
    // 500, both 0 and 501 are refused.
    for (const auto& p : aPositions) {
      const int nLength = p.pContig->nGetUnpaddedSeqLength();
      if (p.nPos < 1 || p.nPos > nLength)
        throw InputDataError(soWhere + soLine + " has position " + RWCString(long(p.nPos)) + " outside contig " +
                             p.soName + ", whose unpadded positions run from 1 to " + RWCString(long(nLength)) +
                             soSourceEnding(__LINE__));
    }
    // the file gives each range from its lower position: a range that runs
    // down is the wrong one (the first when both disagree with the mark)
    const RWCString& soWrongWay = nStart1 > nEnd1 ? aTokens[4] : aTokens[8];
    // For a C match, the second range is handed on high to low. With 10 20 on the line, nPos2a
    // becomes 20 and nPos2b becomes 10, for both the check and the new record.
    if (bComplemented) std::swap(nPos2a, nPos2b);
    if (!seqMatch::bRunsTheRightWay(pContig1, pContig2, nStart1, nPos2a, nEnd1, nPos2b, bComplemented))
      throw InputDataError(soWhere + soLine + " has positions in " + soWrongWay +
                           " that run the wrong way for a match marked " + cCorU + soSourceEnding(__LINE__));
    // Any token other than "left", including a misspelling, gives 2.
    const unsigned char ucEnd1 = aTokens[5] == "left" ? 1 : 2;
    const unsigned char ucEnd2 = aTokens[9] == "left" ? 1 : 2;
    // The unique_ptr frees the match if anything throws before the append; release then hands
    // ownership to aMatches_.
    std::unique_ptr<seqMatch> pMatch(new seqMatch(pContig1, pContig2, nStart1, nPos2a, nEnd1, nPos2b, bComplemented,
                                                  fSimilarity, ucEnd1, ucEnd2));
    pMatch->nScore_ = nScore;
    pMatch->soComment_ = aTokens[1];
    aMatches_.append(pMatch.release());
  }
  if (ferror(pFile)) throw SysRequestFailed("could not read " + filMatches_ + "\n", true);
}

void displayMatches::refreshWindow() {
  if (bGraphical() && pChoiceOfSeqMatches2_) {
    pChoiceOfSeqMatches2_->loadWindowWithSeqMatches();
    pChoiceOfSeqMatches2_->raiseWindow();
  }
}

void displayMatches::complementContig(Contig* pContig) {
  bool bChanged = false;
  // Each match with the contig on either side is turned; the window is reloaded only if at least
  // one was.
  for (int n = aMatches_.length() - 1; n >= 0; --n) {
    seqMatch* pMatch = aMatches_[n];
    const bool b0 = pMatch->pContig_[0] == pContig, b1 = pMatch->pContig_[1] == pContig;
    if (!b0 && !b1) continue;
    // a match of the contig with itself turns on both sides, so that its
    // two regions stay paired as before
    if (b0) pMatch->complementContig(0);
    if (b1) pMatch->complementContig(1);
    bChanged = true;
  }
  if (bChanged) refreshWindow();
}

void displayMatches::prepareForJoin(const compareContigs* pCompareContigs) {
  fprintf(stderr, "in displayMatches::prepareForJoin\n");
  Contig* c1 = pCompareContigs->pContig1_;
  Contig* c2 = pCompareContigs->pContig2_;
  // The loop walks down because removeAt shifts later entries; going down leaves the unvisited
  // indices unchanged.
  for (int n = aMatches_.length() - 1; n >= 0; --n) {
    seqMatch* pMatch = aMatches_[n];
    Contig* p0 = pMatch->pContig_[0];
    Contig* p1 = pMatch->pContig_[1];
    const bool bIn0 = p0 == c1 || p0 == c2, bIn1 = p1 == c1 || p1 == c2;
    if (!bIn0 && !bIn1) continue;
    // A match between the two joining contigs, in either order, is deleted outright.
    if ((p0 == c1 && p1 == c2) || (p0 == c2 && p1 == c1)) {
      delete aMatches_.removeAt(static_cast<size_t>(n));
      continue;
    }
    if (bIn0 && bIn1) {
      // both regions lie in one of the joined contigs, which goes away
      fprintf(stderr, "match of %s with itself at %d-%d and %d-%d is left out of the list by the join\n",
              p0->soGetName().data(), pMatch->nUnpaddedStartConsPos_[0], pMatch->nUnpaddedEndConsPos_[0],
              pMatch->nUnpaddedStartConsPos_[1], pMatch->nUnpaddedEndConsPos_[1]);
      delete aMatches_.removeAt(static_cast<size_t>(n));
      continue;
    }
    // Only one side lies on a joining contig here: nThis is that side, and nOther is the third
    // contig.
    const int nThis = bIn0 ? 0 : 1, nOther = 1 - nThis;
    Contig* pContig = pMatch->pContig_[nThis];
    // Brought up to date before nPaddedIndex converts the unpadded ends below.
    pContig->makePaddedFromUnpaddedCurrent();
    const int a = pMatch->nUnpaddedStartConsPos_[nThis], b = pMatch->nUnpaddedEndConsPos_[nThis];
    // The tag spans the padded positions of the lower and upper unpadded ends, so a side given as
    // 40 to 25 is stored over the padded positions of 25 to 40.
    parkedSeqMatchTag* pTag =
        new parkedSeqMatchTag(nullptr, pContig, "seqMatch", pContig->nPaddedIndex(std::min(a, b)),
                              pContig->nPaddedIndex(std::max(a, b)), false, pMatch->soComment_, "sorvel", "", false);
    pTag->pOtherContig_ = pMatch->pContig_[nOther];
    pTag->nOtherStart_ = std::min(pMatch->nUnpaddedStartConsPos_[nOther], pMatch->nUnpaddedEndConsPos_[nOther]);
    pTag->nOtherEnd_ = std::max(pMatch->nUnpaddedStartConsPos_[nOther], pMatch->nUnpaddedEndConsPos_[nOther]);
    pTag->nScoreOfMatch_ = pMatch->nScore_;
    pTag->fPercentSimilarityOfMatch_ = pMatch->fPercentSimilarity_;
    pTag->ucThisContigEnd_ = pMatch->ucContigEnd_[nThis];
    pTag->ucOtherContigEnd_ = pMatch->ucContigEnd_[nOther];
    pTag->bMatchComplemented_ = pMatch->bComplemented_;
    // The tag goes into the contig's tag list and is also recorded in aSeqMatchTags_; the match
    // itself is then deleted.
    pContig->addConsensusTag(pTag);
    aSeqMatchTags_.append(pTag);
    delete aMatches_.removeAt(static_cast<size_t>(n));
  }
}

void displayMatches::processListAfterJoin(compareContigs*) {
  fprintf(stderr, "in displayMatches::processListAfterJoin\n");
  // The tags are read from whatever contig holds them by now, through pTag->pContig_.
  restoreParkedMatches();
}

void displayMatches::restoreParkedMatches() {
  for (int n = 0; n < aSeqMatchTags_.length(); ++n) {
    parkedSeqMatchTag* pTag = aSeqMatchTags_[n];
    Contig* pContig = pTag->pContig_;
    // The padded range is turned back into unpadded positions on the tag's current contig.
    const int nStart = pContig->nUnpaddedIndex(pTag->nPaddedConsPosStart_);
    const int nEnd = pContig->nUnpaddedIndex(pTag->nPaddedConsPosEnd_);
    int nOtherStart = pTag->nOtherStart_, nOtherEnd = pTag->nOtherEnd_;
    // This mirrors readFile: for a complemented match, the other side goes back high to low, so 10
    // and 20 become 20 and 10.
    if (pTag->bMatchComplemented_) std::swap(nOtherStart, nOtherEnd);
    std::unique_ptr<seqMatch> pMatch(new seqMatch(pContig, pTag->pOtherContig_, nStart, nOtherStart, nEnd, nOtherEnd,
                                                  pTag->bMatchComplemented_, pTag->fPercentSimilarityOfMatch_,
                                                  pTag->ucThisContigEnd_, pTag->ucOtherContigEnd_));
    pMatch->nScore_ = pTag->nScoreOfMatch_;
    pMatch->soComment_ = pTag->soComment_;
    aMatches_.append(pMatch.release());
    // Each tag leaves its contig's list here and is deleted after the loop, so no contig keeps a
    // pointer to a deleted tag.
    pContig->removeConsensusTag(pTag);
  }
  for (int n = aSeqMatchTags_.length() - 1; n >= 0; --n) delete aSeqMatchTags_[n];
  while (aSeqMatchTags_.length() > 0) aSeqMatchTags_.removeLast();
  // The window is refreshed even when no tag was parked.
  refreshWindow();
}

void displayMatches::forgetContig(Contig* pContig) {
  bool bChanged = false;
  // The loop walks down for the same reason as in prepareForJoin. The message is printed before
  // the delete because it reads the match.
  for (int n = aMatches_.length() - 1; n >= 0; --n) {
    seqMatch* pMatch = aMatches_[n];
    if (pMatch->pContig_[0] != pContig && pMatch->pContig_[1] != pContig) continue;
    fprintf(stderr, "the match of %s at %d-%d with %s at %d-%d is left out of the list: %s is gone\n",
            pMatch->pContig_[0]->soGetName().data(), pMatch->nUnpaddedStartConsPos_[0],
            pMatch->nUnpaddedEndConsPos_[0], pMatch->pContig_[1]->soGetName().data(),
            pMatch->nUnpaddedStartConsPos_[1], pMatch->nUnpaddedEndConsPos_[1], pContig->soGetName().data());
    delete aMatches_.removeAt(static_cast<size_t>(n));
    bChanged = true;
  }
  if (bChanged) refreshWindow();
}

// Tags are compared by address, so a plain tag pointer is enough. Only the first equal entry is
// removed; the tag itself is not deleted here, and a pointer not in the list does nothing.
void displayMatches::forgetParkedTag(tag* pTag) {
  for (int n = 0; n < aSeqMatchTags_.length(); ++n) {
    if (aSeqMatchTags_[n] != pTag) continue;
    parkedSeqMatchTag* p = aSeqMatchTags_[n];
    // The message reads the tag's fields, so it comes before removeAt.
    fprintf(stderr, "the match with %s at %d-%d lay off the joined contig and is left out of the list\n",
            p->pOtherContig_->soGetName().data(), p->nOtherStart_, p->nOtherEnd_);
    aSeqMatchTags_.removeAt(static_cast<size_t>(n));
    return;
  }
}
