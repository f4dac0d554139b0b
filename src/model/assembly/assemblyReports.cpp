// Assembly reports: the read, template and library windows, the consensus
// of all contigs as FASTA, the batch report's summary and read names in a
// region, reads per chemistry, the minilibraries lines, and checks.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigEndPair.h"
#include "filename.h"
#include "library.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "modelWindows.h"
#include "wholeReadItem.h"
#include "printMemory.h"
#include "readTypes.h"
#include "safeOutputFile.h"
#include "singletInfo.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

// Calls f on each located fragment of each contig, contig by contig in index order.
template <class F>
void forEachRead(Assembly* pAssembly, F f) {
  for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
    Contig* pContig = pAssembly->pGetContig(c);
    for (int r = 0; r < pContig->nGetNumberOfFragsInContig(); ++r) f(pContig->pLocatedFragmentGet(r));
  }
}

const char* szReadTypeName(int nType) { return szGetReadType2(nType); }

}  // namespace

// qsort-style comparator. Templates with an insert size from a forward/reverse pair sort first, in
// ascending size (762 before 1200 gives -1), and equal sizes give 0. Two templates without such a
// size fall back to compareTemplates.
int compareTemplatesBySize(const subcloneTTemplate** pp1, const subcloneTTemplate** pp2) {
  const subcloneTTemplate* a = *pp1;
  const subcloneTTemplate* b = *pp2;
  if (a->bInsertSizeFromFwdRevPair_ != b->bInsertSizeFromFwdRevPair_) return a->bInsertSizeFromFwdRevPair_ ? -1 : 1;
  if (a->bInsertSizeFromFwdRevPair_) {
    if (a->nInsertSizeFromFwdRevPair_ == b->nInsertSizeFromFwdRevPair_) return 0;
    return a->nInsertSizeFromFwdRevPair_ < b->nInsertSizeFromFwdRevPair_ ? -1 : 1;
  }
  return compareTemplates(pp1, pp2);
}

// ---- singlets ----

void Assembly::processSinglets() {
  // the records of an earlier call go with their lists
  apSinglets_.clear();
  // apSinglets_ is cleared above first because its pointers are the records this call destroys.
  if (pSingletsSortedByTemplateName_) pSingletsSortedByTemplateName_->clearAndDestroy();
  delete pSingletsSortedByTemplateName_;
  pSingletsSortedByTemplateName_ = nullptr;
  singletsSortedByTemplateName* pList =
      new singletsSortedByTemplateName(size_t(aSingletPhdFiles_.length()), "Assembly::pSingletsSortedByTemplateName_");
  pSingletsSortedByTemplateName_ = pList;
  for (int n = 0; n < aSingletPhdFiles_.length(); ++n) {
    const RWCString& soPhdFile = aSingletPhdFiles_[n];
    // A phd file with no matching entry in aSingletReadNames_ gets an empty read name.
    const RWCString soReadName = n < aSingletReadNames_.length() ? aSingletReadNames_[n] : RWCString();
    // Only names containing ".phd." are read. Any other entry is warned about and left out of both
    // lists.
    if (soPhdFile.index(".phd.") < 0) {
      fprintf(pModelRunOutput(), "warning--singlet %s has no phd file--pelorun can't check its suggestions\n",
              soPhdFile.data());
      continue;
    }
    void (*pfnRead)(bool&, singletInfo*) = getModelServices().pfnReadPHDOfSinglet;
    // The missing-reader error is raised only once a file passes the ".phd." test, so a list
    // without phd files never throws.
    if (!pfnRead) throw InputDataError("phd files cannot be read in this program: no phd file reader is installed");
    // unique_ptr owns the record while the reader runs, so a throw from pfnRead does not leak it.
    // After append, the list owns it.
    std::unique_ptr<singletInfo> pSinglet(new singletInfo(soReadName, soPhdFile));
    bool bExpIDFound = false;
    pfnRead(bExpIDFound, pSinglet.get());
    pList->append(pSinglet.get());
    singletInfo* pKept = pSinglet.release();
    // Every read record goes into pList, but only those whose reader reported bExpIDFound go into
    // apSinglets_.
    if (bExpIDFound) apSinglets_.append(pKept);
  }
  // resort2 runs once after all appends rather than once per insert.
  pList->resort2();
}

// ---- read and template information ----

void Assembly::showReadInfo() {
  // Counts are indexed by read type 0 to 4. Types outside that range are not counted anywhere.
  int aTypes[5] = {0, 0, 0, 0, 0};
  int nNoType = 0;
  {
    modelBusyNotice busy;
    forEachRead(this, [&](LocatedFragment* p) {
      // For assembled reads, a primer type of 0 marks a type missing from the phd file. The read's
      // own read type is still counted below.
      if (p->nPrimerType_ == 0) ++nNoType;
      if (p->nReadType_ >= 0 && p->nReadType_ <= 4) ++aTypes[p->nReadType_];
    });
    // Re-reading the singlets here refreshes apSinglets_ each time the report is shown.
    processSinglets();
    for (int n = 0; n < apSinglets_.length(); ++n) {
      singletInfo* pS = apSinglets_[n];
      if (pS->nReadType_ == 0) {
        ++nNoType;
        // A singlet without a type gets one inferred from its name, and the inferred type is
        // stored in the record.
        pS->nReadType_ = nGetReadTypeFromReadName(pS->soReadName_);
      }
      if (pS->nReadType_ >= 0 && pS->nReadType_ <= 4) ++aTypes[pS->nReadType_];
    }
  }
  RWCString so =
      "Pelorun and Sorvel's primer picker must know, \nfor each read, whether it is a forward universal \nprimer "
      "read, a reverse universal primer read, a pcr \nend read, or a walk.  Pelorun and Sorvel's \nprimer picker must "
      "also know, for each read, what \nthe read's template name is so they know when 2 \nreads come from the same "
      "subclone template or \ndifferent subclone templates.  If a read comes \nfrom the whole clone (bac, cosmid, or "
      "cDNA), it is \nimportant to know that as well.\n\nIf the information below is not correct, it is \nlikely that "
      "you have not correctly customized \nbrazzle.perl for your read naming \nconvention.  Please refer to "
      "README.txt or Help \non the Aligned Reads Window and refer to the \ndocumentation in brazzle.perl itself\n";
  so += "Read Type Summary:\n\n";
  so += soFormat(
      "Reads whose type is not in phd file and will be \ninferred to be universal forward or universal \nreverse "
      "depending on the extension (such reads \nwill never be considered walks):  %d\n",
      nNoType);
  // Only types 1 to 4 are listed. Type 0 is counted but never printed.
  for (int t = 1; t <= 4; ++t) so += soFormat("Reads of type %s: %d\n", szReadTypeName(t), aTypes[t]);

  // The template-name index is reused across calls. It is emptied by resetting its length, and is
  // allocated with room for nNumberOfReads_ only the first time.
  if (!pReadsSortedByTemplateName_)
    pReadsSortedByTemplateName_ =
        new readsSortedByTemplateName(nNumberOfReads_, "Assembly::pReadsSortedByTemplateName_");
  else
    pReadsSortedByTemplateName_->nCurrentLength_ = 0;
  std::vector<LocatedFragment*> aWholeClone, aFake;
  int nReads = 0;
  forEachRead(this, [&](LocatedFragment* p) {
    ++nReads;
    // The default template name is set before classification and sorting, because both use the
    // template name.
    p->setDefaultTemplateNameIfNecessary();
    // A read that is both whole-clone and fake is counted only as whole-clone.
    if (p->bIsWholeCloneTemplateNotSubcloneTemplate())
      aWholeClone.push_back(p);
    else if (p->bIsAFakeRead())
      aFake.push_back(p);
    else
      pReadsSortedByTemplateName_->append(p);
  });
  pReadsSortedByTemplateName_->resort2();
  readsSortedByTemplateName& aIndex = *pReadsSortedByTemplateName_;
  so += "\n\n\nTemplate Name Summary Information:\n\n\n";
  so += soFormat("Number of whole clone reads (from bac, cosmid, or cDNA):  %d\n", (int)aWholeClone.size());
  so += soFormat("Number of fake reads: %d\n", (int)aFake.size());
  so += soFormat("Number of reads from subclones (M13, plasmid): %d\n", aIndex.length());
  so += soFormat("Total Number of reads in assembly: %d\n\n\n", nReads);
  int aSizes[10] = {0};
  std::vector<std::pair<int, int>> aRuns;  // first index, end index
  // Splits the index into runs of consecutive equal template names. For example, names A, A, B
  // give runs (0,2) and (2,3), which add one to aSizes[2] and one to aSizes[1].
  for (int n = 0; n < aIndex.length();) {
    int m = n + 1;
    while (m < aIndex.length() && aIndex[m]->soGetTemplateName() == aIndex[n]->soGetTemplateName()) ++m;
    // Templates with 9 or more reads share bin 9.
    ++aSizes[std::min(m - n, 9)];
    aRuns.push_back({n, m});
    n = m;
  }
  for (int k = 1; k <= 8; ++k) so += soFormat("# of templates with %d %s: %d\n", k, k == 1 ? "read" : "reads", aSizes[k]);
  so += soFormat("# of templates with %d or more reads: %d\n", 9, aSizes[9]);
  so += "\n\n\n\nList of Fake Reads:\n\n";
  for (LocatedFragment* p : aFake) so += soFormat("   %s\n", p->soGetName().data());
  so += "\n\n\nList of Whole Clone Reads:\n\n";
  if (!aWholeClone.empty()) so += "    name                 chemistry template\n";
  for (LocatedFragment* p : aWholeClone)
    so += soFormat("   %20s %10s %8s\n", p->soGetName().data(), p->soChemistry_.data(), p->soGetTemplateName().data());
  so += "\n\n\nList of Subclone Reads:\n\n";
  so += "    name                 chemistry  read type\n\n";
  for (const auto& run : aRuns) {
    const int nCount = run.second - run.first;
    so += soFormat("template %s with %d %s\n", aIndex[run.first]->soGetTemplateName().data(), nCount,
                   nCount == 1 ? "read" : "reads");
    for (int n = run.first; n < run.second; ++n) {
      LocatedFragment* p = aIndex[n];
      so += soFormat("    %-20s %-8s %-8s ", p->soGetName().data(), p->soChemistry_.data(), szReadTypeName(p->nReadType_));
      // A read type equal to the primer type came from the phd file. Otherwise the raw primer type
      // is printed beside the inferred one.
      if (p->nReadType_ == p->nPrimerType_)
        so += "(from phd file)\n";
      else
        so += soFormat("(inferred from name--no info in phd file: %d)\n", p->nPrimerType_);
    }
  }
  so += "\n\n\nList of Reads Put (by Quelp) into Singlets File:\n\n";
  for (int n = 0; n < apSinglets_.length(); ++n) {
    singletInfo* pS = apSinglets_[n];
    so += soFormat("%-15s %-5s %-20s %-10s %-15s\n", pS->soTemplate_.data(), pS->soTemplateType_.data(),
                   pS->soReadName_.data(), pS->soChemistry_.data(), szReadTypeName(pS->nReadType_));
  }
  modelShowReportWindow("Read Info", 35, so);
}

void Assembly::showTemplateQualityInfo() {
  modelBusyNotice busy;
  // The template arrays are rebuilt first, so apTemplatesSortedByName_ reflects the current
  // contigs.
  setContigTemplateArrays();
  RWCString so = "\n\nname           error rate\n\n\n";
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) {
    subcloneTTemplate* pSub = apTemplatesSortedByName_[n];
    // The error rate is computed only when the template needs it, and then printed in exponent
    // form.
    pSub->calculateErrorRateIfNecessary();
    so += soFormat("%s     %.2e\n", pSub->soTemplateName_.data(), pSub->dErrorRate_);
  }
  modelShowReportWindow("Template Quality Info", 35, so);
}

void Assembly::showTemplateInsertLocations() {
  modelBusyNotice busy;
  setContigTemplateArrays();
  std::vector<subcloneTTemplate*> aSorted;
  aSorted.reserve((size_t)apTemplatesSortedByName_.length());
  for (int n = 0; n < apTemplatesSortedByName_.length(); ++n) aSorted.push_back(apTemplatesSortedByName_[n]);
  // The pointers are copied into const locals to fit compareTemplatesBySize's signature.
  // stable_sort keeps name order among templates that compare equal.
  std::stable_sort(aSorted.begin(), aSorted.end(), [](subcloneTTemplate* a, subcloneTTemplate* b) {
    const subcloneTTemplate* ca = a;
    const subcloneTTemplate* cb = b;
    return compareTemplatesBySize(&ca, &cb) < 0;
  });
  RWCString so =
      "Example:\n0719                            762 ok\n   HAHCA1Q0719.scf      univ primer 38 \n   HAHCA1T0719.scf      "
      "univ primer 33 \n\n\nIn the above example, \n   0719 is the template name, \n   762 is the insert size, \n   ok "
      "indicates that this template is ok to be used by pelorun\n   38 is the sequencing position of the start of the "
      "insert in universal primer read HAHCA1Q0719.scf, \n   33 is the sequencing position of the start of the insert "
      "in universal primer read HAHCA1T0719.scf\n\n\n";
  for (subcloneTTemplate* pSub : aSorted) {
    RWCString soStatus;
    if (pSub->bOKToUse_) soStatus += "ok ";
    if (pSub->bInBadTemplatesFile_) soStatus += "in bad template file ";
    if (pSub->bInBadLibrariesFile_) soStatus += "in bad library file ";
    if (pSub->bShortInsert_) soStatus += "short insert ";
    if (pSub->bReadsInconsistent_) soStatus += "reads inconsistent ";
    if (pSub->bReadsTooFarApartForInsert_) soStatus += "forward/reverse pair too far apart ";
    if (pSub->bUnalignedHighQualityRegion_) soStatus += "unaligned high quality region too long ";
    if (pSub->bHighQualityDiscrepancies_) soStatus += "has serious high quality discrepancies ";
    if (pSub->bChimeric_) soStatus += "is chimeric ";
    if (pSub->bConflictsWithGapNeighbor_) soStatus += "incorrectly indicates the way that 2 contigs are oriented";
    // a usable template without a measured size shows -1, as an unusable one
    const int nSize = pSub->bInsertSizeFromFwdRevPair_ ? pSub->nInsertSizeFromFwdRevPair_ : -1;
    so += soFormat("%-30s  %d %s", pSub->soTemplateName_.data(), nSize, soStatus.data());
    // A library name is printed only when the template has both a library and a non-null library
    // name.
    if (pSub->pLibrary_ && !pSub->soLibraryName_.isNull())
      so += soFormat(" library: %s\n", pSub->soLibraryName_.data());
    else
      so += "\n";
    for (int r = 0; r < pSub->aReads_.length(); ++r) {
      LocatedFragment* p = pSub->aReads_[r];
      // Type 4 reads are reported as walks. Only walks that have an aligned part get a
      // vector/insert junction search.
      if (p->nReadType_ == 4) {
        so += soFormat("   %-20s walk ", p->soGetName().data());
        if (p->bWholeReadUnaligned_) {
          so += "totally unaligned \n";
          continue;
        }
        bool bFound = false;
        int nJunction = 0;
        p->findVectorInsertJunctionInWalkingRead(bFound, nJunction);
        // The same number is printed whether or not vector was found, with wording that tells the
        // two cases apart.
        so += soFormat(bFound ? " found vector after last aligned base %d\n"
                              : " did not find vector after last aligned base %d\n",
                       nJunction);
        continue;
      }
      int nFirst = 0, nSecond = 0;
      bool bSecond = false;
      // For universal primer reads, the consensus positions of the junctions are converted to
      // oriented unpadded read positions before printing.
      p->findVectorInsertJunctionsInUniversalPrimerRead(nFirst, nSecond, bSecond);
      so += soFormat("   %-20s univ primer %d ", p->soGetName().data(), p->nOrientedUnpaddedFragPosFromConsPos(nFirst));
      if (p->bWholeReadUnaligned_) so += "totally unaligned ";
      if (bSecond)
        so += soFormat("  found second v/i junction at %d\n", p->nOrientedUnpaddedFragPosFromConsPos(nSecond));
      else
        so += "\n";
    }
  }
  modelShowReportWindow("Template Insert Locations", 20, so);
}

void Assembly::showLibraryInfo() {
  modelBusyNotice busy;
  setContigTemplateArrays();
  // Per-library read counts are refreshed before the table is printed.
  countReadsInEachLibrary();
  RWCString so =
      "columns:\n# : # of fwd/rev pairs used in calculation\n#2 : # of reads in library\n   (note: whole clone reads, "
      "singlets, and fake reads\n    are not included in this number)\nmean : calculated mean insert size of "
      "library\nstd : standard deviation of insert size of library\ndef : default insert size--only used if not "
      "enough fwd/rev pairs\navg : insert size that will be used\nless : a little less than average insert size to "
      "be used\nmax : maximum insert size to use (usually from statistical analysis of distribution of fwd/rev "
      "pairs\nmaxf : maximum insert size from librariesInfo.txt\nst : user-specified single-stranded or "
      "double-stranded\nf/r : using forward/reverse pairs (not defaults)\nok : not in bad libraries file\n\n\n"
      "name                 #   #2    mean   std  def   avg less   max maxf st f/r ok?\n";
  listOfLibraries* pList = pModelParameters()->pListOfLibraries_;
  // With no list of libraries, only the column legend and header appear.
  for (int n = 0; pList && n < pList->aLibraries_.length(); ++n) {
    library* p = pList->aLibraries_[n];
    so += soFormat("%-15s %6d %6d %5d %5d %4d %5d %4d %5d %5d %-2s %-3s %-3s\n", p->soName_.data(),
                   p->nNumberOfFwdRevPairs_, p->nNumberOfReads_, p->nMeanInsertSize_, p->nStdDevInsertSize_,
                   p->nInsertSizeFromFile_, p->nAverageInsertSize_, p->nALittleLessThanAverageInsertSize_,
                   p->nMaxInsertSize_, p->nMaxInsertSizeFromFile_, p->bSingleStranded_ ? "SS" : "DS",
                   p->bUsingFwdRevPairs_ ? "Yes" : "No", bIsThisLibraryOKNotBad(p->soName_) ? "ok" : "bad");
  }
  modelShowReportWindow("Library Info", 35, so);
}

void Assembly::dumpReadInfo() {
  // Prints one line per read to standard output. A read that is not a walk is labelled forward or
  // reverse.
  forEachRead(this, [](LocatedFragment* p) {
    printf("%s %s %s\n", p->soGetName().data(), p->soGetTemplateName().data(),
           p->bIsWalkingNotUniversalPrimerRead() ? "walk" : (p->bIsForwardNotReverseRead() ? "univ fwd" : "univ reverse"));
  });
}

// ---- consensus of all contigs ----

void Assembly::writeConsensusOfAllContigsToFile(FILE* pFile) {
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* pContig = pGetContig(c);
    const RWCString soHeader = pContig->soGetName() + " " + soAceFileName_ + " (whole contig)";
    // A contig with no unpadded bases gets only its FASTA header, so the range 1 to length is
    // never passed empty.
    if (pContig->nGetUnpaddedSeqLength() == 0) {
      fprintf(pFile, ">%s\n", soHeader.data());
      continue;
    }
    // Writes the whole unpadded consensus, from base 1 to its length, under the shared header
    // format.
    pContig->writeConsensusToFastaFile3(pFile, nullptr, false, true, 1, pContig->nGetUnpaddedSeqLength(), soHeader);
  }
}

void Assembly::writeConsensusOfAllContigsToFastaFile() {
  const RWCString soDirectory = FileName(soAceFileName_).soGetDirectory();
  const RWCString soName =
      soModelPopupFileSelector("Save all contigs to file", soDirectory + "*.fasta", soDirectory + "allContigs.fasta");
  // A null name from the file selector means the user cancelled.
  if (soName.isNull()) return;
  // An existing file is overwritten only after the user confirms.
  if (FileName(soName).bFileByThisNameExists() && !bModelPopupDecision(soFormat("File %s exists.  Save anyway?", soName.data())))
    return;
  safeOutputFile out(soName.data(), ("Unable to open file " + soName + " for writing bases \n").data());
  writeConsensusOfAllContigsToFile(out.pFile());
  // commit is reached only after every contig has been written.
  out.commit();
}

// ---- batch reports ----

void Assembly::printAssemblySummary() {
  FILE* pOut = pModelRunOutput();
  fprintf(pOut, "name # reads length depth: min max median mean\n");
  std::vector<int> aSizes, aReads, aMedian, aMean;
  // Grows the histogram so bin nBin exists and counts one there. Negative bins fall into bin 0.
  // For example, length 2,350 at width 100 lands in bin 23, printed as 2300 <= x < 2400.
  auto count = [](std::vector<int>& a, long long nBin) {
    if (nBin < 0) nBin = 0;
    if ((long long)a.size() <= nBin) a.resize((size_t)nBin + 1, 0);
    ++a[(size_t)nBin];
  };
  for (int c = 0; c < nNumContigs(); ++c) {
    Contig* p = pGetContig(c);
    int nMin = 0, nMax = 0, nMedian = 0, nMean = 0;
    p->getDepthOfCoverage(nMin, nMax, nMedian, nMean);
    const int nLength = p->nGetUnpaddedSeqLength();
    fprintf(pOut, "%-10s %10s %10s %5d %5d %5d %5d\n", p->soGetName().data(),
            soAddCommas(p->nGetNumberOfFragsInContig()).data(), soAddCommas(nLength).data(), nMin, nMax, nMedian, nMean);
    count(aSizes, nLength / 100);
    count(aReads, p->nGetNumberOfFragsInContig() / 100);
    count(aMedian, nMedian / 10);
    count(aMean, nMean / 10);
  }
  auto print = [pOut](const char* szTitle, const std::vector<int>& a, int nWidth) {
    fputs(szTitle, pOut);
    // Every bin up to the largest used is printed, including empty ones.
    for (size_t b = 0; b < a.size(); ++b)
      fprintf(pOut, "%d <= x < %d : %d\n", (int)b * nWidth, (int)(b + 1) * nWidth, a[b]);
  };
  print("histogram of contig sizes\n", aSizes, 100);
  print("histogram of contig # of reads\n", aReads, 100);
  print("histogram of median depth of coverage\n", aMedian, 10);
  print("histogram of mean depth of coverage\n", aMean, 10);
  // Rebuilds the template-name index from every read, with none excluded as whole-clone or fake,
  // and sorts it, without printing from it.
  if (!pReadsSortedByTemplateName_)
    pReadsSortedByTemplateName_ =
        new readsSortedByTemplateName(nNumberOfReads_, "Assembly::pReadsSortedByTemplateName_");
  else
    pReadsSortedByTemplateName_->nCurrentLength_ = 0;
  forEachRead(this, [&](LocatedFragment* p) {
    p->setDefaultTemplateNameIfNecessary();
    pReadsSortedByTemplateName_->append(p);
  });
  pReadsSortedByTemplateName_->resort2();
}

void Assembly::printReadNamesInRegion() {
  sorvelParameters* pCP = pModelParameters();
  FILE* pOut = pModelRunOutput();
  Contig* pContig = nullptr;
  // The first contig whose name matches the parameter is used.
  for (int c = 0; c < nNumContigs() && !pContig; ++c)
    if (pGetContig(c)->soGetName() == pCP->soAutoReportPrintReadNamesInRegionContig_) pContig = pGetContig(c);
  if (!pContig) {
    fprintf(pOut, "couldn't find contig %s\n", pCP->soAutoReportPrintReadNamesInRegionContig_.data());
    return;
  }
  const int nLeft = pCP->nAutoReportPrintReadNamesInRegionLeftPos_;
  const int nRight = pCP->nAutoReportPrintReadNamesInRegionRightPos_;
  // A left position greater than the right one throws a failed assertion before anything is
  // printed.
  if (!(nLeft <= nRight))
    throwFailedAssertion(vekBaseName(__FILE__), __LINE__,
                         "pCP->nAutoReportPrintReadNamesInRegionLeftPos_ <= pCP->nAutoReportPrintReadNamesInRegionRightPos_");
  fprintf(pOut, "printReadNamesInRegion contig %s %d - %d {\n", pContig->soGetName().data(), nLeft, nRight);
  for (int r = 0; r < pContig->nGetNumberOfFragsInContig(); ++r) {
    LocatedFragment* p = pContig->pLocatedFragmentGet(r);
    // Wholly unaligned reads have no aligned clip range and are skipped.
    if (p->bWholeReadUnaligned_) continue;
    // Inclusive overlap test. For a region 100 to 200, a read clipped to 150 to 400 is printed,
    // and one clipped to 201 to 300 is not.
    if (p->nGetAlignClipStartUnpadded() <= nRight && p->nGetAlignClipEndUnpadded() >= nLeft)
      fprintf(pOut, "%s\n", p->soGetName().data());
  }
  fprintf(pOut, "} printReadNamesInRegion\n");
}

// The assembly's own items (WA records of the ace file), one after another
// under a rule.
void Assembly::showWholeAssemblyItems() {
  RWCString so;
  for (int n = 0; n < apWholeAssemblyItems_.length(); ++n) {
    const wholeAssemblyItem* p = apWholeAssemblyItems_[n];
    so += "-----------------------------------\n";
    so += "type: " + p->soType_ + " source: " + p->soSource_ + " date: " + p->soDate_ + "\n";
    so += p->soData_ + "\n";
  }
  modelShowReportWindow("Whole Assembly Items", 30, so);
}

void Assembly::showReadChemistries() {
  std::vector<std::pair<RWCString, int>> aChemistries;
  forEachRead(this, [&](LocatedFragment* p) {
    // Reads with a null chemistry are grouped under one label.
    const RWCString soName = p->soChemistry_.isNull() ? RWCString("Not in phd file") : p->soChemistry_;
    // A linear search keeps chemistries in order of first appearance, adding 1 to an existing
    // entry or starting a new one at 1.
    for (auto& c : aChemistries)
      if (c.first == soName) {
        ++c.second;
        return;
      }
    aChemistries.push_back({soName, 1});
  });
  RWCString so = "Chemistry Name       # of reads\n\n\n";
  for (const auto& c : aChemistries) so += soFormat("%-20s %6d\n", c.first.data(), c.second);
  // The window shows one row per chemistry plus 6, and at most 20 rows.
  modelShowReportWindow("Number of Reads for Each Chemistry", std::min((int)aChemistries.size() + 6, 20), so);
}

void Assembly::printMinilibrariesSummaryFile(FILE* pFile) {
  // Without contig end pairs, nothing is written.
  if (!pContigEndPairArray_) return;
  const int nMax = pModelParameters()->nPelorunSuggestThisManyMinilibrariesPerGap_;
  for (int n = 0; n < pContigEndPairArray_->length(); ++n) {
    contigEndPair* p = (*pContigEndPairArray_)[n];
    // Pairs with no template list are skipped.
    if (!p->pTemplates_) continue;
    // One comma-separated line per pair: each contig's name and which end (1 means left, anything
    // else right), then at most nMax template names.
    fprintf(pFile, "%s,%s,%s,%s", p->pContig_[0]->soGetName().data(), p->nWhichEnd_[0] == 1 ? "left" : "right",
            p->pContig_[1]->soGetName().data(), p->nWhichEnd_[1] == 1 ? "left" : "right");
    for (int t = 0; t < p->pTemplates_->length() && t < nMax; ++t)
      fprintf(pFile, ",%s", (*p->pTemplates_)[t]->soTemplateName_.data());
    fprintf(pFile, "\n");
  }
}

bool Assembly::bReadLengthAndTracesLengthAreEqualAllReads() {
  bool bAll = true;
  // Every read is checked, with no stop at the first mismatch, so each mismatching read is named
  // on stderr.
  forEachRead(this, [&](LocatedFragment* p) {
    if (p->bReadLengthAndTracesLengthAreEqual()) return;
    fprintf(stderr, "read length not same as trace length %s\n", p->soGetName().data());
    bAll = false;
  });
  return bAll;
}

void Assembly::debugging() {
  printMemory("memory", "nothing");
  // The sizes are of the structures alone, not of anything they point to.
  fprintf(stderr, "Contig structure has size: %d\n", (int)sizeof(Contig));
  fprintf(stderr, "LocatedFragment structure has size: %d\n", (int)sizeof(LocatedFragment));
}
