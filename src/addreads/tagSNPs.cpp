/*
 * Runs -tagSNPs from start to finish. It opens the ace file and runs the add-reads script on the
 * SNP reads, which writes alignments into a freshly claimed dated file. Those alignments are
 * parsed through an addNewReads object, which adds the reads with their pads, bases and tags. The
 * polymorphism tags are then copied onto the first read, by name within assembly contig order,
 * that has a genomeRegion item. Finally all the added reads are taken out and the assembly is
 * saved. removeReadsWithoutDialog sends a removal to the installed operation, or to takeReadsOut
 * when none is installed.
 */
#include "tagSNPs.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <set>
#include <vector>

#include "addNewReads.h"
#include "addReadsRun.h"
#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "contig.h"
#include "datedOutputs.h"
#include "locatedFragment.h"
#include "runProgramAndWait.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// Null until setRemoveReadsForTagSNPs installs an operation; until then, removeReadsWithoutDialog
// falls back to takeReadsOut.
removeReadsWithoutDialogFunction pfnRemoveReads = nullptr;

// The reads leave their contigs and are deleted; columns and consensus stay.
void takeReadsOut(const RWTPtrOrderedVector<LocatedFragment>& aReads) {
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  // Reads are grouped by contig so each contig's read list is compacted once, whatever order the
  // reads came in.
  std::map<Contig*, std::vector<LocatedFragment*>> aByContig;
  for (int n = 0; n < aReads.length(); ++n) aByContig[aReads[n]->pContig_].push_back(aReads[n]);
  for (auto& entry : aByContig) {
    Contig* pContig = entry.first;
    std::set<LocatedFragment*> aGone(entry.second.begin(), entry.second.end());
    readsSortedByReadName& aList = pContig->apLocatedFragment_;
    // Compacts the list in place, keeping the order of the reads that stay, then trims the tail: A
    // B C D less B and D leaves A C.
    int nKept = 0;
    for (int n = 0; n < aList.length(); ++n)
      if (!aGone.count(aList[n])) aList[nKept++] = aList[n];
    while (aList.length() > nKept) aList.removeLast();
    // The contig is marked changed and its read lists flagged for repair rather than being fixed
    // here.
    pContig->bReadListsNeedFixing_ = true;
    pContig->setChanged();
    for (LocatedFragment* p : entry.second) {
      // no mate or template list keeps pointing to it
      if (pAssembly) pAssembly->takeReadOutOfTemplateLists(p);
      pContig->takeOutWholeReadItemsOf(p);
      // A mate's back pointer is cleared only when it points to this read, so it does not dangle
      // after the delete.
      if (p->pMate_ && p->pMate_->pMate_ == p) p->pMate_->pMate_ = nullptr;
      delete p;
    }
    pContig->updateFirstAndLastDisplayableContigPos();
  }
  if (pAssembly) {
    // The assembly's name-sorted read list and read count are refreshed once, after all contigs
    // are done.
    pAssembly->setReadsSortedByReadNameOutOfDate();
    pAssembly->setNumberOfReadsInAssemblyAccurate();
  }
}

}  // namespace

void setRemoveReadsForTagSNPs(removeReadsWithoutDialogFunction pfn) { pfnRemoveReads = pfn; }

void removeReadsWithoutDialog(const RWTPtrOrderedVector<LocatedFragment>& aReads) {
  if (pfnRemoveReads)
    pfnRemoveReads(aReads);
  else
    takeReadsOut(aReads);
}

tagSNPs::~tagSNPs() { delete pAddNewReads_; }

tagSNPs::tagSNPs(const FileName& filAceFile, const FileName& filNewAceFile, const FileName& filFofOfSNPReads)
    : filAceFile_(filAceFile), filNewAceFile_(filNewAceFile), filFofOfSNPReads_(filFofOfSNPReads) {}

void tagSNPs::doIt() {
  SorVel::endIfAceFileCannotBeOpened(filAceFile_.data());
  automatedSorvelInit(filAceFile_);
  // The addNewReads object does the parsing and adding; reads that do not align stay out, and
  // consensus quality is not recalculated.
  pAddNewReads_ = new addNewReads(addNewReads::nAddReads2SorvelScript, FileName());
  pAddNewReads_->bPutReadsThatDidNotAlignIntoTheirOwnContigs_ = false;
  pAddNewReads_->bRecalculateConsensusQuality_ = false;
  {
    // the script's alignments are work of this run only
    temporaryFileRemovedAtEnd removeAlignments(filAlignments_);
    runAddReads2Sorvel();
    parseAlignmentsAndAddNewReads();
  }
  // The SNP reads get their bases, pads and tags here, before their polymorphism tags can be
  // copied.
  pAddNewReads_->readPHDFilesForNewReads();
  pAddNewReads_->insertPadsInContigs();
  pAddNewReads_->insertPadsInNewReadsAndSetReadBases();
  pAddNewReads_->readPHDFilesJustForTagsAndWholeReadItems();
  pAddNewReads_->convertVectorTagsToXsInNewReads();
  // The target is looked for only after the reads are added, among all reads of the assembly.
  pLocFragToTag_ = pGetLocFragToTag();
  if (!pLocFragToTag_)
    throw InputDataError(
        "could not find the read to use to transfer all SNP tags to because there was no read with a genomeRegion WR "
        "item");
  tagRead();
  removeAllNewReads();
  saveAssembly();
}

void tagSNPs::runAddReads2Sorvel() {
  // taken exclusively: a run of the same second cannot have the script
  // write over this run's alignments
  RWCString soBase;
  FILE* pClaim = pCreateDatedOutput("tagSNPs", time(nullptr), {".cross"}, soBase);
  if (!pClaim) throw SysRequestFailed("could not create the alignment file " + soBase + ".cross", true);
  // Only the name is needed here; the script writes the file by that name.
  fclose(pClaim);
  filAlignments_ = FileName(soBase + ".cross");
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  std::vector<std::string> aArgv = aWordsOfProgramSetting(pCP->filFullPathnameOfAddReads2SorvelScript_.data());
  aArgv.push_back(SorVel::pGlobalSorVel_->pAssembly_->soAceFileName_.data());
  aArgv.push_back(filFofOfSNPReads_.data());
  aArgv.push_back(filAlignments_.data());
  std::string soCommand;
  // The joined text is used only in messages; the argument vector itself is what runs.
  for (const std::string& so : aArgv) soCommand += (soCommand.empty() ? "" : " ") + so;
  writeToRunOutput(RWCString("about to execute ") + soCommand.c_str() + "\n");
  const programEnd end = runProgramAndWaitForItsEnd(aArgv);
  if (!end.bSucceeded())
    throw InputDataError("Something went wrong running " + RWCString(soCommand.c_str()) + "  Gave error code " +
                         RWCString(end.soDescription().c_str()) + " See xterm for more details on what went wrong.");
}

void tagSNPs::parseAlignmentsAndAddNewReads() {
  FILE* pFile = fopen(filAlignments_.data(), "r");
  if (!pFile) throw InputDataError("could not open trindle output file: " + filAlignments_ + " error: " + soGetErrno());
  struct closer {
    FILE* p;
    ~closer() { fclose(p); }
  } close{pFile};
  // The parser's messages name the alignment file and count lines from its start.
  pAddNewReads_->filAlignmentsFile_ = filAlignments_;
  pAddNewReads_->nLineNumber_ = 0;
  pAddNewReads_->parseAlignmentsAndAddReads2(pFile);
}

LocatedFragment* tagSNPs::pGetLocFragToTag() {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // Contigs are visited in assembly order and each contig's reads by name; the stable sort keeps
  // list order for equal names, and the first read with a genomeRegion item wins.
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    std::vector<LocatedFragment*> aReads;
    for (int i = 0; i < pContig->apLocatedFragment_.length(); ++i) aReads.push_back(pContig->apLocatedFragment_[i]);
    std::stable_sort(aReads.begin(), aReads.end(),
                     [](const LocatedFragment* p1, const LocatedFragment* p2) { return p1->soName_ < p2->soName_; });
    for (LocatedFragment* pRead : aReads)
      for (int i = 0; i < pRead->aWholeReadItems_.length(); ++i)
        if (pRead->aWholeReadItems_[i]->soType_ == "genomeRegion") return pRead;
  }
  return nullptr;
}

void tagSNPs::tagRead() {
  // Only tags of the reads this run added are considered.
  for (int n = 0; n < pAddNewReads_->aTrindleInfoForReads_.length(); ++n) {
    LocatedFragment* pRead = pAddNewReads_->aTrindleInfoForReads_[n]->pLocFrag_;
    for (int t = 0; t < pRead->aTags_.length(); ++t)
      if (pRead->aTags_[t]->soType_ == "polymorphism") transferTag(pRead->aTags_[t]);
  }
}

void tagSNPs::transferTag(tag* pTag) {
  LocatedFragment* pTarget = pLocFragToTag_;
  const int nStart = pTag->nPaddedConsPosStart_;
  // only tags that start on the genome-region read, in the same contig
  if (pTag->pLocFrag_ && pTag->pLocFrag_->pContig_ != pTarget->pContig_) return;
  if (nStart < pTarget->nGetAlignStart() || nStart > pTarget->nGetAlignEnd()) return;
  tag* pNew = new tag(pTarget, pTarget->pContig_, pTag->soType_, nStart, pTag->nPaddedConsPosEnd_, true,
                      pTag->soComment_, pTag->soSource_, pTag->soDate_, false);
  pNew->soMiscData_ = pTag->soMiscData_;
  pTarget->addTag(pNew);
  const LocatedFragment* pSnpRead = pTag->pLocFrag_;
  // When the SNP read covers the tag's start, the target takes the SNP read's base there. For
  // example, a tag at 500 where the SNP read shows T makes the target's base at 500 a T.
  if (pSnpRead && nStart >= pSnpRead->nGetAlignStart() && nStart <= pSnpRead->nGetAlignEnd()) {
    pTarget->ntGetFragFromConsPos(nStart).setBase(pSnpRead->ntGetFragFromConsPos(nStart).cGetBase());
    pTarget->setChanged();
  }
}

// The SNP reads leave the assembly altogether: whatever the remove-reads
// settings would make of removed reads (a contig of their own, say), the
// saved assembly is to hold none of them.
void tagSNPs::removeAllNewReads() {
  // The capacity is sized to the count, and takeReadsOut is called directly rather than through
  // removeReadsWithoutDialog.
  RWTPtrOrderedVector<LocatedFragment> aReads(size_t(pAddNewReads_->aTrindleInfoForReads_.length()), "aSNPReads");
  for (int n = 0; n < pAddNewReads_->aTrindleInfoForReads_.length(); ++n)
    aReads.append(pAddNewReads_->aTrindleInfoForReads_[n]->pLocFrag_);
  takeReadsOut(aReads);
}

void tagSNPs::saveAssembly() {
  // When no new name was given, one is derived from the input ace file.
  if (filNewAceFile_.isNull()) filNewAceFile_ = filAddReadsNewAceFile(filAceFile_, FileName());
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  saveAssemblyOfBatchRun(pAssembly, filNewAceFile_);
  std::cerr << "Wrote new ace file: " << filNewAceFile_.data() << std::endl;
}
