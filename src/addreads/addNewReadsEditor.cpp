// The add-reads engine on the editor's road: the checks before anything
// changes, the add-reads script and the placing steps. The dialog, the
// report window and the navigator belong to its Motif twin
// (guiAddNewReads).

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addNewReads.h"
#include "addReadsRun.h"
#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "runProgramAndWait.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// Returns true only when the assembly in memory has no unsaved changes. The script is handed the
// ace file's name (see bRunAddReads2Sorvel), not what is in memory, so unsaved edits would not be
// part of its run. Otherwise it shows a popup and returns false.
bool addNewReads::bCheckThatAceFileOnDiskIsCurrent() {
  if (!pGetAssembly()->bChanged_) return true;
  modelPopupErrorMessage("You have made unsaved changes.  You must save the assembly before adding new reads");
  return false;
}

bool addNewReads::bCheckThatAllExecutablesExist() {
  // The same path later supplies the first words of the command that bRunAddReads2Sorvel runs.
  const FileName& fil = sorvelParameters::pGlobalSorvelParameters_->filFullPathnameOfAddReads2SorvelScript_;
  if (fil.bIsExecutable()) return true;
  modelPopupErrorMessage(
      "I can't find " + fil +
      " or I don't have permission to execute it.  The path of this executable is set via a line in your ~/sorvelrc "
      "file.  You should put a line in that file that looks like this:\nsorvel.fullPathnameOfAddReads2SorvelScript: "
      "/usr/local/genome/bin_common/addReads2Sorvel.perl\n(That should be all on one line)\nThe path "
      "/usr/local/genome/bin/addReads2Sorvel.perl should be changed to reflect wherever this file is kept on your "
      "computer.  For more information, click on 'Help' in the top right of the aligned reads window and see the "
      "section entitled \"SORVEL CUSTOMIZATION\"");
  return false;
}

// Reads the list of read names into aTryingToAddTheseReads_, one name per non-blank line. It
// returns false, after one popup, at the first bad line or on any duplicate, so the list is only
// usable after a true return.
bool addNewReads::bCheckThatFOFExists() {
  // Existence is tested apart from opening, so a missing file and an unopenable one get different
  // messages.
  if (access(filFileOfReadNames_.data(), F_OK) != 0) {
    modelPopupErrorMessage("File " + filFileOfReadNames_ + " does not exist");
    return false;
  }
  FILE* pFile = fopen(filFileOfReadNames_.data(), "r");
  if (!pFile) {
    modelPopupErrorMessage("Couldn't open file " + filFileOfReadNames_);
    return false;
  }
  while (aTryingToAddTheseReads_.length() > 0) aTryingToAddTheseReads_.removeLast();
  Assembly* pAssembly = pGetAssembly();
  char* szLine = nullptr;
  size_t nCapacity = 0;
  ssize_t nLength;
  bool bOk = true;
  // getline grows szLine as needed, and it is freed once after the loop. Setting bOk to false
  // stops the loop at its next test, and the continue for a name already in the assembly falls
  // through to that test as well.
  while (bOk && (nLength = getline(&szLine, &nCapacity, pFile)) >= 0) {
    RWCString so(szLine, size_t(nLength));
    // Trailing newlines and carriage returns are stripped, so a list with CRLF endings gives the
    // same names.
    while (so.length() > 0 && (so[so.length() - 1] == '\n' || so[so.length() - 1] == '\r'))
      so.truncate(size_t(so.length() - 1));
    // For example, "read1.exp" becomes "read1". A line that is exactly ".exp" is not longer than 4
    // characters and is kept whole.
    if (so.length() > 4 && so.bEndsWith(".exp")) so.truncate(size_t(so.length() - 4));
    if (so.isNull()) continue;
    if (so.length() > nMaxWordLengthInInputLines) {
      modelPopupErrorMessage("a line of " + filFileOfReadNames_ + " is longer than " +
                             RWCString(long(nMaxWordLengthInInputLines)) + " characters");
      bOk = false;
    } else if (so.bContainsChar('/')) {
      modelPopupErrorMessage(
          "The list of reads must be simple filenames--not including the pathname or directory as with " + so);
      bOk = false;
    } else {
      // a listed phd file gives the read's name and the version to read
      RWCString soReadName;
      int nVersion = 1;
      // For example, "abc.phd.3" records version 3 under "abc" and the name becomes "abc".
      // makeThisReadIntoItsOwnContig and parseAlignmentHeaderLine then name the file abc.phd.3,
      // while a plain name gets version 1 there.
      if (bIsPhdFileName(so, soReadName, nVersion)) {
        aPhdVersionOfListedRead_[soReadName.data()] = nVersion;
        so = soReadName;
      }
      if (pAssembly->pGetLocatedFragmentByName(so)) {
        modelPopupErrorMessage("Sorry--there is already a read by the name " + so +
                               " in the assembly and you are trying to add another one.");
        bOk = false;
        continue;
      }
      aTryingToAddTheseReads_.append(so);
    }
  }
  free(szLine);
  fclose(pFile);
  // Duplicates within the list are looked for only after every line has passed.
  if (!bOk) return false;
  RWCString soMessage;
  if (bAreThereAnyDuplicates(soMessage)) {
    modelPopupErrorMessage(soMessage);
    return false;
  }
  return true;
}

// The command is the words of the program setting, then the ace file, then the list file if one is
// set, then the alignments file name that bParseAlignmentsAndAddReads later opens.
bool addNewReads::bRunAddReads2Sorvel() {
  if (nMode_ != nAddReads2SorvelScript) throwFailedAssertion("addNewReadsEditor.cpp", __LINE__, "nMode_ == nAddReads2SorvelScript");
  // The name comes from the time of day (see filMakeAlignmentsFilename), so this must be set
  // before the command is built.
  filAlignmentsFile_ = filMakeAlignmentsFilename();
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  std::vector<std::string> aArgv = aWordsOfProgramSetting(pCP->filFullPathnameOfAddReads2SorvelScript_.data());
  aArgv.push_back(pGetAssembly()->soAceFileName_.data());
  if (!filFileOfReadNames_.isNull()) aArgv.push_back(filFileOfReadNames_.data());
  aArgv.push_back(filAlignmentsFile_.data());
  std::string soCommand;
  // The joined text is only for the printed line and the error messages; the program itself is run
  // from aArgv.
  for (const std::string& so : aArgv) soCommand += (soCommand.empty() ? "" : " ") + so;
  printf("about to execute: %s\n", soCommand.c_str());
  // Flushed so that the command line appears before any output of the program it starts.
  fflush(stdout);
  const programEnd end = runProgramAndWaitForItsEnd(aArgv);
  if (end.bSucceeded()) return true;
  // A normal exit reports its own status. Any other end adds 128, so an nStatus of 9 gives 137.
  const int nStatus = end.eKind == programEnd::eExited ? end.nStatus : 128 + end.nStatus;
  // Only a program that never started has an errno to describe; every other failure gets the "out
  // of range" text.
  const char* szText = end.eKind == programEnd::eNotStarted ? strerror(end.nErrno) : nullptr;
  // snprintf cuts a long command short to fit these 4000 bytes.
  char sz[4000];
  if (szText)
    snprintf(sz, sizeof sz, "Something went wrong running %s.  Gave error code %d which means %s", soCommand.c_str(),
             nStatus, szText);
  else
    snprintf(sz, sizeof sz,
             "Something went wrong running %s.  Gave error code %d which is out of range.  See xterm for more details "
             "on what went wrong.",
             soCommand.c_str(), nStatus);
  modelPopupErrorMessage(sz);
  return false;
}

void addNewReads::placeReadsOfTheEditor() {
  // Stays false while only phd files are read, so a throw from readPHDFilesForNewReads tells the
  // caller that no contig changed.
  bContigsChangedBeforeTheError_ = false;
  // the calls of every new read are read before anything changes: a
  // missing or bad phd file leaves the assembly as it was
  readPHDFilesForNewReads();
  // From here on the contigs are modified, so a failure leaves them partly changed.
  bContigsChangedBeforeTheError_ = true;
  try {
    insertPadsInContigs();
    insertPadsInNewReadsAndSetReadBases();
    readPHDFilesJustForTagsAndWholeReadItems();
    convertVectorTagsToXsInNewReads();
    if (bPutReadsThatDidNotAlignIntoTheirOwnContigs_) makeReadsThatDidNotAlignIntoTheirOwnContigs();
    Assembly* pAssembly = pGetAssembly();
    // The read count and the displayable ranges are brought up to date only after all reads are
    // placed.
    pAssembly->setNumberOfReadsInAssemblyAccurate();
    updateFirstAndLastDisplayableContigPositions();
    if (bRecalculateConsensusQuality_) recalculateConsensusQualityValues();
    // Set only when every step succeeded; after this, bCheckThatAceFileOnDiskIsCurrent refuses
    // another add until the assembly is saved.
    pAssembly->bChanged_ = true;
  } catch (ExceptionBase& e) {
    // Pads may be in the contigs and new reads in them, some without their
    // tags, the counts and qualities not brought up to date: the assembly
    // in memory must not be saved.
    e.soMessage_ +=
        "\n\nThe new reads were only partly added: the contigs in memory may now hold pads and reads of an "
        "incomplete run.  Do not save this assembly: quit without saving and open the saved assembly again.";
    // Rethrows the same exception object, now carrying the longer message.
    throw;
  }
}

// When the read has no high-quality segment, its alignment clip range stands in for the quality
// clip range; both are written into the two out parameters.
void addNewReads::getHighQualityRangeOfNewRead(const LocatedFragment* pRead, int& nPaddedStart, int& nPaddedEnd) const {
  if (pRead->bNoHighQualitySegment_) {
    nPaddedStart = pRead->nAlignClipStart_;
    nPaddedEnd = pRead->nAlignClipEnd_;
  } else {
    nPaddedStart = pRead->nQualityClipStart_;
    nPaddedEnd = pRead->nQualityClipEnd_;
  }
}
