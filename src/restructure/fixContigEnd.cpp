#include "fixContigEnd.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigEndScriptRuns.h"
#include "fullSmithWaterman.h"
#include "getAlignment.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "paddedPieceOfRead.h"
#include "runProgramAndWait.h"
#include "soAddCommas.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

const char szSource[] = "fixContigEnd.cpp";

// A plain function rather than assert, so the check runs in every build; a false condition throws
// with the caller's line and the condition's text.
void assertThat(bool bCondition, const char* szCondition, int nLine) {
  if (!bCondition) throwFailedAssertion(szSource, nLine, szCondition);
}

FILE* pLog() { return pModelRunOutput(); }

// Marked noreturn, so callers may use the FILE pointer as non-null right after the check; the
// message carries the errno text and the caller's line.
[[noreturn]] void throwCannotOpen(const RWCString& soFile, int nLine) {
  throw InputDataError("could not open file " + soFile + " due to error " + soGetErrno() + "\n(File '" + szSource +
                       "', line " + RWCString(long(nLine)) + ")");
}

// Quality used when summing a consensus: an 'x' base or quality 98 counts 0, quality 99 counts 60,
// and any other value counts as stored, so 99 gives 60 and 40 gives 40.
int nEffectiveQuality(const Ntide& nt) {
  if (nt.cBase_ == 'x' || nt.ucQuality_ == 98) return 0;
  if (nt.ucQuality_ == 99) return 60;
  return nt.ucQuality_;
}

// Upper-cased so that two reads whose bases differ only in case compare equal.
RWCString soUnpaddedUpper(const LocatedFragment* p) {
  RWCString so;
  p->getUnpaddedSequence(so);
  so.toUpper();
  return so;
}

// Complements the big contig back on every way out of a refused left end.
class complementBack {
 public:
  // Binds to the caller's pointer variable rather than copying its value, so if that variable is
  // later set to null the destructor does nothing.
  complementBack(Contig*& pContig, bool bArmed) : pContig_(pContig), bArmed_(bArmed) {}
  ~complementBack() {
    if (bArmed_ && pContig_) pContig_->complementContig();
  }
  complementBack(const complementBack&) = delete;
  complementBack& operator=(const complementBack&) = delete;
  // Called after a successful join, when the new contig is complemented instead of the deleted big
  // contig.
  void disarm() { bArmed_ = false; }

 private:
  // A reference, so the destructor sees the member's value at scope exit, not at construction.
  Contig*& pContig_;
  bool bArmed_;
};

}  // namespace

// Each character that is not a letter, digit, '.', '-' or '_' becomes '_', so "Contig 1/a" gives
// "Contig_1_a".
RWCString soFileNameSafe(const RWCString& soName) {
  RWCString so(static_cast<size_t>(soName.length()));
  for (int n = 0; n < soName.length(); ++n) {
    // The cast to unsigned char keeps isalnum defined for characters with the high bit set.
    const unsigned char c = static_cast<unsigned char>(soName[n]);
    so.append(isalnum(c) || c == '.' || c == '-' || c == '_' ? static_cast<char>(c) : '_');
  }
  return so;
}

// End 1 is the left end and end 2 the right end; any other number is reported as unknown.
const char* fixContigEnd::szEndText(int nWhichEnd) {
  return nWhichEnd == 1 ? "left end" : nWhichEnd == 2 ? "right end" : "unknown end";
}

const char* fixContigEnd::szShortEndText(int nWhichEnd) {
  return nWhichEnd == 1 ? "left" : nWhichEnd == 2 ? "right" : "unknown";
}

// Only stores the contig and end; no work happens until doIt or bScriptRunAhead.
fixContigEnd::fixContigEnd(Contig* pContig, int nWhichEnd)
    : pBigContig_(pContig), nWhichEnd_(nWhichEnd), aProtrudingReads_(0, ""), contigSegments_(0, "") {}

// Once pSegments_ exists it owns the two padded pieces, so they are freed through it and never
// twice.
fixContigEnd::~fixContigEnd() {
  // the pieces belong to the segment steps once those exist
  if (pSegments_) {
    // The contig pointers are cleared first, as createNewContig also does, because the contigs
    // belong to an assembly or have already been deleted.
    pSegments_->pContig1_ = pSegments_->pContig2_ = nullptr;
    delete pSegments_;
  } else {
    delete pPaddedPieceOfReadBigC_;
    delete pPaddedPieceOfReadMini_;
  }
  // moveMiniAssemblyIntoMainAssembly nulls this after deleting it, so it is not freed twice.
  delete pMiniAssembly_;
}

// The same line goes to stderr and to the model run log; with bCannotUse it reads, for example,
// "cannot use miniassembly for Contig5 left alignment failed".
void fixContigEnd::reportMessage(bool bCannotUse, const RWCString& soText) {
  RWCString so = bCannotUse ? "cannot use miniassembly for " : "";
  so += pBigContig_->soGetName() + " " + szShortEndText(nWhichEnd_) + " " + soText;
  std::cerr << so << std::endl;
  fprintf(pLog(), "%s\n", so.data());
  fflush(pLog());
}

// Removes the stem plus each ending named by contigEndScriptRuns; does nothing when the parameter
// turns clean-up off or when setFileNameStem has not run yet.
void fixContigEnd::cleanUp() {
  if (!pModelParameters()->bFixContigEndsCleanUpTemporaryFiles_ || soFileNameStem_.isNull()) return;
  for (const std::string& soEnding : contigEndScriptRuns::aTemporaryFileEndings())
    unlink((soFileNameStem_ + soEnding.c_str()).data());
}

// Fills aProtrudingReads_ and nLeftmostProtrudingReadStart_; both are rebuilt from scratch on each
// call.
void fixContigEnd::findProtrudingReads() {
  // 3. the end of the high-quality segment
  if (pBigContig_->nUnpaddedHighQualitySegmentEnd_ == -2) pBigContig_->setHighQualitySegment();
  // A value of -2 makes the segment get set first, and a value of -1 is replaced by the contig's
  // last unpadded position.
  int nUnpaddedEnd = pBigContig_->nUnpaddedHighQualitySegmentEnd_;
  if (nUnpaddedEnd == -1) nUnpaddedEnd = pBigContig_->nGetUnpaddedEndIndex();
  pBigContig_->makePaddedFromUnpaddedCurrent();
  // Converted to padded because read align ends are padded; with H = 1000 a read aligned 950..1040
  // protrudes and one aligned 900..1000 does not.
  const int H = pBigContig_->nPaddedIndex(nUnpaddedEnd);
  // 4. the reads whose ends lie past it
  nLeftmostProtrudingReadStart_ = 0;
  aProtrudingReads_.clear();
  for (int n = 0; n < pBigContig_->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* pRead = pBigContig_->pLocatedFragmentGet(n);
    if (pRead->nGetAlignEnd() <= H) continue;
    // The first protruding read sets the start unconditionally, since the initial 0 would
    // otherwise beat every real start.
    if (aProtrudingReads_.length() == 0 || pRead->nGetAlignStart() < nLeftmostProtrudingReadStart_)
      nLeftmostProtrudingReadStart_ = pRead->nGetAlignStart();
    aProtrudingReads_.append(pRead);
  }
}

// For end 2 of "Contig 7" this gives "right_Contig_7_" followed by the repair time parameter, so
// each end of each contig gets its own files.
void fixContigEnd::setFileNameStem() {
  // the contig's name made safe for a file name
  soFileNameStem_ = RWCString(szShortEndText(nWhichEnd_)) + "_" + soFileNameSafe(pBigContig_->soGetName()) + "_" +
                    pModelParameters()->soContigEndRepairDateTime_;
}

// Writes the protruding reads as FASTA and quality text into memory, so the text can be compared
// with a run made ahead before any file is written.
void fixContigEnd::readsForScript(std::string& soFasta, std::string& soQual) {
  char* szFasta = nullptr;
  char* szQual = nullptr;
  size_t nFasta = 0, nQual = 0;
  FILE* pFasta = open_memstream(&szFasta, &nFasta);
  // The quality stream is opened only if the first succeeded; on failure the first is closed and
  // its buffer freed before throwing.
  FILE* pQual = pFasta ? open_memstream(&szQual, &nQual) : nullptr;
  if (!pFasta || !pQual) {
    if (pFasta) fclose(pFasta);
    free(szFasta);
    throw SysRequestFailed("could not make room for the reads of " + soFileNameStem_, true);
  }
  for (int n = 0; n < aProtrudingReads_.length(); ++n) aProtrudingReads_[n]->writeReadToFasta(pFasta, pQual, false);
  fclose(pFasta);
  fclose(pQual);
  // The buffers and sizes from open_memstream are final only after fclose, hence the order of
  // these steps.
  soFasta.assign(szFasta, nFasta);
  soQual.assign(szQual, nQual);
  free(szFasta);
  free(szQual);
}

// The script setting split into words, followed by the FASTA name and the list file the script
// must write naming its ace file.
std::vector<std::string> fixContigEnd::aScriptArguments() const {
  std::vector<std::string> aArgv =
      aWordsOfProgramSetting(pModelParameters()->filFullPathnameOfFixContigEndScript_.data());
  aArgv.push_back((soFileNameStem_ + ".fasta").data());
  aArgv.push_back((soFileNameStem_ + ".fixConsensusEndAceFile.fof").data());
  return aArgv;
}

// Each FILE is held by a unique_ptr with fclose, so both are closed on every exit, including the
// throws.
void fixContigEnd::writeReadsForScript(const RWCString& soFasta, const std::string& soFastaText,
                                       const RWCString& soQual, const std::string& soQualText) {
  FILE* pFasta = fopen(soFasta.data(), "w");
  if (!pFasta) throwCannotOpen(soFasta, __LINE__);
  // The closing is tied to the file as soon as it opens, so a failed open of the quality file
  // still closes the FASTA file.
  std::unique_ptr<FILE, int (*)(FILE*)> closeFasta(pFasta, fclose);
  FILE* pQual = fopen(soQual.data(), "w");
  if (!pQual) throwCannotOpen(soQual, __LINE__);
  std::unique_ptr<FILE, int (*)(FILE*)> closeQual(pQual, fclose);
  // Short writes, failed flushes and stream errors are all caught here, before the script can read
  // a partial file.
  if (fwrite(soFastaText.data(), 1, soFastaText.size(), pFasta) != soFastaText.size() ||
      fwrite(soQualText.data(), 1, soQualText.size(), pQual) != soQualText.size() || fflush(pFasta) != 0 ||
      fflush(pQual) != 0 || ferror(pFasta) || ferror(pQual))
    throw SysRequestFailed("could not write " + soFasta + " or " + soQual, true);
}

// Returns false for fewer than two protruding reads, the same threshold doIt uses; on true, aArgv,
// soFasta and soQual hold exactly what doIt will pass to bClaim.
bool fixContigEnd::bScriptRunAhead(std::vector<std::string>& aArgv, std::string& soFasta, std::string& soQual) {
  // as doIt does it, without a word in the log; a left end's contig is
  // complemented back at once
  if (nWhichEnd_ == 1) pBigContig_->complementContig();
  complementBack back(pBigContig_, nWhichEnd_ == 1);
  findProtrudingReads();
  // Returning here still complements a left end's contig back, through the guard.
  if (aProtrudingReads_.length() < 2) return false;
  setFileNameStem();
  readsForScript(soFasta, soQual);
  aArgv = aScriptArguments();
  return true;
}

// pContig is the big contig on every refusal and becomes the new contig only after a complete
// join; exceptions propagate to the caller.
void fixContigEnd::doIt(Contig*& pContig) {
  pContig = pBigContig_;
  fprintf(pLog(), "working on %s of %s\n", szEndText(nWhichEnd_), pBigContig_->soGetName().data());
  // 2. a left end is the right end of the complemented contig
  if (nWhichEnd_ == 1) pBigContig_->complementContig();
  complementBack back(pBigContig_, nWhichEnd_ == 1);

  // 3.-6. the protruding reads
  findProtrudingReads();
  fprintf(pLog(), "number of protruding reads for %s %s : %d\n", szEndText(nWhichEnd_),
          pBigContig_->soGetName().data(), aProtrudingReads_.length());
  if (aProtrudingReads_.length() < 2) {
    fprintf(pLog(), "ignoring %s %s because there were only %d reads protruding from the high quality segment\n",
            szEndText(nWhichEnd_), pBigContig_->soGetName().data(), aProtrudingReads_.length());
    return;
  }
  fflush(pLog());
  // Positions are 1-based, so a read hanging off the contig's left edge is clamped to start at 1.
  if (nLeftmostProtrudingReadStart_ < 1) nLeftmostProtrudingReadStart_ = 1;

  // 7.-8. the reads for the script, under file names of this end; an
  // error from here on leaves none of them behind
  setFileNameStem();
  // Compares the count of uncaught exceptions at construction and destruction, so only an
  // exception leaving doIt removes the files; normal returns clean up on their own.
  struct cleanUpOnError {
    fixContigEnd* p;
    int nExceptions = std::uncaught_exceptions();
    ~cleanUpOnError() {
      if (std::uncaught_exceptions() > nExceptions) p->cleanUp();
    }
  } cleanUpIfThrown{this};
  // The script receives the FASTA name; the quality file sits beside it, and the list file is read
  // back after the run.
  const RWCString soFasta = soFileNameStem_ + ".fasta";
  const RWCString soQual = soFileNameStem_ + ".fasta.qual";
  const RWCString soFof = soFileNameStem_ + ".fixConsensusEndAceFile.fof";
  std::string soFastaText, soQualText;
  readsForScript(soFastaText, soQualText);
  const std::vector<std::string> aArgv = aScriptArguments();
  // a run of the script ahead of this end's turn, on these same reads, is
  // this end's run
  const bool bRunAhead = pScriptRuns_ && pScriptRuns_->bClaim(aArgv, soFastaText, soQualText);
  // A claimed run already has its input files, so they are not written again.
  if (!bRunAhead) writeReadsForScript(soFasta, soFastaText, soQual, soQualText);

  // 9.-10. the repair script, from an argument vector
  RWCString soCommand;
  // Joined with single spaces only for the printed line and the log; the run itself takes aArgv.
  for (const std::string& so : aArgv) soCommand += RWCString(soCommand.isNull() ? "" : " ") + so.c_str();
  printf("about to run: %s\n", soCommand.data());
  fflush(stdout);
  // A claimed run gives the end of the run made ahead, a run with pScriptRuns_ goes through it,
  // and otherwise the program is run here and awaited.
  const programEnd end = bRunAhead      ? pScriptRuns_->endOfClaimed()
                         : pScriptRuns_ ? pScriptRuns_->runNow(aArgv)
                                        : runProgramAndWaitForItsEnd(aArgv);
  // A failure sets the flags the caller reads, logs the description, removes the files and leaves
  // the big contig unchanged.
  if (!end.bSucceeded()) {
    bScriptFailed_ = true;
    // A program that never started records its first argument and the errno text, for example
    // "myScript: No such file or directory".
    if (end.eKind == programEnd::eNotStarted) {
      bScriptNotStarted_ = true;
      soScriptNotStartedReason_ = RWCString(aArgv[0].c_str()) + ": " + strerror(end.nErrno);
    }
    reportMessage(true, "Something went wrong running " + soCommand + "\n  Gave error code " +
                            RWCString(end.soDescription().c_str()));
    cleanUp();
    return;
  }

  // 11. the list file names the mini assembly
  RWCString soMiniAce;
  {
    // The first line of the list file is the path of the mini assembly's ace file.
    FILE* pFof = fopen(soFof.data(), "r");
    if (!pFof) throwCannotOpen(soFof, __LINE__);
    std::unique_ptr<FILE, int (*)(FILE*)> closeFof(pFof, fclose);
    char* szLine = nullptr;
    size_t nCapacity = 0;
    // getline keeps the newline, which is stripped below; an empty or unreadable first line is an
    // error.
    const ssize_t nRead = getline(&szLine, &nCapacity, pFof);
    if (nRead > 0) soMiniAce = RWCString(szLine, static_cast<size_t>(nRead));
    free(szLine);
    if (nRead <= 0) throw InputDataError(soFof + " was empty\n(File '" + szSource + "', line " +
                                         RWCString(long(__LINE__)) + ")");
    soMiniAce.stripTrailingWhitespaceFast();
  }
  std::cerr << "now trying to read>" << soMiniAce << "<" << std::endl;

  // 12.-13. the mini contig, its reads checked against the big contig's
  bool bError = false;
  // Chooses the mini contig and sets its strand; bError marks a refusal that was already reported.
  openAceFileAndChooseContig(FileName(soMiniAce), bError);
  if (bError || !bMiniReadsAreTheBigContigsReads()) {
    cleanUp();
    return;
  }
  reportMessage(false, RWCString(long(aProtrudingReads_.length())) +
                           " reads was given to quelp and the resulting assembly contained " +
                           RWCString(long(pMiniContig_->nGetNumberOfFragsInContig())) + " reads in the contig");

  // 16. the alignment, still on the untouched contigs: a refusal changes
  // nothing
  pBigContig_->setUnpaddedPositionsArray();
  pBigContig_->setPaddedPositionsArray();
  pMiniContig_->setUnpaddedPositionsArray();
  pMiniContig_->setPaddedPositionsArray();
  alignMiniContigToBigContig(bError);
  // Both refusals happen before the big contig is touched, so only the files are removed.
  if (bError || !bJoinIsHeldByItsReads()) {
    cleanUp();
    return;
  }

  // From here on the big contig changes; a failure now leaves it changed,
  // which the caller must know.
  bChangedWhenFailed_ = true;
  // 14.-15.
  moveMiniAssemblyIntoMainAssembly();
  // Moving reads changes both contigs, so their position arrays are rebuilt before the pads are
  // added.
  pBigContig_->setUnpaddedPositionsArray();
  pBigContig_->setPaddedPositionsArray();
  pMiniContig_->setUnpaddedPositionsArray();
  pMiniContig_->setPaddedPositionsArray();
  // 17.
  addColumnsOfPadsToAlignContigs();
  pBigContig_->setUnpaddedPositionsArray();
  pBigContig_->setPaddedPositionsArray();
  pMiniContig_->setUnpaddedPositionsArray();
  pMiniContig_->setPaddedPositionsArray();
  // Checked only after the arrays are rebuilt from the padded contigs.
  assertThat(bCheckAddColumnsOfPadsToAlignContigs(), "bCheckAddColumnsOfPadsToAlignContigs()", __LINE__);
  // 18.
  createNewContig();
  // createNewContig deleted the big contig and nulled pBigContig_, and the guard must not act on
  // the new contig.
  back.disarm();
  // Turns the joined contig back to the orientation the left end had in the assembly.
  if (nWhichEnd_ == 1) pNewContig_->complementContig();
  pContig = pNewContig_;
  bChangedWhenFailed_ = false;
  // 19.
  cleanUp();
}

// Only the contig count from the leading "AS contigs reads" line is used; anything other than two
// numbers there throws.
int fixContigEnd::nOpenAceFileAndGetNumberOfContigs(const FileName& filAce) {
  FILE* pFile = fopen(filAce.data(), "r");
  if (!pFile) throwCannotOpen(filAce, __LINE__);
  std::unique_ptr<FILE, int (*)(FILE*)> closeIt(pFile, fclose);
  int nContigs = 0, nReads = 0;
  if (fscanf(pFile, "AS %d %d", &nContigs, &nReads) != 2)
    throw InputDataError("first line of ace file " + filAce +
                         " was not of form AS (number of contigs) (number of reads)\n(File '" + szSource +
                         "', line " + RWCString(long(__LINE__)) + ")");
  return nContigs;
}

// Sets bError to true first, so every early return is a reported refusal and only full success
// clears it.
void fixContigEnd::openAceFileAndChooseContig(const FileName& filAce, bool& bError) {
  bError = true;
  sorvelParameters* pCP = pModelParameters();
  // bUsePhdFiles_ is false while the mini assembly is read and is restored by the struct's
  // destructor on every exit, including throws.
  const bool bSavedUsePhdFiles = pCP->bUsePhdFiles_;
  struct restore {
    sorvelParameters* p;
    bool b;
    ~restore() { p->bUsePhdFiles_ = b; }
  } restoreIt{pCP, bSavedUsePhdFiles};
  pCP->bUsePhdFiles_ = false;
  if (nOpenAceFileAndGetNumberOfContigs(filAce) == 0) {
    reportMessage(true, "miniassembly had 0 contigs so not fixing this end");
    return;
  }
  // Only InputDataError from reading the ace file becomes a refusal; any other exception
  // propagates.
  try {
    pMiniAssembly_ = new Assembly(filAce.data(), false, true);
  } catch (InputDataError&) {
    reportMessage(true, "miniassembly failed--ace file couldn't be read");
    return;
  }
  // The sum of effective qualities over a contig's non-pad bases is never negative, so the first
  // contig with more than one read replaces this start value; on equal sums the earlier contig is
  // kept.
  long long llBest = -666;
  for (int n = 0; n < pMiniAssembly_->nNumContigs(); ++n) {
    Contig* pContig = pMiniAssembly_->pGetContig(n);
    // Single-read contigs are never chosen, so a mini assembly of singletons is refused below.
    if (pContig->nGetNumberOfFragsInContig() == 1) continue;
    long long ll = 0;
    for (int p = 1; p <= pContig->length(); ++p)
      if (!(*pContig)[p].bIsPad()) ll += nEffectiveQuality((*pContig)[p]);
    if (ll > llBest) {
      llBest = ll;
      pMiniContig_ = pContig;
    }
  }
  if (!pMiniContig_) {
    reportMessage(true, "miniassembly did not contain any contig with more than 1 read so not using it.");
    return;
  }
  // Every mini read must exist in the big contig, and all must be on the same strand or all on the
  // opposite: 5 same and 0 opposite is kept, 0 and 4 complements the mini contig, 3 and 1 is
  // refused.
  int nSame = 0, nOpposite = 0;
  for (int n = 0; n < pMiniContig_->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* pMini = pMiniContig_->pLocatedFragmentGet(n);
    LocatedFragment* pBig = pBigContig_->pLocFragGetByName(pMini->soGetName());
    if (!pBig) {
      reportMessage(true, pMini->soGetName() + " is in the miniassembly but not in the main contig");
      return;
    }
    if (pBig->bComplemented_ == pMini->bComplemented_)
      ++nSame;
    else
      ++nOpposite;
  }
  if (nOpposite > 0 && nSame > 0) {
    reportMessage(true,
                  "in the miniassembly some reads were on opposite strand and some reads were on the same strand as "
                  "in the main assembly so not using the miniassembly");
    return;
  }
  if (nOpposite > 0) pMiniContig_->complementContig();
  bError = false;
}

// The check runs one way: each mini read must be one of the protruding reads with unchanged bases,
// but protruding reads missing from the mini contig are allowed.
bool fixContigEnd::bMiniReadsAreTheBigContigsReads() {
  std::unordered_set<const LocatedFragment*> aProtruding;
  for (int n = 0; n < aProtrudingReads_.length(); ++n) aProtruding.insert(aProtrudingReads_[n]);
  for (int n = 0; n < pMiniContig_->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* pMini = pMiniContig_->pLocatedFragmentGet(n);
    LocatedFragment* pBig = pBigContig_->pLocFragGetByName(pMini->soGetName());
    // A pointer set gives a constant-time check that the named read is protruding, not merely
    // somewhere in the big contig.
    if (!pBig || !aProtruding.count(pBig)) {
      reportMessage(true, pMini->soGetName() + " is in the miniassembly but is not a protruding read of the contig");
      return false;
    }
    // Bases are compared unpadded and upper-cased, so only pads and case may differ.
    if (soUnpaddedUpper(pMini) != soUnpaddedUpper(pBig)) {
      reportMessage(true, "the miniassembly changed the bases of read " + pMini->soGetName() +
                              " so not using the miniassembly");
      return false;
    }
  }
  return true;
}

// Gives each mini read its big copy's qualities, file data, whole-read items and tags, then drops
// the big copies, recalculates the big contig's consensus right of the leftmost protruding start
// and moves the mini contig into the main assembly.
void fixContigEnd::moveMiniAssemblyIntoMainAssembly() {
  // the big contig's copies of the reads, taken out of it in one pass at
  // the end
  std::unordered_set<const LocatedFragment*> aGone;
  std::vector<LocatedFragment*> aGoneInOrder;
  for (int n = 0; n < pMiniContig_->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* pMini = pMiniContig_->pLocatedFragmentGet(n);
    LocatedFragment* pBig = pBigContig_->pLocFragGetByName(pMini->soGetName());
    // (a read named twice finds its copy gone the second time)
    if (pBig && aGone.count(pBig)) pBig = nullptr;
    // Covers both a name missing from the big contig and a name that occurs twice in the mini
    // contig.
    if (!pBig)
      throw InputDataError(pMini->soGetName() + " is in the miniassembly but not in the main contig for " +
                           pBigContig_->soGetName() + " " + szEndText(nWhichEnd_) + "\n(File '" + szSource +
                           "', line " + RWCString(long(__LINE__)) + ")");
    pBig->transferQualityValues(pMini);
    // what the ace file and the phd file say of the read stays with it
    pMini->soChromatFilename_ = pBig->soChromatFilename_;
    pMini->soPHDFilename_ = pBig->soPHDFilename_;
    pMini->soPhdBallFilename_ = pBig->soPhdBallFilename_;
    pMini->soPHDTimeStamp_ = pBig->soPHDTimeStamp_;
    pMini->nVersion_ = pBig->nVersion_;
    pMini->soChemistry_ = pBig->soChemistry_;
    pMini->soDye_ = pBig->soDye_;
    pMini->soLibrary_ = pBig->soLibrary_;
    pMini->soTemplateName_ = pBig->soTemplateName_;
    pMini->soTemplateType_ = pBig->soTemplateType_;
    // Whole-read items are re-pointed to the mini read and moved one at a time until the big copy
    // has none.
    while (pBig->aWholeReadItems_.length() > 0) {
      wholeReadItem* pItem = pBig->aWholeReadItems_.removeAt(0);
      pItem->pLocFrag_ = pMini;
      pMini->aWholeReadItems_.append(pItem);
    }
    // the read's tags move to the same bases of its new place
    while (pBig->aTags_.length() > 0) {
      tag* pTag = pBig->aTags_.removeAt(0);
      // The tag's padded consensus ends are clamped into the read's aligned range and turned into
      // oriented unpadded read positions; with the read aligned 900..1100, a tag at 1120..1130
      // clamps to 1100..1100.
      const int nStart = pBig->nOrientedUnpaddedFromUnorientedPadded(pBig->nGetFragIndexFromConsPos(
          std::max(pBig->nGetAlignStart(), std::min(pBig->nGetAlignEnd(), pTag->nPaddedConsPosStart_))));
      const int nEnd = pBig->nOrientedUnpaddedFromUnorientedPadded(pBig->nGetFragIndexFromConsPos(
          std::max(pBig->nGetAlignStart(), std::min(pBig->nGetAlignEnd(), pTag->nPaddedConsPosEnd_))));
      // The same read positions mapped back to padded consensus positions in the mini contig; on a
      // complemented read they can come out reversed, hence the swap.
      int nNewStart = pMini->nUnorientedPaddedFromOrientedUnpadded(nStart) + pMini->nGetAlignStart() - 1;
      int nNewEnd = pMini->nUnorientedPaddedFromOrientedUnpadded(nEnd) + pMini->nGetAlignStart() - 1;
      if (nNewStart > nNewEnd) std::swap(nNewStart, nNewEnd);
      pTag->nPaddedConsPosStart_ = nNewStart;
      pTag->nPaddedConsPosEnd_ = nNewEnd;
      pTag->pLocFrag_ = pMini;
      pTag->pContig_ = pMiniContig_;
      pMini->addTag(pTag);
    }
    aGone.insert(pBig);
    aGoneInOrder.push_back(pBig);
  }
  // Kept reads are rebuilt in their original order in one pass rather than removed one by one.
  if (!aGoneInOrder.empty()) {
    std::vector<LocatedFragment*> aKept;
    readsSortedByReadName& aReads = pBigContig_->apLocatedFragment_;
    for (int n = 0; n < aReads.length(); ++n)
      if (!aGone.count(aReads[n])) aKept.push_back(aReads[n]);
    // Every dropped read must be found in the list exactly once, so kept plus dropped equals the
    // old count.
    assertThat(aKept.size() + aGoneInOrder.size() == static_cast<size_t>(aReads.length()),
               "the read is in the big contig", __LINE__);
    aReads.clear();
    for (LocatedFragment* p : aKept) aReads.append(p);
    // The list is marked for fixing before the dropped reads are deleted and fixReadLists runs.
    pBigContig_->bReadListsNeedFixing_ = true;
    for (LocatedFragment* p : aGoneInOrder) delete p;
  }
  pBigContig_->fixReadLists();
  // Only the part from the leftmost protruding start to the contig's end lost reads, so only that
  // part is recalculated.
  pBigContig_->recalculateConsensusQualitiesAndChange(nLeftmostProtrudingReadStart_, pBigContig_->length());
  pBigContig_->baseSegArray_.removeBaseSegmentsToRight(nLeftmostProtrudingReadStart_);
  // the mini contig becomes a contig of the main assembly
  Assembly* pMain = pBigContig_->pAssembly_;
  // The mini contig gets a fresh name from the main assembly before it joins that assembly's list.
  const RWCString soNewName = pMain->soGetNewContigName();
  pMiniContig_->soName_ = soNewName;
  const int nIndex = pMiniAssembly_->dapContigs_.indexByPointers(pMiniContig_);
  assertThat(nIndex >= 0 && pMiniAssembly_->dapContigs_.removeAt(static_cast<size_t>(nIndex)) == pMiniContig_,
             "the removed contig is the mini contig", __LINE__);
  pMain->addContig(pMiniContig_);
  // the other contigs of the mini assembly are not used
  for (int n = 0; n < pMiniAssembly_->nNumContigs(); ++n) pMiniAssembly_->pGetContig(n)->pAssembly_ = nullptr;
  delete pMiniAssembly_;
  pMiniAssembly_ = nullptr;
}

// Aligns the big consensus from the leftmost protruding read's unpadded start to its end against
// the whole mini consensus, and refuses on a low score, an empty range or fewer than five matches
// in a row.
void fixContigEnd::alignMiniContigToBigContig(bool& bError) {
  bError = true;
  // The padded start is turned into an unpadded one, at least 1, because the consensus is taken
  // unpadded.
  const int S = std::max(1, pBigContig_->nUnpaddedIndex(nLeftmostProtrudingReadStart_));
  RWCString soA, soB;
  pBigContig_->appendPartOfUnpaddedConsensus(soA, false, S, pBigContig_->nGetUnpaddedEndIndex());
  pMiniContig_->appendPartOfUnpaddedConsensus(soB, false, 1, pMiniContig_->nGetUnpaddedEndIndex());
  fprintf(stderr, "doing Smith-Waterman alignment...");
  fflush(stderr);
  // Copied with the terminating null into writable buffers because both aligners take char
  // pointers.
  std::vector<char> aA(soA.data(), soA.data() + soA.length() + 1), aB(soB.data(), soB.data() + soB.length() + 1);
  int a1 = 0, b1 = 0, a2 = -1, b2 = -1, s = 0;
  // The returned ends are 0-based offsets into each string: with S = 800 and a1 = 10 the alignment
  // starts at big unpadded 810, and b1 = 0 is mini position 1.
  fullSmithWaterman(aA.data(), aB.data(), &a1, &b1, &a2, &b2, &s, 4, 1, 2);
  fprintf(stderr, "done\n");
  fflush(stderr);
  const int nMin = pModelParameters()->nFixContigEndsMinSmithWatermanScoreToMakeJoin_;
  if (s < nMin) {
    reportMessage(true, "will ignore this contig end because alignment score " + RWCString(long(s)) +
                            " is less than min " + RWCString(long(nMin)));
    return;
  }
  // Equal start and end on either side means the alignment covers no range.
  if (a1 == a2 || b1 == b2) {
    reportMessage(true, "alignment failed\n");
    return;
  }
  fprintf(stderr, "computing Needleman-Wunsch alignment...");
  fflush(stderr);
  RWCString soBig, soMini;
  int nScore = 0;
  getAlignment(aA.data(), aB.data(), 4, 1, 2, soBig, soMini, nScore);
  assertThat(soBig.length() == soMini.length(), "soAlignmentBigC.length() == soAlignmentMini.length()", __LINE__);
  // getAlignment uses the same three scoring numbers, so its score must equal the Smith-Waterman
  // score.
  assertThat(nScore == s, "nScore == nBestScore", __LINE__);
  RWCString soMarks(static_cast<size_t>(soBig.length()));
  // Marks put X under each mismatch; nLongest is the longest run of equal columns, so "ACGT-A"
  // over "ACGTTA" gives 4 and is refused.
  int nRun = 0, nLongest = 0;
  for (int c = 0; c < soBig.length(); ++c) {
    const bool bEqual = soBig[c] == soMini[c];
    soMarks.append(bEqual ? ' ' : 'X');
    nRun = bEqual ? nRun + 1 : 0;
    nLongest = std::max(nLongest, nRun);
  }
  // The log shows the alignment in blocks of 50 columns, each headed by its start column.
  for (int c = 0; c < soBig.length(); c += 50) {
    const int nWidth = std::min(50, soBig.length() - c);
    fprintf(pLog(), "\n%d:\n%.*s\n%.*s\n%.*s\n", c, nWidth, soBig.data() + c, nWidth, soMarks.data() + c, nWidth,
            soMini.data() + c);
  }
  fflush(pLog());
  if (nLongest < 5) {
    reportMessage(true, "alignment failed because only " + RWCString(long(nLongest)) +
                            " matches in a row but there must be at least 5");
    return;
  }
  // Padded indexes are refreshed before they are taken for the two pieces.
  pBigContig_->makePaddedFromUnpaddedCurrent();
  pMiniContig_->makePaddedFromUnpaddedCurrent();
  // Each piece keeps its padded alignment string, the padded start and the alignment's unpadded
  // ends in its contig; createNewContig later reads these ends as nUserValue1_ and nUserValue2_.
  pPaddedPieceOfReadBigC_ = new paddedPieceOfRead("fixContigEnd::pPaddedPieceOfReadBigC_", soBig, 0,
                                                  pBigContig_->nPaddedIndex(S + a1), pBigContig_, S + a1, S + a2, 0,
                                                  soBig.length() - 1, false);
  pPaddedPieceOfReadMini_ = new paddedPieceOfRead("fixContigEnd::pPaddedPieceOfReadMini_", soMini, 0,
                                                  pMiniContig_->nPaddedIndex(b1 + 1), pMiniContig_, b1 + 1, b2 + 1, 0,
                                                  soMini.length() - 1, false);
  bError = false;
}

// Any value other than eContig1 or eContig2 throws a failed assertion.
paddedPieceOfRead* fixContigEnd::pGetPaddedPieceOfRead(compareContigsTypes e) {
  if (e == eContig1) return pPaddedPieceOfReadBigC_;
  if (e == eContig2) return pPaddedPieceOfReadMini_;
  throwFailedAssertion(szSource, __LINE__, "e == eContig1 || e == eContig2");
}

// Creates the compareContigs object only once, without a GUI, so the pad, check and segment steps
// share one state; from then on it owns the pieces.
void fixContigEnd::prepareSegmentSteps() {
  if (pSegments_) return;
  pSegments_ = new compareContigs();
  pSegments_->bNoGui_ = true;
  pSegments_->pContig1_ = pBigContig_;
  pSegments_->pContig2_ = pMiniContig_;
  pSegments_->pPaddedPieceOfReadTop_ = pPaddedPieceOfReadBigC_;
  pSegments_->pPaddedPieceOfReadBot_ = pPaddedPieceOfReadMini_;
  pSegments_->bAlignmentExists_ = true;
}

// Both base segment arrays are checked before the pad columns are added.
void fixContigEnd::addColumnsOfPadsToAlignContigs() {
  assertThat(pBigContig_->baseSegArray_.bGetDataStructureOk(false),
             "pBigContig_->baseSegArray_.bGetDataStructureOk( false )", __LINE__);
  assertThat(pMiniContig_->baseSegArray_.bGetDataStructureOk(false),
             "pMiniContig_->baseSegArray_.bGetDataStructureOk( false )", __LINE__);
  prepareSegmentSteps();
  pSegments_->addColumnsOfPadsToAlignContigs();
  // Added pad columns lengthen the contigs, so the last displayable position grows to the new
  // length.
  for (Contig* p : {pBigContig_, pMiniContig_})
    if (p->nLastDisplayableContigPos_ < p->length()) p->nLastDisplayableContigPos_ = p->length();
}

bool fixContigEnd::bCheckAddColumnsOfPadsToAlignContigs() {
  prepareSegmentSteps();
  return pSegments_->bCheckAddColumnsOfPadsToAlignContigs();
}

// Sums effective qualities over an inclusive unpadded range through the padded index; a range with
// start above end gives 0.
long long fixContigEnd::llEffectiveQualitySum(Contig* pContig, int nUnpaddedStart, int nUnpaddedEnd) {
  pContig->makePaddedFromUnpaddedCurrent();
  long long ll = 0;
  for (int u = nUnpaddedStart; u <= nUnpaddedEnd; ++u) ll += nEffectiveQuality((*pContig)[pContig->nPaddedIndex(u)]);
  return ll;
}

// Chooses per segment which contig supplies the bases, lays the segments end to end in new padded
// positions, copies bases, reads and consensus tags into a contig built off the assembly, adds a
// join tag and replaces both old contigs with it.
void fixContigEnd::createNewContig() {
  prepareSegmentSteps();
  Assembly* pAssembly = pBigContig_->pAssembly_;
  // 1. the comment's first lines
  RWCString soComment = "old contigs:\n";
  soComment += pBigContig_->soGetName() + " length: " + soAddCommas(pBigContig_->nGetUnpaddedEndIndex()) +
               " reads: " + soAddCommas(pBigContig_->nGetNumberOfFragsInContig()) + "\n";
  soComment += pMiniContig_->soGetName() + " length: " + soAddCommas(pMiniContig_->nGetUnpaddedEndIndex()) +
               " reads: " + soAddCommas(pMiniContig_->nGetNumberOfFragsInContig()) + "\n";
  soComment += RWCString("ace file: ") + pAssembly->filGetAceFileFullPathname();

  // 2. the segments (Part of the join's steps)
  printf("finding contig segments\n");
  fflush(stdout);
  if (!pSegments_->bFindContigSegments())
    throw InputDataError("The alignment is not sufficiently good to make a join " + pBigContig_->soGetName() + " " +
                         szEndText(nWhichEnd_) + "\n(File '" + szSource + "', line " + RWCString(long(__LINE__)) +
                         ")");
  // Each segment goes to the contig with the strictly higher quality sum, so a tie goes to the
  // mini contig; suppliers judged earlier replace this choice only when their count matches the
  // segment count.
  RWTValOrderedVector<contigSegment>& segs = pSegments_->contigSegments_;
  printf("calculating total qualities for join of %s and %s working on %s\n", pBigContig_->soGetName().data(),
         pMiniContig_->soGetName().data(), szEndText(nWhichEnd_));
  for (int n = 0; n < segs.length(); ++n)
    segs[n].bBestIsContig1_ = llEffectiveQualitySum(pBigContig_, segs[n].nUnpaddedStart1_, segs[n].nUnpaddedEnd1_) >
                              llEffectiveQualitySum(pMiniContig_, segs[n].nUnpaddedStart2_, segs[n].nUnpaddedEnd2_);
  // the suppliers the reads were asked about before the contig changed are
  // the ones the join takes (the same, found from the same qualities)
  if (aJudgedSuppliers_.size() == static_cast<size_t>(segs.length()))
    for (int n = 0; n < segs.length(); ++n) segs[n].bBestIsContig1_ = aJudgedSuppliers_[static_cast<size_t>(n)];
  printf("done\n");
  fflush(stdout);
  // The contig supplying the first segment is the left one; its positions stay as they are, and
  // the right contig's are shifted.
  const bool bLeftIsBig = segs[0].bBestIsContig1_;
  Contig* pLeft = bLeftIsBig ? pBigContig_ : pMiniContig_;
  Contig* pRight = bLeftIsBig ? pMiniContig_ : pBigContig_;
  paddedPieceOfRead* pLeftPiece = bLeftIsBig ? pPaddedPieceOfReadBigC_ : pPaddedPieceOfReadMini_;
  paddedPieceOfRead* pRightPiece = bLeftIsBig ? pPaddedPieceOfReadMini_ : pPaddedPieceOfReadBigC_;
  Contig* pLastSegmentContig = segs[segs.length() - 1].bBestIsContig1_ ? pBigContig_ : pMiniContig_;
  pLeft->makePaddedFromUnpaddedCurrent();
  pRight->makePaddedFromUnpaddedCurrent();
  // With the alignment start at padded 1200 in the left contig and 5 in the right, the offset is
  // 1195, so right position 10 lands at 1205.
  const int nOffset = pLeft->nPaddedIndex(pLeftPiece->nUserValue1_) - pRight->nPaddedIndex(pRightPiece->nUserValue1_);
  pSegments_->makeContigSegmentsContiguous(pLeft, nOffset);
  assertThat(pSegments_->bContigSegmentsOK(), "bContigSegmentsOK( )", __LINE__);
  // A copy of the segments is kept in the object after they are made contiguous.
  contigSegments_ = segs;

  // 3.-4.
  nNewAlignedRegionStart_ = pLeft->nPaddedIndex(pLeftPiece->nUserValue1_);
  nNewAlignedRegionEnd_ = pLeft->nPaddedIndex(pLeftPiece->nUserValue2_);
  long long llN = 0;
  for (int n = 0; n < segs.length(); ++n) llN += segs[n].nNewPaddedEnd_ - segs[n].nNewPaddedStart_ + 1;
  // The sum of segment lengths is the new padded length and must fit in an int.
  assertThat(llN < 2000000000LL, "nNewPaddedLength < 2000000000", __LINE__);
  const int N = static_cast<int>(llN);

  // 5.-7. the joined contig, built off the assembly's list until complete
  const RWCString soNewName = pAssembly->soGetNewContigName();
  fprintf(pLog(), "joining big contig %s to reassembled contig %s to form %s\n", pBigContig_->soGetName().data(),
          pMiniContig_->soGetName().data(), soNewName.data());
  const int nBigReads = pBigContig_->nGetNumberOfFragsInContig(), nMiniReads = pMiniContig_->nGetNumberOfFragsInContig();
  // Orientation comes from the contig with more reads; on equal counts the mini contig's is used.
  const bool bComplemented = nBigReads > nMiniReads ? pBigContig_->bComplemented_ : pMiniContig_->bComplemented_;
  printf("ctor for new contig\n");
  fflush(stdout);
  // Held by unique_ptr until complete, so a throw before it joins the assembly frees it.
  std::unique_ptr<Contig> pNew(
      new Contig(const_cast<char*>(soNewName.data()), nBigReads + nMiniReads, 0, bComplemented, pAssembly));
  pNew->increaseMaxLengthIfNecessary(N);

  // 8.
  printf(" adding new bases \n");
  fflush(stdout);
  // Segment ranges are in new positions, so bases from the right contig are read at position minus
  // offset.
  for (int n = 0; n < segs.length(); ++n) {
    Contig* pContig = segs[n].bBestIsContig1_ ? pBigContig_ : pMiniContig_;
    int nStart = segs[n].nNewPaddedStart_, nEnd = segs[n].nNewPaddedEnd_;
    if (pContig == pRight) {
      nStart -= nOffset;
      nEnd -= nOffset;
    }
    for (int p = nStart; p <= nEnd; ++p) pNew->appendNtide((*pContig)[p]);
  }

  // 9. the reads
  printf("transferring reads to new contig\n");
  fflush(stdout);
  // Reads of the contig that supplies the last segment may reach the new end N; the other contig's
  // reads are trimmed back to the end of the aligned region.
  const int E = pLeft == pLastSegmentContig ? N : nNewAlignedRegionEnd_;
  const int ERight = pRight == pLastSegmentContig ? N : nNewAlignedRegionEnd_;
  // Left reads keep their positions, so their tags move with offset 0 and their aligned region is
  // trimmed to 1..E.
  for (int n = 0; n < pLeft->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* p = pLeft->pLocatedFragmentGet(n);
    pLeft->takeOutWholeReadItemsOf(p);
    p->pContig_ = pNew.get();
    p->transferTagsToNewContig(pNew.get(), 0);
    pNew->addLocatedFragment(p);
    pNew->addWholeReadItemsOf(p);
    p->trimBackAlignedRegion(1, E);
  }
  // Right reads and their tags move by the offset, and their aligned region starts no earlier than
  // the aligned region's start.
  for (int n = 0; n < pRight->nGetNumberOfFragsInContig(); ++n) {
    LocatedFragment* p = pRight->pLocatedFragmentGet(n);
    p->moveReadAndReadTagsToNewContig(pNew.get(), nOffset);
    p->trimBackAlignedRegion(nNewAlignedRegionStart_, ERight);
  }
  // 10.
  pNew->updateFirstAndLastDisplayableContigPos();
  pNew->setUnpaddedPositionsArray();
  pNew->setPaddedPositionsArray();

  // 11. consensus tags
  printf("moving consensus tags...\n");
  // Consensus tags are shifted like their contig's bases and flipped when the old contig's
  // orientation differs from the new one's; the old lists are emptied without deleting, as the
  // tags now belong to the new contig.
  for (Contig* pOld : {pLeft, pRight}) {
    const int nShift = pOld == pRight ? nOffset : 0;
    for (int n = 0; n < pOld->aConsensusTags_.length(); ++n) {
      tag* pTag = pOld->aConsensusTags_[n];
      pTag->pContig_ = pNew.get();
      pTag->nPaddedConsPosStart_ += nShift;
      pTag->nPaddedConsPosEnd_ += nShift;
      if (pOld->bComplemented_ != pNew->bComplemented_) pTag->flipOrientation();
      pNew->addConsensusTag(pTag);
    }
    while (pOld->aConsensusTags_.length() > 0) pOld->aConsensusTags_.removeLast();
  }
  // Walks backward so removeAt does not skip the next tag.
  for (int n = pNew->aConsensusTags_.length() - 1; n >= 0; --n) {
    tag* pTag = pNew->aConsensusTags_[n];
    // Tags are clamped to 1..N; a tag at 0..3 becomes 1..3, and one lying wholly past N is
    // deleted.
    const int nStart = std::max(1, pTag->nPaddedConsPosStart_), nEnd = std::min(N, pTag->nPaddedConsPosEnd_);
    if (nStart > nEnd) {
      pNew->aConsensusTags_.removeAt(static_cast<size_t>(n));
      delete pTag;
    } else {
      pTag->nPaddedConsPosStart_ = nStart;
      pTag->nPaddedConsPosEnd_ = nEnd;
    }
  }
  // 12.
  assertThat(segs[0].nNewPaddedEnd_ <= segs[segs.length() - 1].nNewPaddedStart_,
             "nRegionToRecalculateConsPosLeft <= nRegionToRecalculateConsPosRight", __LINE__);
  // 13. the join tag
  const int P = pLeft->nPaddedIndex((pLeftPiece->nUserValue1_ + pLeftPiece->nUserValue2_) / 2);
  soComment += "\nnew contig " + soNewName + " " + " length: " + soAddCommas(pNew->nGetUnpaddedEndIndex()) +
               " reads: " + soAddCommas(pNew->nGetNumberOfFragsInContig());
  pNew->addConsensusTag(new tag(nullptr, pNew.get(), "join", P, P, false, soComment, "sorvel", "", false));

  // 14. the old contigs go; the joined one takes the big contig's name
  printf("deleting old contigs...\n");
  fflush(stdout);
  // The name is saved before the big contig is deleted, because the new contig takes it.
  const RWCString soBigName = pBigContig_->soGetName();
  Contig* pBig = pBigContig_;
  Contig* pMini = pMiniContig_;
  // The compareContigs pointers and the member pointers are cleared before the deletes, so the
  // guard in doIt and the destructor see null rather than freed contigs.
  pSegments_->pContig1_ = pSegments_->pContig2_ = nullptr;
  pBigContig_ = pMiniContig_ = nullptr;
  delete pBig;
  delete pMini;
  // Released only now, when nothing above can throw any more.
  pNewContig_ = pNew.release();
  pNewContig_->soName_ = soBigName;
  pAssembly->addContig(pNewContig_);
}
