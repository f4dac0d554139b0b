// Report blocks from navigation lists, the scaffold and pair blocks, and the
// review of consensus algorithms at listed positions.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "assembly.h"
#include "autoReport.h"
#include "contig.h"
#include "fwdRevPair.h"
#include "fwdRevPair2.h"
#include "gotoList.h"
#include "problemGotoLists.h"
#include "rwctokenizer.h"
#include "soGetErrno.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Writes every entry's display line and frees the entries.
void writeAndFreeEntries(gotoList& list, const char* szFormat) {
  // The loop bound comes from nGetNumGotoItems() while the entries are read straight from
  // apGotoItem_. Each entry's soFullDescription_ goes through szFormat, so the format must take
  // exactly one %s.
  for (int n = 0; n < list.nGetNumGotoItems(); ++n) {
    fprintf(pAutoReportOutput(), szFormat, list.apGotoItem_[n]->soFullDescription_.data());
    // Each entry is deleted right after it is printed, so until the clear below the vector holds
    // only freed pointers.
    delete list.apGotoItem_[n];
  }
  // Emptying the vector after the deletes leaves none of the freed pointers reachable through the
  // list.
  list.apGotoItem_.clear();
}

}  // namespace

void autoReport::printHighQualityDiscrepancies() {
  const sorvelParameters* pCP = pModelParameters();
  fprintf(pAutoReportOutput(), "highQualityDiscrepancies {\n");
  for (int n = 0; n < pAssembly_->nNumContigs(); ++n) {
    // One list is built per contig from the contig and two exclusion flags. Its entries are
    // written and freed before the next contig's list is made.
    highQualityDiscrepancyGotoList list(pAssembly_->pGetContig(n),
                                        pCP->bAutoReportHighQualityDiscrepanciesExcludeCompressionOrG_dropoutTags_,
                                        pCP->bAutoReportHighQualityDiscrepanciesExcludeMostPads_);
    writeAndFreeEntries(list, "%s\n");
  }
  fprintf(pAutoReportOutput(), "} highQualityDiscrepancies\n");
}

void autoReport::printLowConsensusQualityRegions() {
  fprintf(pAutoReportOutput(), "lowConsensusQualityRegions {\n");
  for (int n = 0; n < pAssembly_->nNumContigs(); ++n) {
    LowConsQualGotoList list(pAssembly_->pGetContig(n));
    writeAndFreeEntries(list, "%s\n");
  }
  fprintf(pAutoReportOutput(), "} lowConsensusQualityRegions\n");
}

void autoReport::printSingleSubcloneRegions() {
  fprintf(pAutoReportOutput(), "singleSubcloneRegions {\n");
  for (int n = 0; n < pAssembly_->nNumContigs(); ++n) {
    singleSubcloneRegionsGotoList list(pAssembly_->pGetContig(n));
    writeAndFreeEntries(list, "%s\n");
  }
  fprintf(pAutoReportOutput(), "} singleSubcloneRegions\n");
}

void autoReport::printHighlyDiscrepantRegions() {
  const sorvelParameters* pCP = pModelParameters();
  FILE* pOut = pAutoReportOutput();
  // The three limits are named once because the header prints them and the navigation call takes
  // them in the order N1, N2, N3.
  const int N1 = pCP->nNavigateByHighlyDiscrepantPositionsMinDiscrepantReads_;
  const int N2 = pCP->nNavigateByHighlyDiscrepantPositionsMaxDepthOfCoverage_;
  const int N3 = pCP->nNavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality_;
  fprintf(pOut, "printHighlyDiscrepantRegions {\n");
  fprintf(pOut, "# %s\n", "Highly Discrepant Positions");
  fprintf(pOut, "# min # of discrepant reads: %d min quality: %d \"r\": base of reference seq\n", N1, N3);
  fprintf(pOut, "# max depth of coverage: %d%s\n", N2,
          pCP->bNavigateByHighlyDiscrepantPositionsJustListIndels_ ? " just indels" : "");
  fprintf(pOut, "# sorvel.navigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus: %s\n",
          pCP->bNavigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus_ ? "true" : "false");
  // The list of consensus bases is printed only when the flag that makes the navigation use it is
  // on.
  if (pCP->bNavigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus_)
    fprintf(pOut, "# sorvel.navigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensus: %s\n",
            pCP->soNavigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensus_.data());
  fprintf(pOut, "# %s\n", "  A           C           G           T           *              pos     contig");
  for (int n = 0; n < pAssembly_->nNumContigs(); ++n) {
    gotoList list;
    // Each contig fills a fresh empty local list, which is then written and freed.
    pAssembly_->pGetContig(n)->navigateByHighlyDiscrepantPositions(
        N1, N2, N3, pCP->bNavigateByHighlyDiscrepantPositionsJustListIndels_,
        pCP->bNavigateByHighlyDiscrepantPositionsIgnoreOtherReadsStartingAtSameLocation_,
        pCP->bNavigateByHighlyDiscrepantPositionsIgnoreIfListedBasesInConsensus_,
        pCP->soNavigateByHighlyDiscrepantPositionsIgnoreIfTheseBasesInConsensus_, true, &list);
    // Unlike the other blocks, these lines start with a space, under the column header printed
    // above.
    writeAndFreeEntries(list, " %s\n");
  }
  fprintf(pOut, "} printHighlyDiscrepantRegions\n");
}

void autoReport::printScaffolds() {
  RWCString soMap = pAssembly_->soGetContigMap();
  // The contig map is one comma-separated string; turning each comma into a newline puts one map
  // entry on each line of the block.
  soMap.translate(",", "\n");
  fprintf(pAutoReportOutput(), "printScaffolds {\n");
  fprintf(pAutoReportOutput(), "%s\n", soMap.data());
  fprintf(pAutoReportOutput(), "} printScaffolds\n");
}

void autoReport::printLinkingForwardReversePairs() {
  fprintf(pAutoReportOutput(), "linkingForwardReversePairs {\n");
  // This method prints only the two brace lines; anything between them comes from
  // figureOutContigOrderAndOrientation.
  pAssembly_->figureOutContigOrderAndOrientation();
  fprintf(pAutoReportOutput(), "} linkingForwardReversePairs\n");
}

void autoReport::printFilteredInconsistentForwardReversePairs() {
  pAssembly_->setContigTemplateArrays();
  // The template arrays are set before filtering. The filtering leaves its result in
  // pFilteredInconsistentFwdRevPairs_, which is read below.
  pAssembly_->filterInconsistentFwdRevPairs();
  FILE* pOut = pAutoReportOutput();
  fprintf(pOut, "filteredInconsistentFwdRevPairs {\n");
  fprintf(pOut, "read1 read2 contig1 contig2 (-> or <- for read1) (-> or <- for read2) (why inconsistent)\n");
  arrayOfFwdRevPairs* pPairs = pAssembly_->pFilteredInconsistentFwdRevPairs_;
  // If that pointer is null, the block holds only its header lines and closing line.
  for (int n = 0; pPairs && n < pPairs->length(); ++n) {
    fwdRevPair* pPair = (*pPairs)[n];
    RWCString soProblem = fwdRevPair2::soGetProblemText(pPair->cProblem_);
    // Any problem text that contains an arrow is reduced to "wrong orientation", so the last
    // column never repeats the arrows of the two columns before it.
    if (soProblem.bContains("->") || soProblem.bContains("<-")) soProblem = "wrong orientation";
    fprintf(pOut, "%s %s %s %s %s %s %s\n", pPair->pRead1_->soName_.data(), pPair->pRead2_->soName_.data(),
            pPair->pContig1_->soGetName().data(), pPair->pContig2_->soGetName().data(),
            pPair->pRead1_->bComplemented_ ? "<-" : "->", pPair->pRead2_->bComplemented_ ? "<-" : "->",
            soProblem.data());
  }
  fprintf(pOut, "} filteredInconsistentFwdRevPairs\n");
}

void autoReport::quibReviewsRecalculateConsensusAlgorithms() {
  const RWCString soFile = pModelParameters()->filQuibReviewsRecalculateConsensusAlgorithms_;
  FILE* pFile = fopen(soFile.data(), "r");
  if (!pFile)
    throw InputDataError("could not open file " + soFile + " due to error " + soGetErrno() +
                         "\nError from file reportBlocks.cpp line " + RWCString((long)__LINE__));
  // The file is closed on every way out of the method, including the input errors thrown below.
  std::unique_ptr<FILE, int (*)(FILE*)> closer(pFile, fclose);
  RWCString soContigName;
  Contig* pContig = nullptr;
  char szBuffer[10000];
  // A line longer than 9999 characters is split by fgets, and each piece is tokenized as a line of
  // its own.
  while (fgets(szBuffer, sizeof(szBuffer), pFile)) {
    const RWCString soLine(szBuffer);
    RWCTokenizer tokens(soLine);
    RWCString aFields[12];
    int nFields = 0;
    // At most 12 whitespace-separated tokens are taken; a null token means the line had no more.
    for (; nFields < 12; ++nFields) {
      aFields[nFields] = tokens();
      if (aFields[nFields].isNull()) break;
    }
    // Lines with fewer than 12 fields are skipped. For example, 11 tokens leave nFields at 11, so
    // header or blank lines fall out here.
    if (nFields < 12) continue;
    if (aFields[9] == "missing") continue;
    RWCString soPosition = aFields[1];
    // Thousands separators are dropped before conversion, so "12,345" becomes 12345; text that is
    // not a number converts to 0.
    soPosition.removeAllCommas();
    const int nPosition = (int)strtol(soPosition.data(), nullptr, 10);
    // The contig is looked up only when the name changes, so consecutive lines of one contig share
    // a single lookup. A name the assembly lacks is an input error.
    if (aFields[0] != soContigName || !pContig) {
      soContigName = aFields[0];
      pContig = pAssembly_->pGetContigByName(soContigName);
      if (!pContig)
        throw InputDataError("contig " + soContigName + " of " + soFile + " is not in the assembly\n");
    }
    // The whole raw line goes along with the parsed position, so the contig can read the other
    // fields itself.
    pContig->quibReviewsRecalculateConsensusAlgorithms(soLine, nPosition);
  }
}
