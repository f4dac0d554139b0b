/*
 * Holds the single browsing session over a set of indexed BAM files and a list of reference FASTA
 * files. Startup reads the BAM names (one file or a file of names) and opens each with its index.
 * It then reads the reference list, checking that each FASTA begins with '>', and checks that
 * every BAM header numbers its references the same way. Per-reference windows are made on demand
 * and owned in aBVAlignedReads_. Regions in aSwipedRegion_ are merged and written, with the BAM
 * list, into files for an external run whose output is parsed afterwards. Child processes are
 * tracked by pid, reaped through a SIGCHLD self-pipe, and killed on quit only after the user
 * agrees.
 */
#include "bamView.h"
#include "fopenForReading.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <set>

#include "bReadLongLine.h"
#include "bvAlignedReads.h"
#include "bvGotoItem.h"
#include "exitSorvel.h"
#include "killListOfProcessesAndDescendants.h"
#include "soAddCommas.h"
#include "soGetErrno.h"
#include "vek_exception.h"

// Set by the constructor, which fails an assertion if an instance already exists; cleared by the
// destructor only while it still points at that object.
bamView* bamView::pGlobalBamView_ = nullptr;
// When null, quitBamView takes the answer as no and does not quit while children still run.
bool (*bamView::pfnAskYesNo_)(const RWCString& soQuestion) = nullptr;

// Two wordings of a message tail naming a source file and line; the macros below pass this file's
// name and the line where they are used.
RWCString soBamViewSourceNote(const char* szSourceFile, int nLine) {
  return RWCString("\n(File '") + szSourceFile + "', line " + RWCString(long(nLine)) + ")";
}

RWCString soBamViewOpenFailureNote(const char* szSourceFile, int nLine) {
  return RWCString("\nError from file ") + szSourceFile + " line " + RWCString(long(nLine));
}

#define BAMVIEW_NOTE soBamViewSourceNote("bamView.cpp", __LINE__)
#define BAMVIEW_OPEN_NOTE soBamViewOpenFailureNote("bamView.cpp", __LINE__)

namespace {

// Reads the next line whole, without its trailing white space; false at
// the end of the file.
bool bReadStrippedLine(FILE* pFile, RWCString& soLine) {
  if (!bReadNextWholeLine(soLine, pFile)) return false;
  soLine.stripTrailingWhitespaceFast();
  return true;
}

RWCString soCouldNotOpen(const RWCString& soPath) {
  return "could not open file " + soPath + " due to error " + soGetErrno();
}

// An open file closed on every path.
class inputFile {
 public:
  // May be null when the open failed; every caller tests p_ and throws before reading from it.
  FILE* p_;
  explicit inputFile(FILE* p) : p_(p) {}
  ~inputFile() {
    if (p_) fclose(p_);
  }
  inputFile(const inputFile&) = delete;
  inputFile& operator=(const inputFile&) = delete;
};

}  // namespace

bamView::bamView(const FileName& filBamFile, const FileName& filBamFOF,
                 const FileName& filReferenceFOF, const FileName& filCustomNavigationFile)
    : filBamFile_(filBamFile), filBamFOF_(filBamFOF), filReferenceFOF_(filReferenceFOF),
      filCustomNavigationFile_(filCustomNavigationFile),
      aReferenceSequenceNames_(0, "bamView::aReferenceSequenceNames_"),
      aReferenceSequenceFiles_(0, "bamView::aReferenceSequenceFiles_"),
      aBamFiles_(0, "bamView::aBamFiles_"), aSamFileHandles_(0, "aSamFileHandles_"),
      aReferenceIDToReferenceName_(0, "aReferenceIDToReferenceName_"),
      aSwipedRegion_(0, "aSwipedRegion_") {
  if (pGlobalBamView_) throwFailedAssertion("bamView", __LINE__, "false");
  pGlobalBamView_ = this;
}

// Windows go first, then the open BAM files and swiped regions that the two lists own; the global
// pointer is cleared last.
bamView::~bamView() {
  while (!aBVAlignedReads_.isEmpty()) delete aBVAlignedReads_[0];
  aSamFileHandles_.clearAndDestroy();
  aSwipedRegion_.clearAndDestroy();
  if (pGlobalBamView_ == this) pGlobalBamView_ = nullptr;
}

void bamView::readBamFiles() {
  // A single BAM file takes precedence; the file of names is used only when none was given.
  if (!filBamFile_.isNull()) {
    aBamFiles_.append(filBamFile_);
  } else {
    VEK_ASSERT(!filBamFOF_.bIsNull());
    inputFile fof(fopenForReading(filBamFOF_.data()));
    if (!fof.p_) throw InputDataError(soCouldNotOpen(filBamFOF_) + BAMVIEW_OPEN_NOTE);
    aBamFiles_.fGrowthFactor_ = 1;
    RWCString soLine;
    while (bReadStrippedLine(fof.p_, soLine)) {
      // Blank lines are skipped and only the first token of a line is kept, so anything after the
      // name is ignored.
      if (soLine.isNull()) continue;
      RWCString soWord;
      soLine.getFirstToken(soWord);
      if (!soWord.isNull()) aBamFiles_.append(soWord);
    }
  }
  aSamFileHandles_.increaseButNotDecreaseMaxLength(static_cast<size_t>(aBamFiles_.length()));
  for (int n = 0; n < aBamFiles_.length(); ++n) {
    const FileName filBam = aBamFiles_[static_cast<size_t>(n)];
    bamInputFile* pBam = bamInputFile::pOpen(filBam.data());
    if (!pBam) throw InputDataError(soCouldNotOpen(filBam) + BAMVIEW_OPEN_NOTE);
    aSamFileHandles_.append(pBam);
    // The handle is appended before the index check, so on that throw the list still owns it and
    // the destructor closes it.
    if (!pBam->bLoadIndex())
      throw InputDataError("could not open file " + filBam + " indexed file could not be loaded" +
                           " due to error " + soGetErrno() + BAMVIEW_OPEN_NOTE);
  }
}

void bamView::readReferenceFOF() {
  inputFile fof(fopenForReading(filReferenceFOF_.data()));
  if (!fof.p_) throw InputDataError(soCouldNotOpen(filReferenceFOF_) + BAMVIEW_OPEN_NOTE);
  RWCString soLine;
  int nLines = 0;
  while (bReadNextWholeLine(soLine, fof.p_)) ++nLines;
  // The count includes blank lines, so the reserved length can exceed the number of pairs
  // appended.
  aReferenceSequenceFiles_.increaseButNotDecreaseMaxLength(static_cast<size_t>(nLines));
  rewind(fof.p_);
  while (bReadStrippedLine(fof.p_, soLine)) {
    if (soLine.isNull()) continue;
    size_t nPos = 0;
    // Example: "chr1 /ref/chr1.fa extra" gives name chr1 and file /ref/chr1.fa; tokens after the
    // second are ignored, while a name without a file throws.
    const RWCString soName = soLine.soGetNextToken(nPos);
    const RWCString soFasta = soLine.soGetNextToken(nPos);
    if (soName.isNull()) continue;  // white space only
    if (soFasta.isNull())
      throw InputDataError("each line in the fof file " + filReferenceFOF_ +
                           " should look like (reference sequence name) (reference sequence "
                           "filename) but instead found: " +
                           soLine + BAMVIEW_NOTE);
    // Each FASTA is opened and checked before its pair is stored, so a bad file stops startup
    // without adding a partial entry.
    testThisReferenceSequenceLine(soName, soFasta);
    aReferenceSequenceNames_.append(soName);
    aReferenceSequenceFiles_.append(soFasta);
  }
}

void bamView::testThisReferenceSequenceLine(const RWCString&, const FileName& filFasta) {
  inputFile fasta(fopenForReading(filFasta.data()));
  if (!fasta.p_) throw InputDataError(soCouldNotOpen(filFasta) + BAMVIEW_OPEN_NOTE);
  RWCString soLine2;
  const bool bReadFirstLine = bReadNextWholeLine(soLine2, fasta.p_);
  // A failed first read is split into a read error, reported with errno, and an empty file.
  if (!bReadFirstLine && ferror(fasta.p_))
    throw InputDataError("could not read file " + filFasta + " due to error " + soGetErrno() +
                         BAMVIEW_OPEN_NOTE);
  if (!bReadFirstLine)
    throw InputDataError("file " + filFasta +
                         " should have been in fasta format but it is empty" + BAMVIEW_NOTE);
  // "\n" comes off before "\r", so a first line ending in CRLF is tested without either character.
  if (soLine2.bEndsWith("\n")) soLine2.removeLastChar();
  if (soLine2.bEndsWith("\r")) soLine2.removeLastChar();
  if (soLine2.isNull())
    throw InputDataError("file " + filFasta +
                         " should have been in fasta format but the first line is blank" +
                         BAMVIEW_NOTE);
  if (soLine2[0] != '>')
    throw InputDataError("file " + filFasta +
                         " should have been in fasta format but the first line is not > but "
                         "rather is " +
                         soLine2 + BAMVIEW_NOTE);
}

// Opens each BAM a second time for its header only; the unique_ptr closes it on both return and
// throw.
void bamView::referenceIDsAndReferenceNames() {
  for (int n = 0; n < aBamFiles_.length(); ++n) {
    const FileName filBam = aBamFiles_[static_cast<size_t>(n)];
    bamInputFile* pHeaderOnly = bamInputFile::pOpen(filBam.data());
    if (!pHeaderOnly)
      throw InputDataError("could not open file " + filBam + " which is a bam file" +
                           " due to error " + soGetErrno() + BAMVIEW_OPEN_NOTE);
    std::unique_ptr<bamInputFile> closer(pHeaderOnly);
    const int nTargets = pHeaderOnly->nGetNumberOfTargets();
    aReferenceIDToReferenceName_.increaseButNotDecreaseMaxLength(static_cast<size_t>(nTargets));
    for (int j = 0; j < nTargets; ++j) {
      const RWCString soTarget(pHeaderOnly->szGetTargetName(j));
      // The first file to reach id j names it, and later files must agree on every id they share.
      // Example: A has chr1,chr2 and B has chr1,chr2,chr3, so chr3 is added; a C whose id 0 is
      // chr2 throws.
      if (j == aReferenceIDToReferenceName_.length()) {
        aReferenceIDToReferenceName_.append(soTarget);
      } else if (aReferenceIDToReferenceName_[static_cast<size_t>(j)] != soTarget) {
        throw InputDataError(
            "different bam files are inconsistent:  some bam files have reference id " +
            RWCString(long(j)) + " reference to reference sequence " +
            aReferenceIDToReferenceName_[static_cast<size_t>(j)] + " while bam file " + filBam +
            " has this reference id referring to sequence " + soTarget + BAMVIEW_NOTE);
      }
    }
  }
  for (int j = 0; j < aReferenceIDToReferenceName_.length(); ++j)
    std::cerr << "ref ID: " << j << " " << aReferenceIDToReferenceName_[static_cast<size_t>(j)]
              << "\n";
  std::cerr << std::flush;
}

// Basenames only, separated by single spaces, in the order the files were listed.
RWCString bamView::soGetBamFiles() const {
  RWCString so;
  for (int n = 0; n < aBamFiles_.length(); ++n) {
    if (n > 0) so += " ";
    so += aBamFiles_[static_cast<size_t>(n)].soGetBasename();
  }
  return so;
}

// Linear search; the first matching name wins, -1 when none match.
int bamView::nGetReferenceSequenceIndex(const RWCString& soName) const {
  for (int n = 0; n < aReferenceSequenceNames_.length(); ++n)
    if (aReferenceSequenceNames_[static_cast<size_t>(n)] == soName) return n;
  return -1;
}

void bamView::getSequenceLengths(vekValVector<int>& aLengths) {
  // aLengths needs a slot for every reference name; -1 marks a length not yet found.
  for (int n = 0; n < aReferenceSequenceNames_.length(); ++n) aLengths[n] = -1;
  // The set makes each distinct FASTA file read once, even when several references share it.
  std::set<std::string> setFiles;
  for (int n = 0; n < aReferenceSequenceFiles_.length(); ++n)
    setFiles.insert(aReferenceSequenceFiles_[static_cast<size_t>(n)].data());
  for (const std::string& soFile : setFiles) {
    inputFile fasta(fopenForReading(soFile.c_str()));
    if (!fasta.p_) throw InputDataError(soCouldNotOpen(soFile.c_str()) + BAMVIEW_OPEN_NOTE);
    int nIndex = -1;
    long lCount = 0;
    RWCString soLine;
    auto closeEntry = [&] {
      if (nIndex != -1) aLengths[nIndex] = static_cast<int>(lCount);
    };
    while (bReadStrippedLine(fasta.p_, soLine)) {
      // A header's first token after '>' names the entry; names not in the reference list get
      // index -1, so their bases are counted but never stored.
      if (!soLine.isNull() && soLine[0] == '>') {
        closeEntry();
        RWCString soName;
        RWCString(soLine.soGetRestOfString(1)).getFirstToken(soName);
        nIndex = nGetReferenceSequenceIndex(soName);
        lCount = 0;
      } else {
        // Lines are stripped of trailing white space before counting; example: ">chr1 note",
        // "ACGT", "AC" gives chr1 length 6.
        lCount += soLine.length();
      }
    }
    // Closes the last entry of the file, which has no following header to close it.
    closeEntry();
  }
  for (int n = 0; n < aReferenceSequenceNames_.length(); ++n)
    if (aLengths[n] == -1)
      std::cerr << "didn't set length for sequence at " << n << "\nwhich is "
                << aReferenceSequenceNames_[static_cast<size_t>(n)] << std::endl;
}

// ---- windows ----

bvAlignedReads* bamView::pMakeWindowForReference(int nIndex) {
  // Always makes a new window, even when one for this reference exists; only
  // pGetBVAlignedReadsForReferenceOrMakeOne reuses one.
  bvAlignedReads* pWindow =
      new bvAlignedReads(nIndex, aReferenceSequenceNames_[static_cast<size_t>(nIndex)],
                         aReferenceSequenceFiles_[static_cast<size_t>(nIndex)], this);
  aBVAlignedReads_.append(pWindow);
  pWindow->doIt();
  return pWindow;
}

void bamView::userDoubleClickedReferenceSequence(int nIndex) { pMakeWindowForReference(nIndex); }

bvAlignedReads* bamView::pGetBVAlignedReadsForReference(int nReferenceIndex) {
  for (int n = 0; n < aBVAlignedReads_.length(); ++n)
    if (aBVAlignedReads_[static_cast<size_t>(n)]->nReferenceIndex_ == nReferenceIndex)
      return aBVAlignedReads_[static_cast<size_t>(n)];
  return nullptr;
}

bvAlignedReads* bamView::pGetBVAlignedReadsForReferenceOrMakeOne(int nReferenceIndex) {
  if (bvAlignedReads* p = pGetBVAlignedReadsForReference(nReferenceIndex)) return p;
  // The range is checked only when a window must be made, since an existing window already has a
  // valid index.
  if (nReferenceIndex < 0 || nReferenceIndex >= aReferenceSequenceNames_.length())
    throw InputDataError("pGetBVAlignedReadsForReferenceOrMakeOne with nReferenceIndex = " +
                         RWCString(long(nReferenceIndex)) +
                         " but aReferenceSequenceNames_.length() = " +
                         RWCString(long(aReferenceSequenceNames_.length())) + BAMVIEW_NOTE);
  return pMakeWindowForReference(nReferenceIndex);
}

void bamView::gotoGotoItem(bvGotoItem* pItem) {
  // A name missing from the reference list throws before any window is made.
  const int nIndex = nGetReferenceSequenceIndex(pItem->soReferenceName_);
  if (nIndex == -1)
    throw InputDataError("reference sequence " + pItem->soReferenceName_ +
                         " is not in the referenceFOF file that you started lumrak with" +
                         BAMVIEW_NOTE);
  pMakeWindowForReference(nIndex)->gotoGotoItem(pItem);
}

void bamView::blinkAllCursors(bool bShow) {
  for (int n = 0; n < aBVAlignedReads_.length(); ++n)
    aBVAlignedReads_[static_cast<size_t>(n)]->blinkCursor(bShow);
}

// ---- swiped regions ----

int nCompareSwipedRegions(const swipedRegion** p1, const swipedRegion** p2) {
  // Orders by reference name, then by left end; regions that match on both compare equal whatever
  // their right ends.
  const swipedRegion& a = **p1;
  const swipedRegion& b = **p2;
  if (a.soReferenceSequenceName_ < b.soReferenceSequenceName_) return -1;
  if (b.soReferenceSequenceName_ < a.soReferenceSequenceName_) return 1;
  if (a.n1RefPosLeft_ < b.n1RefPosLeft_) return -1;
  if (a.n1RefPosLeft_ > b.n1RefPosLeft_) return 1;
  return 0;
}

void bamView::mergeSorvelList() {
  std::vector<swipedRegion*> aRegions;
  for (int n = 0; n < aSwipedRegion_.length(); ++n)
    aRegions.push_back(aSwipedRegion_[static_cast<size_t>(n)]);
  // A stable sort keeps the original order of regions that compare equal.
  std::stable_sort(aRegions.begin(), aRegions.end(), [](swipedRegion* a, swipedRegion* b) {
    const swipedRegion* pa = a;
    const swipedRegion* pb = b;
    return nCompareSwipedRegions(&pa, &pb) < 0;
  });
  // Sorted by left end within a reference, one pass merges every chain of
  // intersecting regions into the first of it.
  std::vector<swipedRegion*> aMerged;
  for (swipedRegion* p : aRegions) {
    swipedRegion* pLast = aMerged.empty() ? nullptr : aMerged.back();
    // Regions that share an endpoint merge too: [10,20] and [20,30] become [10,30], [10,20] and
    // [21,30] stay apart, and [5,40] absorbs [10,20] while keeping 40 through the max.
    if (pLast && pLast->soReferenceSequenceName_ == p->soReferenceSequenceName_ &&
        p->n1RefPosLeft_ <= pLast->n1RefPosRight_) {
      pLast->n1RefPosRight_ = std::max(pLast->n1RefPosRight_, p->n1RefPosRight_);
      // Merged-away regions are deleted here; the list is then emptied without deleting and
      // refilled with the survivors.
      delete p;
    } else {
      aMerged.push_back(p);
    }
  }
  while (!aSwipedRegion_.isEmpty()) aSwipedRegion_.removeLast();
  for (swipedRegion* p : aMerged) aSwipedRegion_.append(p);
}

void bamView::createRegionsFile(FileName& filRegions) {
  mergeSorvelList();
  // The name joins a fixed prefix with soDateTimeOfLastStart_, in the current directory, so each
  // start writes files of its own.
  filRegions = "bam2Ace" + soDateTimeOfLastStart_ + ".regions";
  FILE* pFile = fopen(filRegions.data(), "w");
  if (!pFile) throw InputDataError(soCouldNotOpen(filRegions) + BAMVIEW_OPEN_NOTE);
  RWCString soText = "BEGIN_SEQ_FASTA\n";
  for (int n = 0; n < aSwipedRegion_.length(); ++n) {
    const swipedRegion* p = aSwipedRegion_[static_cast<size_t>(n)];
    bool bEarlier = false;
    // Quadratic scan: each name and FASTA pair is listed once, at its first region.
    for (int m = 0; m < n && !bEarlier; ++m) {
      const swipedRegion* q = aSwipedRegion_[static_cast<size_t>(m)];
      bEarlier = q->filReferenceFasta_ == p->filReferenceFasta_ &&
                 q->soReferenceSequenceName_ == p->soReferenceSequenceName_;
    }
    if (!bEarlier) soText += p->soReferenceSequenceName_ + " " + p->filReferenceFasta_ + "\n";
  }
  soText += "END_SEQ_FASTA\n";
  // One line per merged region: reference name, left end, right end.
  for (int n = 0; n < aSwipedRegion_.length(); ++n) {
    const swipedRegion* p = aSwipedRegion_[static_cast<size_t>(n)];
    soText += p->soReferenceSequenceName_ + " " + RWCString(long(p->n1RefPosLeft_)) + " " +
              RWCString(long(p->n1RefPosRight_)) + "\n";
  }
  // The whole text is built in memory and written at once; fclose runs even after a short write,
  // and either failure throws.
  const bool bWritten = fwrite(soText.data(), 1, soText.length(), pFile) ==
                        static_cast<size_t>(soText.length());
  if (fclose(pFile) != 0 || !bWritten)
    throw SysRequestFailed("could not write file " + filRegions, true);
}

void bamView::createBamFilesFOF(FileName& filBamFOF) {
  // Named like the regions file; one BAM path per line, in the order they were read.
  filBamFOF = "bam2Ace" + soDateTimeOfLastStart_ + ".bamfof";
  FILE* pFile = fopen(filBamFOF.data(), "w");
  if (!pFile) throw InputDataError(soCouldNotOpen(filBamFOF) + BAMVIEW_OPEN_NOTE);
  RWCString soText;
  for (int n = 0; n < aBamFiles_.length(); ++n) soText += aBamFiles_[static_cast<size_t>(n)] + "\n";
  const bool bWritten = fwrite(soText.data(), 1, soText.length(), pFile) ==
                        static_cast<size_t>(soText.length());
  if (fclose(pFile) != 0 || !bWritten)
    throw SysRequestFailed("could not write file " + filBamFOF, true);
}

void bamView::readBam2AceOutFile(FileName& filDirectory, FileName& filAceFile,
                                 FileName& filBam2AceOutputFile) {
  {
    // The first line of auto.fof in the current directory names the external run's output file.
    inputFile autoFof(fopenForReading("auto.fof"));
    if (!autoFof.p_) throw InputDataError(soCouldNotOpen("auto.fof") + BAMVIEW_OPEN_NOTE);
    RWCString soLine;
    if (!bReadStrippedLine(autoFof.p_, soLine))
      throw InputDataError(RWCString("could not read any lines from ") + "auto.fof" + BAMVIEW_NOTE);
    filBam2AceOutputFile = soLine;
  }
  inputFile out(fopenForReading(filBam2AceOutputFile.data()));
  if (!out.p_) throw InputDataError(soCouldNotOpen(filBam2AceOutputFile) + BAMVIEW_OPEN_NOTE);
  filDirectory = "";
  filAceFile = "";
  RWCString soLine;
  // The scan stops once both values are found, so the first "cd " and "ace file: " lines win;
  // example: "cd /tmp/run" gives directory "/tmp/run".
  while ((filDirectory.isNull() || filAceFile.isNull()) && bReadStrippedLine(out.p_, soLine)) {
    if (soLine.bStartsWith("cd "))
      filDirectory = soLine.soGetRestOfString(3);
    else if (soLine.bStartsWith("ace file: "))
      filAceFile = soLine.soGetRestOfString(10);
  }
  if (filDirectory.isNull())
    throw InputDataError(
        RWCString("something wrong running bam2Ace since no \"cd \" in output file") +
        BAMVIEW_NOTE);
  if (filAceFile.isNull())
    throw InputDataError(
        RWCString("something wrong running bam2Ace since no \"ace file: \" in output file") +
        BAMVIEW_NOTE);
}

// ---- child processes ----

namespace {

// Self-pipe ends, -1 until establishHandlerForSorvelTermination creates them; the handler writes
// to [1] and the event loop watches [0].
int aChildPipe[2] = {-1, -1};

// Only notes the event: one byte into the pipe (a full pipe already says
// that children ended). The pipe is non-blocking, errno is kept.
void sigchldHandler(int) {
  // The handler only writes, which is allowed in a signal handler; a write to a full pipe fails
  // without blocking and is ignored.
  const int nSavedErrno = errno;
  const char c = 'c';
  if (aChildPipe[1] >= 0) {
    const ssize_t n = write(aChildPipe[1], &c, 1);
    (void)n;
  }
  errno = nSavedErrno;
}

}  // namespace

void bamView::establishHandlerForSorvelTermination() {
  // The pipe is made once; later calls only install the handler again.
  if (aChildPipe[0] < 0) {
    if (pipe(aChildPipe) != 0) {
      fprintf(stderr, "sigaction failed: %s\n", strerror(errno));
      exitSorvel(1);
    }
    for (int fd : aChildPipe) {
      // Non-blocking, so neither the handler nor the drain loop can block; close-on-exec, so child
      // processes do not inherit the ends.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction action {};
  action.sa_handler = sigchldHandler;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets system calls interrupted by SIGCHLD restart instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  if (sigaction(SIGCHLD, &action, nullptr) != 0) {
    fprintf(stderr, "sigaction failed: %s\n", strerror(errno));
    exitSorvel(1);
  }
}

// For the event loop to watch; -1 before the pipe exists.
int bamView::nGetChildTerminationFd() { return aChildPipe[0]; }

void bamView::checkForSorvelTermination() {
  if (aChildPipe[0] >= 0) {
    // The pipe is drained before the pids are polled, so a child that ends during the scan leaves
    // a fresh byte for the next wakeup.
    char aBuffer[64];
    while (read(aChildPipe[0], aBuffer, sizeof(aBuffer)) > 0) {
    }
  }
  // Walks backwards so that removeAt does not skip the entry that moves into the freed slot.
  for (int n = aPidsOfRunningSorvels_.length() - 1; n >= 0; --n) {
    const int nPid = aPidsOfRunningSorvels_[static_cast<size_t>(n)];
    int nStatus = 0;
    // WNOHANG polls without waiting; only a matching pid, meaning that child has ended, removes
    // the entry.
    if (waitpid(nPid, &nStatus, WNOHANG) == nPid) {
      std::cerr << "sorvel pid " << nPid << " just terminated" << std::endl;
      aPidsOfRunningSorvels_.removeAt(static_cast<size_t>(n));
    }
  }
}

void bamView::quitBamView() {
  // Reaps first, so the question counts only children still running.
  checkForSorvelTermination();
  if (!aPidsOfRunningSorvels_.isEmpty()) {
    const RWCString soQuestion = "There are still " +
                                 RWCString(long(aPidsOfRunningSorvels_.length())) +
                                 " sorvel's running.  If you quit out of lumrak, all will be "
                                 "terminated.  Do you still want to quit out of lumrak?";
    if (!pfnAskYesNo_ || !pfnAskYesNo_(soQuestion)) return;
    // Children are killed only after a yes; exitSorvel runs directly when none remain.
    killListOfProcessesAndDescendants(aPidsOfRunningSorvels_);
  }
  exitSorvel(0);
}
