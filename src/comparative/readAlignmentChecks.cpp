// Read alignment checks of the comparative report: the strand of each read,
// the unaligned parts of high-quality segments, aligned lengths, and the
// singlets of the phd directory.

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "assembly.h"
#include "autoReport.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "gotoList.h"
#include "readPHDOfSinglet.h"
#include "rwcregexp.h"
#include "rwcsubstring.h"
#include "singlets.h"
#include "singletInfo.h"
#include "soGetErrno.h"
#include "modelServices.h"
#include "vek_exception.h"

// Uses the current assembly to tell singlets from reads already placed in a contig.
void getAllSinglets(RWTValOrderedVector<FileName>& aPhdFiles, RWTValOrderedVector<RWCString>& aReadNames) {
  getAllSingletsOf(Assembly::pGetCurrentAssembly(), aPhdFiles, aReadNames);
}

// Lists the phd directory entries ending in .phd. and digits, in directory order. Each read name
// is the entry without that suffix: abc.phd.1 gives read abc. Reads pAssembly holds as a located
// fragment are skipped; with a null pAssembly every matching entry is listed. Throws
// InputDataError when the directory cannot be opened.
void getAllSingletsOf(Assembly* pAssembly, RWTValOrderedVector<FileName>& aPhdFiles,
                      RWTValOrderedVector<RWCString>& aReadNames) {
  const RWCString soDir = soModelPhdDirectory();
  DIR* pDir = opendir(soDir.data());
  if (!pDir)
    throw InputDataError("could not open file " + soDir + " due to error " + soGetErrno() +
                         "\nError from file readAlignmentChecks.cpp line " + RWCString((long)__LINE__));
  RWCRegexp rePhd("\\.phd\\.[0-9]+$");
  while (const dirent* pEntry = readdir(pDir)) {
    const RWCString soEntry(pEntry->d_name);
    if (!soEntry.bContains(rePhd)) continue;
    RWCString soRead = soEntry;
    soRead(rePhd) = "";
    if (pAssembly && pAssembly->pGetLocatedFragmentByName(soRead)) continue;
    aPhdFiles.append(FileName(soEntry));
    aReadNames.append(soRead);
  }
  closedir(pDir);
}

namespace {

// The singlets with the length of their high-quality segments, found once
// per run: the phd directory does not change while the report runs, and
// scanning it for every contig would make the report quadratic.
struct singletLength {
  RWCString soReadName;
  int nLength;
};

// The cached singlet list with file names parallel to it. bFound marks the list as made and
// bLengths marks the lengths as read.
struct singletsOfRun {
  std::vector<singletLength> aSinglets;
  std::vector<FileName> aFiles;
  bool bFound = false;
  bool bLengths = false;
  Assembly* pAssembly = nullptr;
};

singletsOfRun& theSinglets() {
  static singletsOfRun s;
  return s;
}

// Later calls reuse the list whatever assembly they pass, until forgetSinglets. Lengths stay -1
// until a call asks for them, and each phd file is then read once.
const std::vector<singletLength>& aSingletsOfRun(Assembly* pAssembly, bool bWithLengths) {
  singletsOfRun& s = theSinglets();
  if (!s.bFound) {
    // Starts from an empty record so no lengths or flags of an earlier list carry over.
    s = singletsOfRun();
    s.pAssembly = pAssembly;
    RWTValOrderedVector<FileName> aFiles(0, "aSingletPhdFiles");
    RWTValOrderedVector<RWCString> aNames(0, "aSingletReadNames");
    getAllSingletsOf(pAssembly, aFiles, aNames);
    for (int n = 0; n < aNames.length(); ++n) {
      s.aSinglets.push_back({aNames[n], -1});
      s.aFiles.push_back(aFiles[n]);
    }
    s.bFound = true;
  }
  if (bWithLengths && !s.bLengths) {
    const RWCString soDir = soModelPhdDirectory();
    for (size_t n = 0; n < s.aSinglets.size(); ++n) {
      const RWCString soPath = soDir + "/" + s.aFiles[n];
      FILE* pFile = fopen(soPath.data(), "r");
      if (!pFile)
        throw InputDataError("could not open file " + soPath + " due to error " + soGetErrno() +
                             "\nError from file readAlignmentChecks.cpp line " + RWCString((long)__LINE__));
      singletInfo info(s.aSinglets[n].soReadName, s.aFiles[n]);
      readPHDAgainForHighQualitySegment(&info, pFile);
      fclose(pFile);
      // Example: a high-quality segment from 10 to 10 computes to 1 and is stored as 0.
      const int nLength = info.nHighQualityEnd_ - info.nHighQualityStart_ + 1;
      s.aSinglets[n].nLength = nLength == 1 ? 0 : nLength;
    }
    s.bLengths = true;
  }
  return s.aSinglets;
}

}  // namespace

// Makes the next aSingletsOfRun call scan the phd directory again.
void forgetSinglets() { theSinglets() = singletsOfRun(); }

// All read names are checked first, so an assertion failure stops the section before any strand
// line is printed. A name ending in f is right on the top strand, and one ending in r is right on
// the bottom strand. Reads whose names contain HSap are exempt.
void areReadsCorrectlyAligned(Contig* pContig, autoReport*) {
  FILE* pOut = pReportOut();
  auto cLast = [](const RWCString& so) { return so.isNull() ? '\0' : so[so.length() - 1]; };
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    const char c = cLast(pRead->soName_);
    if (!bNameContains(pRead, "HSap") && c != 'f' && c != 'r')
      failAnalysisAssertion(vekBaseName(__FILE__), __LINE__, "false",
                            "the name of read " + pRead->soName_ + " of contig " + pContig->soGetName() +
                                " ends in neither f nor r");
  }
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    if (bNameContains(pRead, "HSap")) continue;
    const RWCString& so = pRead->soName_;
    const char c = cLast(so);
    const bool bBottom = pRead->bComplemented_;
    if (c == 'f')
      fprintf(pOut, bBottom ? "Wrong strand: %s is on bottom strand\n" : "Right strand: %s is on top strand\n", so.data());
    else
      fprintf(pOut, bBottom ? "Right strand: %s is on bottom strand\n" : "Wrong strand: %s is on top strand\n", so.data());
  }
}

// For each non-HSap read, prints each unaligned high-quality stretch with its consensus range and
// unpadded bases, and a total per read. The singlets and their phd segment lengths follow, for
// every contig this section runs on.
void printLengthsOfUnalignedHighQualitySegments(Contig* pContig, autoReport* pReport) {
  FILE* pOut = pReportOut();
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    if (bNameContains(pRead, "HSap")) continue;
    gotoList list;
    pRead->addUnalignedHighQualityRegionsToList(&list, true);
    // a read has at most one unaligned stretch on each side
    if (!(list.nGetNumGotoItems() <= 2))
      throwFailedAssertion("readAlignmentChecks.cpp", __LINE__, "myGotoList.nGetNumGotoItems() <= 2");
    if (list.nGetNumGotoItems() == 0) {
      fprintf(pOut, "unaligned hqs bases: 0 of read %s\n", pRead->soName_.data());
      continue;
    }
    int nSum = 0;
    for (int n = 0; n < list.nGetNumGotoItems(); ++n) {
      gotoItem* pItem = list.apGotoItem_[n];
      fprintf(pOut, "unaligned_hqs_bases{\n");
      fprintf(pOut, ">%s cons pos %d-%d\n", pRead->soName_.data(), pItem->nUnpaddedStart_, pItem->nUnpaddedEnd_);
      int nBases = 0;
      for (int p = pItem->nPaddedStart_; p <= pItem->nPaddedEnd_; ++p) {
        const char c = cReadBase(pRead, p);
        if (c == '*') continue;
        // Breaks the line after each 50 bases: 120 bases print as 50, 50 and 20.
        if (nBases > 0 && nBases % 50 == 0) fputc('\n', pOut);
        fputc(c, pOut);
        ++nBases;
      }
      fprintf(pOut, "\n}unaligned_hqs_bases\n");
      // Read coordinates may run backwards along the consensus, so the length is taken from the
      // absolute difference. Example: read positions 30 and 12 give 19.
      const int nReadStart = pRead->nUnpaddedIndex(pRead->nGetFragIndexFromConsPos(pItem->nPaddedStart_));
      const int nReadEnd = pRead->nUnpaddedIndex(pRead->nGetFragIndexFromConsPos(pItem->nPaddedEnd_));
      nSum += (nReadEnd > nReadStart ? nReadEnd - nReadStart : nReadStart - nReadEnd) + 1;
      // The items are freed here and the list is emptied below, so it keeps no pointers to them.
      delete pItem;
    }
    list.apGotoItem_.clear();
    fprintf(pOut, "unaligned hqs bases: %d of read %s\n", nSum, pRead->soName_.data());
  }
  for (const singletLength& s : aSingletsOfRun(pReport->pGetAssembly(), true))
    fprintf(pOut, "unaligned hqs bases: %d of read %s (singlet)\n", s.nLength, s.soReadName.data());
}

// Singlets print first with 0 and without reading their phd files. Wholly unaligned reads also get
// 0. Other reads get the unpadded read length between their alignment clip points, inclusive.
void printLengthsOfAlignedSegments(Contig* pContig, autoReport* pReport) {
  FILE* pOut = pReportOut();
  for (const singletLength& s : aSingletsOfRun(pReport->pGetAssembly(), false)) fprintf(pOut, "%s 0\n", s.soReadName.data());
  for (int r = 0; r < pContig->apLocatedFragment_.length(); ++r) {
    LocatedFragment* pRead = pContig->apLocatedFragment_[r];
    if (bNameContains(pRead, "HSap")) continue;
    if (pRead->bWholeReadUnaligned_) {
      fprintf(pOut, "%s 0\n", pRead->soName_.data());
      continue;
    }
    const int nStart = pRead->nUnpaddedIndex(pRead->nGetFragIndexFromConsPos(pRead->nAlignClipStart_));
    const int nEnd = pRead->nUnpaddedIndex(pRead->nGetFragIndexFromConsPos(pRead->nAlignClipEnd_));
    fprintf(pOut, "%s %d\n", pRead->soName_.data(), nEnd - nStart + 1);
  }
}
