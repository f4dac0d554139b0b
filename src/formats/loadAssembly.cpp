// Loading an assembly: the ace file in either format, then the reads'
// qualities and peaks from phd balls and phd files, then the repairs and
// checks the rest of the program relies on.

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <set>
#include <utility>

#include "assembly.h"
#include "tagRecords.h"
#include "modelParameters.h"
#include "contig.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "orderedWork.h"
#include "phdReaderState.h"
#include "readPhdBall.h"
#include "soAddCommas.h"
#include "soGetErrno.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// What the phd-ball reader asks of the assembly being loaded.
class loadingAssemblyForPhdBalls : public phdBallAssembly {
 public:
  explicit loadingAssemblyForPhdBalls(Assembly& assembly) : assembly_(assembly) {}
  LocatedFragment* pGetLocatedFragmentByName(const RWCString& soName) override {
    return assembly_.pGetLocatedFragmentByName(soName);
  }
  int nGetNumberOfReads() override { return assembly_.nNumberOfReads_; }
  bool bIsChromatFilePresent(const RWCString& soChromat) override {
    vekValOrderedVectorOfRWCString& aFiles = assembly_.aChromatDirectoryFiles_;
    if (aFiles.length() == 0) return false;
    const int n = aFiles.nFindIndexOfMatchOrPredecessor(soChromat);
    return n >= 0 && aFiles[size_t(n)] == soChromat;
  }
  // Both answers only search sorted lists once they are made: the read
  // index is made here and the chromatogram list was sorted when read.
  bool bAnswersFromManyThreads() override {
    assembly_.pGetLocatedFragmentByName(RWCString());
    vekValOrderedVectorOfRWCString& aFiles = assembly_.aChromatDirectoryFiles_;
    if (aFiles.length() > 0) aFiles.nFindIndexOfMatchOrPredecessor(RWCString());
    return true;
  }

 private:
  Assembly& assembly_;
};

// The assembly whose phd data is being read: "bam" whole-read items name a
// BAM file of its "bam_files" item, which the phd readers ask about.
Assembly* pAssemblyReadingPhdData = nullptr;

const Assembly* pAssemblyOfBamFiles() {
  return pAssemblyReadingPhdData ? pAssemblyReadingPhdData : Assembly::pGetCurrentAssembly();
}

// Answers the phd readers' questions about the BAM files from the
// assembly's "bam_files" item, unless another layer answers them.
void installBamFileHooks() {
  phdReaderHooks& hooks = getPhdReaderHooks();
  if (hooks.pfnGetNumberOfBamFiles) return;
  hooks.pfnGetNumberOfBamFiles = [] {
    const Assembly* p = pAssemblyOfBamFiles();
    return p && p->paBamFiles_ ? p->paBamFiles_->length() : -1;
  };
  hooks.pfnGetBamFileID = [](int n) {
    const Assembly* p = pAssemblyOfBamFiles();
    return p && p->paBamFileIDs_ && n >= 0 && n < p->paBamFileIDs_->length() ? (*p->paBamFileIDs_)[size_t(n)]
                                                                              : RWCString();
  };
  hooks.pfnBamColorsExist = [] {
    const Assembly* p = pAssemblyOfBamFiles();
    return p && p->paGctForBamFiles_ != nullptr;
  };
  hooks.pfnGetBamFileColor = [](int n) -> GuiColorText* {
    const Assembly* p = pAssemblyOfBamFiles();
    return p && p->paGctForBamFiles_ && n >= 0 && n < p->paGctForBamFiles_->length()
               ? (*p->paGctForBamFiles_)[size_t(n)]
               : nullptr;
  };
}

class readingPhdDataOf {
 public:
  explicit readingPhdDataOf(Assembly* p) : pOld_(pAssemblyReadingPhdData) { pAssemblyReadingPhdData = p; }
  ~readingPhdDataOf() { pAssemblyReadingPhdData = pOld_; }
  readingPhdDataOf(const readingPhdDataOf&) = delete;
  readingPhdDataOf& operator=(const readingPhdDataOf&) = delete;

 private:
  Assembly* pOld_;
};

// Clears the loading flag when the load ends normally; a failed load
// leaves it set, as the process then ends.
void setLoading(bool bLoading) {
  if (sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_) pCP->bLoadingAssembly_ = bLoading;
}

void noteWarningShown() {
  if (sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_) pCP->bWarningShownWhileOpeningAssembly_ = true;
}

const char szOldFormatWarning[] =
    "This file has not been assembled using the -new_ace option to quelp.  Thus many functions of sorvel will not "
    "give accurate information (these include:  search for single subclone regions, single stranded regions, tell "
    "quelp to not overlap reads discrepant at this location, tear contigs, etc.)  Also, pelorun will not function "
    "correctly.  When using -new_ace, you will also get faster sorvel start up performance and much less disk space "
    "(the new ace file is about 60% as big as the old).  Using quelp without -new_ace is *not* supported.  This "
    "message will not be repeated, but don't think that means everything is ok.  We suggest you immediately exit "
    "sorvel and reassemble with the current version of quelp using -new_ace.";

// the file's identity, or false (with the reason in errno) when it cannot
// be had
bool bFileIdentity(const char* szPath, std::pair<dev_t, ino_t>& id) {
  struct stat st;
  if (stat(szPath, &st) != 0) return false;
  id = std::make_pair(st.st_dev, st.st_ino);
  return true;
}

bool bNoSuchFile(int nErrno) { return nErrno == ENOENT || nErrno == ENOTDIR; }

}  // namespace

Assembly::Assembly(const char* szAceFile, bool bMakeGlobal, bool bSkipFileOfPhdFiles)
    : Assembly(FileName(szAceFile ? szAceFile : ""), bMakeGlobal, bSkipFileOfPhdFiles) {
  if (!szAceFile || !*szAceFile) return;
  setLoading(true);
  // the phd readers the model calls later (the singlets' phd files of the
  // read report among them), also when the reads' own are not read now
  installPhdReaderServices();
  const FileName filAceFile(szAceFile);

  bool bNoAssemblyLine = false;
  parseAceFile(filAceFile, bNoAssemblyLine);
  // read tags after the contigs may have made the index already
  if (bReadsSortedByReadNameOutOfDate_ || !pReadsSortedByReadName_) setUpReadsSortedByReadName();
  if (bNoAssemblyLine) {
    modelPopupErrorMessage(szOldFormatWarning);
    noteWarningShown();
    bool bConsensusTagsFollow = false;
    long nOffset = 0;
    long nLinesBeforeOffset = 0;
    tryParsingUsingAceFileFormat1(filAceFile, bConsensusTagsFollow, nOffset, &nLinesBeforeOffset);
    if (bConsensusTagsFollow) parseConsensusTagsInAceFileFormat1(filAceFile, nOffset, nLinesBeforeOffset);
    // the reads exist only now
    setUpReadsSortedByReadName();
  } else {
    cleanUpAfterParsingAceFileFormat2();
  }

  std::cerr << "Now setting quality values" << std::endl;
  const time_t tStart = time(nullptr);
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  if (!pCP || pCP->bUsePhdFiles_) readPHDBallsAndPHDFilesAndSetQualitiesAndPeakPositions();
  std::cerr << "Finished setting quality values in " << double(time(nullptr) - tStart) << " seconds "
            << std::endl;

  // tags of types that other programs made stay, with a type of their own
  soRegisterTagTypesFoundInFile(this);
  dealWithTagPointers();
  complementContigsIfNecessary();
  checkReadInfo();
  // automatic finishing relies on the read naming: a template count that
  // cannot be right ends the run before it chooses anything
  if (pCP && pCP->nWhatIsRunning_ == nModelRunModePelorun && !bDoesTheNumberOfTemplatesMakeSense() &&
      !pCP->bPelorunContinueEvenThoughReadInfoDoesNotMakeSense_) {
    std::cerr << "pelorun terminating due to read info not making sense, probably because you didn't correctly "
                 "customize brazzle.perl.  See the .out file for details.  For further info, see README.txt and look "
                 "for \"brazzle.perl\""
              << std::flush;
    if (pCP->pOutput_ && pCP->pOutput_ != stdout && pCP->pOutput_ != stderr) fclose(pCP->pOutput_);
    fflush(nullptr);
    std::exit(1);
  }
  fixReadListsAllContigs();
  if (pCP && pCP->nNumberOfErrors_ != 0)
    std::cerr << "total errors on sorvel startup: " << soAddCommas(pCP->nNumberOfErrors_).data() << std::endl;
  setLoading(false);
}

void Assembly::cleanUpAfterParsingAceFileFormat2() {
  auto cleanUp = [this](size_t n, unsigned) {
    Contig* pContig = dapContigs_[int(n)];
    pContig->assignQualityAndPeakPositionsToPads(false);
    pContig->updateLastDisplayableContigPos();
  };
  // Each contig on its own, on several threads; but a consensus of pads
  // only gets a warning, and the warnings come in the contigs' order.
  const size_t nContigs = size_t(dapContigs_.length());
  bool bPadsOnly = false;
  for (size_t n = 0; n < nContigs && !bPadsOnly; ++n) {
    const Contig* pContig = dapContigs_[int(n)];
    const Ntide* a = pContig->pNtides();
    int k = 0;
    while (k < pContig->length() && a[k].bIsPad()) ++k;
    bPadsOnly = pContig->length() > 0 && k == pContig->length();
  }
  const unsigned nThreads = nLoadSaveThreads();
  if (nThreads > 1 && nContigs > 1 && !bPadsOnly)
    runInOrder(nContigs, nThreads - 1, nContigs, cleanUp, [](size_t) {});  // and on this thread
  else
    for (size_t n = 0; n < nContigs; ++n) cleanUp(n, 0);
}

void Assembly::readAndStoreChromatDir() {
  const RWCString soDir = soModelChromatDirectory();
  struct stat st;
  if (stat(soDir.data(), &st) != 0) return;
  DIR* pDir = opendir(soDir.data());
  if (!pDir)
    throw InputDataError("could not open file couldn't open directory " + soDir + " due to error " + soGetErrno() +
                         "\nError from file loadAssembly.cpp line " + RWCString(long(__LINE__)) + "\n");
  while (struct dirent* pEntry = readdir(pDir)) {
    const RWCString soName(pEntry->d_name);
    if (soName == "." || soName == "..") continue;
    aChromatDirectoryFiles_.append(soName);
  }
  closedir(pDir);
  aChromatDirectoryFiles_.resort();
}

void Assembly::readPHDBallsAndPHDFilesAndSetQualitiesAndPeakPositions() {
  installPhdReaderServices();
  installBamFileHooks();
  readingPhdDataOf reading(this);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  const RWCString soPeaks = pCP ? pCP->soStoreTracePeakPositions_ : RWCString("whenChromatAvailable");
  if (soPeaks == "whenChromatAvailable") readAndStoreChromatDir();
  if (pCP) pCP->nPhdFilesRead_ = 0;

  loadingAssemblyForPhdBalls adapter(*this);
  std::set<std::pair<dev_t, ino_t>> aBallsRead;
  const FileName filFileOfPhdFilesGiven = pCP ? pCP->filFileOfPhdFiles_ : FileName();
  for (int n = 0; n < apWholeAssemblyItems_.length(); ++n) {
    const wholeAssemblyItem* pItem = apWholeAssemblyItems_[n];
    if (pItem->soType_ != "phdBall") continue;
    RWCString soBall = pItem->soData_;
    soBall.stripTrailingWhitespaceFast();
    // an item naming no file has nothing to read
    if (soBall.isNull() || soBall == filFileOfPhdFilesGiven) continue;
    FileName filBall(soBall);
    std::pair<dev_t, ino_t> id;
    if (!bFileIdentity(filBall.data(), id)) {
      const int nErrno = errno;
      const RWCString soDir = pCP ? RWCString(pCP->filPhdBallDirectory_) : RWCString("../phdball_dir");
      const FileName filPrefixed = soDir + "/" + soBall;
      if (!bFileIdentity(filPrefixed.data(), id)) {
        const int nErrnoPrefixed = errno;
        if (bNoSuchFile(nErrno) && bNoSuchFile(nErrnoPrefixed))
          throw InputDataError(soBall + " and " + filPrefixed +
                               " do not exist even though it is specified in a WA item in the ace file\n");
        // a name that exists but cannot be used (a loop of symbolic links,
        // a directory without search permission) is not a missing file
        const bool bFirst = !bNoSuchFile(nErrno);
        throw InputDataError("could not use phd ball " + (bFirst ? FileName(soBall) : filPrefixed) +
                             " named in a WA item in the ace file" +
                             soGetSystemErrorTail(bFirst ? nErrno : nErrnoPrefixed));
      }
      filBall = filPrefixed;
    }
    readFileOfPhdFiles(adapter, filBall);
    aBallsRead.insert(id);
  }

  // the fast-startup file stands in for a file of phd files not given; the
  // setting itself stays as given, so that a later load starts as this one did
  FileName filFileOfPhdFiles = filFileOfPhdFilesGiven;
  if (pCP && filFileOfPhdFiles.isNull() && pCP->bFastStartup_) filFileOfPhdFiles = pCP->filFastStartupFile_;
  std::pair<dev_t, ino_t> id;
  if (!bSkipFileOfPhdFiles_ && !filFileOfPhdFiles.isNull() && bFileIdentity(filFileOfPhdFiles.data(), id)) {
    if (aBallsRead.count(id))
      std::cerr << "not reading " << filFileOfPhdFiles.data() << " because we already read it." << std::endl;
    else
      readFileOfPhdFiles(adapter, filFileOfPhdFiles);
  }

  long nReadHere = 0;
  for (int nContig = 0; nContig < dapContigs_.length(); ++nContig) {
    Contig* pContig = dapContigs_[nContig];
    for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
      LocatedFragment* pLocFrag = pContig->apLocatedFragment_[n];
      try {
        if (!pLocFrag->bPHDRead_) {
          pLocFrag->readPHDFileAndSetQualitiesAndPeakPositions();
          ++nReadHere;
          const long nTotal = pCP ? ++pCP->nPhdFilesRead_ : nReadHere;
          if (nTotal % 50 == 0) {
            // no percentage can be given when the assembly declared no reads
            if (nNumberOfReads_ > 0)
              printf("%lld%% done.  %ld phd files read so far...\n", 50 + 50LL * nTotal / nNumberOfReads_, nTotal);
            else
              printf("%ld phd files read so far...\n", nTotal);
            fflush(stdout);
          }
        }
        if (pLocFrag->nVersion_ != 1 && !pLocFrag->bOmbryCallsRead_) {
          try {
            pLocFrag->readOmbryCalls();
          } catch (const ExceptionBase& e) {
            // its phd data cannot all be used: the read is marked bad (no
            // edits, no traces), its qualities kept
            pLocFrag->bReadOnly_ = true;
            modelPopupErrorMessage(e.soMessage_);
            noteWarningShown();
          }
        }
      } catch (const ExceptionBase& e) {
        pLocFrag->setBadPHDFile();
        modelPopupErrorMessage(e.soMessage_);
        noteWarningShown();
      }
    }
  }
  std::cerr << "Number of individual phd files read: " << nReadHere << "\n"
            << "Total reads in assembly: " << soAddCommas(nNumberOfReads_).data() << std::endl;
}

void Assembly::dealWithTagPointers() {
  RWCString soProblems;
  for (int nContig = 0; nContig < dapContigs_.length(); ++nContig) {
    Contig* pContig = dapContigs_[nContig];
    for (int n = 0; n < pContig->aConsensusTags_.length(); ++n) {
      tag* pTag = pContig->aConsensusTags_[n];
      if (pTag->pUserDefinedTagType_) pTag->dealWithPointerFields(soProblems);
    }
    for (int nRead = 0; nRead < pContig->apLocatedFragment_.length(); ++nRead) {
      LocatedFragment* pLocFrag = pContig->apLocatedFragment_[nRead];
      for (int n = 0; n < pLocFrag->aTags_.length(); ++n) {
        tag* pTag = pLocFrag->aTags_[n];
        if (pTag->pUserDefinedTagType_) pTag->dealWithPointerFields(soProblems);
      }
    }
  }
  if (soProblems.isNull()) return;
  soProblems +=
      "\nThis may cause Sorvel to crash with a segmentation fault later, such as when you might try to display one "
      "of these tags.";
  modelPopupErrorMessage(soProblems);
}

void Assembly::complementContigsIfNecessary() {
  for (int n = 0; n < dapContigs_.length(); ++n) {
    // a malformed item is reported like disagreeing ones: the contig keeps
    // its orientation and the load goes on
    RWCString soError;
    try {
      dapContigs_[n]->complementContigIfNecessary(soError);
    } catch (const ExceptionBase& e) {
      soError = e.soMessage_;
    }
    if (!soError.isNull()) modelPopupErrorMessage(soError);
  }
}

void Assembly::checkReadInfo() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  long nTotal = 0, nForward = 0, nReverse = 0, nWalk = 0, nPcrEnd = 0, nUnknown = 0, nNotSetInPhd = 0;
  for (int nContig = 0; nContig < dapContigs_.length(); ++nContig) {
    Contig* pContig = dapContigs_[nContig];
    for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
      LocatedFragment* pLocFrag = pContig->apLocatedFragment_[n];
      ++nTotal;
      // a type still unset here was not given by the phd file
      if (pLocFrag->nReadType_ == 0) {
        ++nNotSetInPhd;
        pLocFrag->setReadTypeFromReadName();
      }
      switch (pLocFrag->nReadType_) {
        case 1: ++nForward; break;
        case 2: ++nReverse; break;
        case 4: ++nWalk; break;
        case 3: ++nPcrEnd; break;
        case 0: ++nUnknown; break;
        default: break;
      }
    }
  }
  const bool bCheckWalks = pCP ? pCP->bCheckIfTooManyWalks_ : true;
  if (bCheckWalks && nTotal > 0) {
    if (nWalk + nPcrEnd + nUnknown > nTotal / 5) {
      char szMessage[1500];
      snprintf(szMessage, sizeof(szMessage),
               "Sorvel is detecting that there are %ld forward universal primer reads, %ld reverse universal primer "
               "reads, %ld walking reads, %ld pcr end reads, %ld reads of unknown type, and %ld reads did not have "
               "their type set in the phd file.  Is this correct?  If not, sorvel will not pick templates correctly "
               "for primers and pelorun will not function correctly.  You probably did not correct customize "
               "brazzle.perl to conform to your read naming convention.  I suggest you read README.txt that came "
               "with sorvel and also examine the notes in brazzle.perl.  To help you in figuring out what is wrong, "
               "on the Main Sorvel Window, point to Info, hold down mouse button 1, and release on Show Info For "
               "Each Read",
               nForward, nReverse, nWalk, nPcrEnd, nUnknown, nNotSetInPhd);
      modelPopupErrorMessage(szMessage);
    }
    noteWarningShown();
  }

  // The read index, sorted the same way, tells whether two reads share a
  // name; only then are the reads sorted here, for the first such pair in
  // the order the message names them.
  if (bReadsSortedByReadNameOutOfDate_ || !pReadsSortedByReadName_) setUpReadsSortedByReadName();
  bool bSameNames = false;
  for (int n = 0; n + 1 < pReadsSortedByReadName_->length() && !bSameNames; ++n)
    bSameNames = (*pReadsSortedByReadName_)[n]->soGetName() == (*pReadsSortedByReadName_)[n + 1]->soGetName();
  if (!bSameNames) return;
  // sized by the reads there are, never by the number the ace file declared
  readsSortedByReadName aReads(size_t(nTotal), (char*)"checkReadInfo");
  for (int nContig = 0; nContig < dapContigs_.length(); ++nContig)
    for (int n = 0; n < dapContigs_[nContig]->apLocatedFragment_.length(); ++n)
      aReads.append(dapContigs_[nContig]->apLocatedFragment_[n]);
  aReads.resort();
  for (int n = 0; n + 1 < aReads.length(); ++n) {
    LocatedFragment* p1 = aReads[n];
    LocatedFragment* p2 = aReads[n + 1];
    if (p1->soGetName() != p2->soGetName()) continue;
    const RWCString soMessage = "There are 2 reads with the same name: " + p1->soGetName() + "\nOne is in contig " +
                                p1->pContig_->soGetName() + " (" + RWCString(long(p1->nGetAlignStartUnpadded())) +
                                ", " + RWCString(long(p1->nGetAlignEndUnpadded())) + ") \nThe other is in contig " +
                                p2->pContig_->soGetName() + " (" + RWCString(long(p2->nGetAlignStartUnpadded())) +
                                ", " + RWCString(long(p2->nGetAlignEndUnpadded())) +
                                ") \nThis will really mess up sorvel.";
    std::cerr << soMessage << std::endl;
    throw InputDataError(soMessage + "\n");
  }
}
