/*
 * Runs the batch PCR mode. It opens a dated output file and records its name in
 * autoPCRAmplify.fof, loads the assembly, reads the regions file into regionToAmplify objects,
 * then has each object search for its primer pair. doIt fixes the order: the output file and run
 * header come before the assembly is read. The contig tables, padded-position arrays and parameter
 * selection are set before the regions are read or searched. Output goes through the FILE pointers
 * held by the global sorvelParameters, which openAutoPCRAmplifyOutputFile installs.
 */
#include "autoPCRAmplify.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "checkInputFile.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "createPrimerCandidates.h"
#include "exitSorvel.h"
#include "rwctokenizer.h"
#include "safeOutputFile.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// The field order of a line, which also gives the indices used in readFileOfPrimerRegions: 0 id, 1
// contig1, 2 range1, 3 arrow1, 4 contig2, 5 range2, 6 arrow2, 7 size.
const char soUsage[] =
    "(region id) (contig1) (left position-right position) (arrow) (contig2) (left position-right position) (arrow) "
    "(biggest/smallest)";

namespace {

// Writes to pOutput_, so it must run after openAutoPCRAmplifyOutputFile has set that pointer.
void printShortRunHeader(const RWCString& soAceFileName, const RWCString& soID) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  FILE* pOut = pCP->pOutput_;
  fprintf(pOut, "command line:\n%s\n\n", pCP->soCommandLine_.data());
  std::string sCwd;
  // getcwd with a null buffer and size 0 allocates the buffer, which is freed here. On failure
  // sCwd stays empty and the path starts with "/".
  if (char* szCwd = getcwd(nullptr, 0)) {
    sCwd = szCwd;
    free(szCwd);
  }
  const std::string sPath = sCwd + "/" + soAceFileName.data();
  fprintf(pOut, "ACE FILE {\n%s\n", sPath.c_str());
  struct stat statAce;
  // If stat fails, the size and date line is left out, but the closing brace is still written.
  if (stat(sPath.c_str(), &statAce) == 0) {
    char szTime[64];
    ctime_r(&statAce.st_mtime, szTime);
    fprintf(pOut, "size: %lld date: %s\n", (long long)statAce.st_size, szTime);
  }
  fprintf(pOut, "}\n");
  const time_t tNow = time(nullptr);
  struct tm tmNow;
  localtime_r(&tNow, &tmNow);
  char szNow[64];
  // Year, month and day are two digits each, followed by the time of day.
  strftime(szNow, sizeof(szNow), "%y/%m/%d %H:%M:%S", &tmNow);
  fprintf(pOut, "DATE OF PELORUN RUN: %s\n", szNow);
  if (!soID.isNull()) fprintf(pOut, "ID: %s\n", soID.data());
  fprintf(pOut, "SORVEL VERSION: %s\n", SorVel::szGetSorvelVersion());
}

}  // namespace

void (*pfnPrintAutoPCRAmplifyRunHeader)(const RWCString& soAceFileName, const RWCString& soID) = printShortRunHeader;

autoPCRAmplify::autoPCRAmplify(const FileName& filAceFile, const FileName& filFileOfPrimerRegions)
    : aRegions_(0, "autoPCRAmplify::aRegions_"),
      filAceFile_(filAceFile),
      filFileOfPrimerRegions_(filFileOfPrimerRegions) {}

// Deletes any regions still held. doIt empties the list as it goes, so this matters when reading
// or a search ends the run by exception.
autoPCRAmplify::~autoPCRAmplify() { aRegions_.clearAndDestroy(); }

void autoPCRAmplify::openAutoPCRAmplifyOutputFile(const FileName& filAceFile) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // a name that a run of the same second took already is left to it
  RWCString soName;
  // soName is also used in the error message when no file could be opened.
  FILE* pFile = pCreateDatedLogFile(filAceFile, time(nullptr), soName);
  if (!pFile) throw InputDataError("cannot open file: " + soName);
  // One FILE serves as both output and log, so writes through either pointer land in the same
  // file, in order.
  pCP->filOutput_ = FileName(soName);
  pCP->soLogFileName_ = soName;
  pCP->pOutput_ = pFile;
  pCP->pLog_ = pFile;
  checkOutputFileAtExit(pFile, soName.data());
  std::cerr << "opened file " << soName.data() << " for output" << std::endl;

  // the list file is replaced only once it is completely written
  const char szFof[] = "autoPCRAmplify.fof";
  // Only a failure of the constructor is turned into InputDataError; errors from write or commit
  // are not caught here.
  std::unique_ptr<safeOutputFile> fof;
  try {
    fof.reset(new safeOutputFile(szFof, "could not write autoPCRAmplify.fof"));
  } catch (const SysRequestFailed& e) {
    throw InputDataError(soFormat("cannot open file autoPCRAmplify.fof because of %d which means %s", e.nErrno_,
                                  strerror(e.nErrno_)));
  }
  fof->write(soName.data());
  fof->write("\n");
  fof->commit();
}

void autoPCRAmplify::reportBadLine(const RWCString& soMessage) { std::cerr << soMessage.data() << std::endl; }

// bError starts true and is cleared only at the end, so every early return reports failure and
// leaves nStart and nEnd untouched. For example, "120-180" gives 120 and 180, and "120" has no
// right part and is refused. Ordering and bounds are left to the caller.
void autoPCRAmplify::parseRange(const RWCString& soLine, const RWCString& soRange, int& nStart, int& nEnd,
                                bool& bError) {
  bError = true;
  RWCTokenizer tokNext(soRange);
  const RWCString soLeft = tokNext('-');
  const RWCString soRight = tokNext('-');
  if (soLeft.isNull() || soRight.isNull()) {
    reportBadLine(soFormat("line: %s\nshould be of form:\n%s\nwhere (#-#) is number-number but instead found %s so "
                           "not using this line",
                           soLine.data(), soUsage, soRange.data()));
    return;
  }
  int nLeft = 0;
  int nRight = 0;
  if (!bIsNumericMaybeWithWhitespace(soLeft, nLeft)) {
    reportBadLine(soFormat("line: %s\nshould be of form:\n%s\nwhere (#-#) is number-number but the first number %s "
                           "was not numeric so not using this line",
                           soLine.data(), soUsage, soLeft.data()));
    return;
  }
  if (!bIsNumericMaybeWithWhitespace(soRight, nRight)) {
    reportBadLine(soFormat("line: %s\nshould be of form:\n%s\nwhere (#-#) is number-number but the second number "
                           "%s was not numeric so not using this line",
                           soLine.data(), soUsage, soRight.data()));
    return;
  }
  nStart = nLeft;
  nEnd = nRight;
  bError = false;
}

void autoPCRAmplify::readFileOfPrimerRegions() {
  // errno is read right after the failed open, before any other call can change it. ENOENT gets
  // its own message.
  std::ifstream file(filFileOfPrimerRegions_.data());
  if (!file) {
    const int nErrno = errno;
    if (nErrno == ENOENT)
      std::cerr << "There is no file " << filFileOfPrimerRegions_.data() << " containing the primer regions";
    else
      std::cerr << "Could not open file " << filFileOfPrimerRegions_.data() << " due to error " << nErrno
                << " which means " << strerror(nErrno);
    exitSorvel(1);
  }
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  std::string sLineAsRead;
  // Lines are counted from 1, and the count is passed to checkLineIsText so its message can name
  // the line.
  nLineNumber_ = 0;
  while (std::getline(file, sLineAsRead)) {
    ++nLineNumber_;
    checkLineIsText(sLineAsRead.data(), sLineAsRead.size(), filFileOfPrimerRegions_.data(), nLineNumber_);
    // the line as read, with its newline, for the messages
    const RWCString soLine = (sLineAsRead + (file.eof() ? "" : "\n")).c_str();
    std::istringstream words(sLineAsRead);
    std::vector<std::string> aFields;
    std::string sWord;
    while (aFields.size() < 8 && words >> sWord) aFields.push_back(sWord);
    // Only the first 8 words are taken: words after the size are ignored, and fewer than 8 reject
    // the line.
    if (aFields.size() < 8) {
      reportBadLine(soFormat("line:%s\nwas not of the form %s\nso ignoring this line", soLine.data(), soUsage));
      continue;
    }
    Contig* pContig1 = pAssembly->pGetContigByName(aFields[1].c_str());
    if (!pContig1) {
      reportBadLine(soFormat("line:%s\nbut contig %s was not found in assembly\nso not using this line", soLine.data(),
                             aFields[1].c_str()));
      continue;
    }
    Contig* pContig2 = pAssembly->pGetContigByName(aFields[4].c_str());
    if (!pContig2) {
      reportBadLine(soFormat("line:%s\nbut contig %s was not found in assembly\nso not using this line", soLine.data(),
                             aFields[4].c_str()));
      continue;
    }
    std::unique_ptr<regionToAmplify> pRegion(new regionToAmplify());
    pRegion->soName_ = aFields[0].c_str();
    pRegion->region1_.pContig_ = pContig1;
    pRegion->region2_.pContig_ = pContig2;
    bool bError = false;
    parseRange(soLine, aFields[2].c_str(), pRegion->region1_.nUnpaddedLeft_, pRegion->region1_.nUnpaddedRight_,
               bError);
    if (bError) continue;
    // Ranges are unpadded and 1-based: left must be at least 1 and not past right, and right must
    // not exceed nGetUnpaddedEndIndex. With an end index of 500, 1-500 and 250-250 pass, while
    // 0-10, 300-200 and 400-501 are refused.
    const int nLast1 = pContig1->nGetUnpaddedEndIndex();
    if (!(0 < pRegion->region1_.nUnpaddedLeft_ && pRegion->region1_.nUnpaddedLeft_ <= pRegion->region1_.nUnpaddedRight_ &&
          pRegion->region1_.nUnpaddedRight_ <= nLast1)) {
      reportBadLine(soFormat("line:%s\nbut range in first contig is not between contig unpadded start = %d and end = "
                             "%d and in correct order\n",
                             soLine.data(), 1, nLast1));
      continue;
    }
    parseRange(soLine, aFields[5].c_str(), pRegion->region2_.nUnpaddedLeft_, pRegion->region2_.nUnpaddedRight_,
               bError);
    if (bError) continue;
    const int nLast2 = pContig2->nGetUnpaddedEndIndex();
    if (!(0 < pRegion->region2_.nUnpaddedLeft_ && pRegion->region2_.nUnpaddedLeft_ <= pRegion->region2_.nUnpaddedRight_ &&
          pRegion->region2_.nUnpaddedRight_ <= nLast2)) {
      reportBadLine(soFormat("line:%s\nbut range in second contig is not between contig unpadded start = %d and end "
                             "= %d and in correct order\n",
                             soLine.data(), 1, nLast2));
      continue;
    }
    bool bArrowsOK = true;
    // Field 3 is the first arrow and field 6 the second. "<-" clears bTopStrand_, "->" sets it,
    // and anything else rejects the whole line.
    for (int n : {3, 6}) {
      regionOfContig& region = n == 3 ? pRegion->region1_ : pRegion->region2_;
      if (aFields[(size_t)n] == "<-") {
        region.bTopStrand_ = false;
      } else if (aFields[(size_t)n] == "->") {
        region.bTopStrand_ = true;
      } else {
        reportBadLine(soFormat("line: %s should be of form:\n%s\nwhere arrow is <- or -> but instead had %s so not "
                               "using this line",
                               soLine.data(), soUsage, aFields[(size_t)n].c_str()));
        bArrowsOK = false;
        break;
      }
    }
    if (!bArrowsOK) continue;
    RWCString soSize = aFields[7].c_str();
    // The size word is compared case-blind, so BIGGEST and Smallest are both accepted. The result
    // is stored on region2_ only.
    soSize.toLower();
    if (soSize == "biggest") {
      pRegion->region2_.bBiggestProduct_ = true;
    } else if (soSize == "smallest") {
      pRegion->region2_.bBiggestProduct_ = false;
    } else {
      reportBadLine(soFormat("line: %s should be of form:\n%s\n where (biggest/smallest) is biggest or smallest "
                             "instead of %s so not using this line",
                             soLine.data(), soUsage, soSize.data()));
      continue;
    }
    // a pair needs one primer on each strand: two equal arrows make no product
    if (pRegion->region1_.bTopStrand_ == pRegion->region2_.bTopStrand_) {
      reportBadLine(soFormat("line: %s has the arrow %s at both regions, but one primer must point each way "
                             "(-> and <-) so not using this line",
                             sLineAsRead.c_str(), aFields[3].c_str()));
      continue;
    }
    // Ownership passes to aRegions_ only here, after every check. A line rejected earlier lets
    // pRegion delete its partly filled region at the end of the iteration.
    aRegions_.append(pRegion.release());
  }
  // getline stops at end of file or on error, and bad() tells a read error apart from normal end.
  // Regions appended before the error are deleted by the destructor.
  if (file.bad()) throw SysRequestFailed("could not read " + filFileOfPrimerRegions_, true);
}

void autoPCRAmplify::doIt() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Batch mode runs with no interactive prompts and no graphical interface.
  pCP->bInteractive_ = false;
  pCP->bUsingGraphicalInterface_ = false;
  // (an empty file gives no region: the output file then holds the run
  // header alone)
  checkInputFileIsAFile(filFileOfPrimerRegions_.data(), "file of primer regions ");
  new SorVel();
  SorVel::endIfAceFileCannotBeOpened(filAceFile_.data());
  openAutoPCRAmplifyOutputFile(filAceFile_);
  terminateIfNoPhdDir();
  // The header goes out before the assembly is read. The flush puts it in the file even if a later
  // step ends the run.
  pfnPrintAutoPCRAmplifyRunHeader(RWCString(filAceFile_.data()), RWCString(""));
  fflush(pCP->pOutput_);
  SorVel::pGlobalSorVel_->openAssemblyFile(filAceFile_.data());
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  // Match tables and padded-position arrays are set in every contig before the regions are read
  // and searched.
  setContigMatchTablesInAllContigs(pAssembly);
  pAssembly->setAllPaddedPositionsArrays();
  // Called with false here, whereas bCheckPrimer passes true. checkActivePrimerLengths runs right
  // after this selection.
  pCP->setParametersForSequencingPrimersNotPCRPrimers(false);
  checkActivePrimerLengths();
  readFileOfPrimerRegions();
  // each region is deleted right after its search
  for (int n = 0; n < aRegions_.length(); ++n) {
    // Each pointer leaves the vector before its search. If findPCRPrimerPair throws, the
    // unique_ptr deletes this region, and the destructor's clearAndDestroy finds a null in its
    // slot.
    std::unique_ptr<regionToAmplify> pRegion(aRegions_[n]);
    aRegions_[n] = nullptr;
    pRegion->findPCRPrimerPair();
  }
  // Every slot is null by now, so clear only empties the vector.
  aRegions_.clear();
  fflush(pCP->pOutput_);
}

void runAutoPCRAmplify(const FileName& filAceFile, const FileName& filFileOfPrimerRegions) {
  // The mode object lives only for this call, and its destructor deletes any regions that remain.
  autoPCRAmplify mode(filAceFile, filFileOfPrimerRegions);
  mode.doIt();
}
