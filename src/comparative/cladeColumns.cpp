// The filtered columns of the mutation analysis printed one of five ways:
// clade-informative columns, columns of CpG losses, the ancestral-CpG mark
// of every column, selected positions, or the chosen tree of every column.

#include "cladeColumns.h"

#include <cstdio>

#include "autoReport.h"
#include "columnFilters.h"
#include "comparativeReads.h"
#include "contig.h"
#include "contigAnalyses.h"
#include "flankedDiscrepancyRates.h"
#include "modelParameters.h"
#include "soAddCommas.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// The names szCladeOfColumn hands out; the pointers it returns point into these namespace-scope
// strings, so they stay valid after the call.
const RWCString soHCClade("hc");
const RWCString soHGClade("hg");
const RWCString soCGClade("cg");

}  // namespace

// Example: ('g','n') gives 'g', ('t','t') gives 't' and ('t','c') gives 0, so a zero return means
// the pair disagrees.
char cGetAgreeingBasesNoNs(char c1, char c2) {
  VEK_ASSERT(c1 != 'n' || c2 != 'n');
  if (c1 == c2) return c1;
  if (c1 == 'n') return c2;
  if (c2 == 'n') return c1;
  return 0;
}

bool bIsAllPadsOrNs(const RWCString& so) {
  for (size_t n = 0; n < (size_t)so.length(); ++n)
    if (so[n] != '*' && so[n] != 'n') return false;
  return true;
}

const char* szCladeOfColumn(const RWCString& soBases, char& cOther) {
  // Fewer than six bases cannot fill the six positions read below, so such a string supports no
  // clade.
  if (soBases.length() < 6) return nullptr;
  const char H = soBases[0], G = soBases[3];
  // a species of the mask whose own base is 'n' leaves its pair without a
  // base: such a column supports no clade
  if (soBases[1] == 'n' && soBases[2] == 'n') return nullptr;
  // C is the agreed base of positions 1 and 2 and G is position 3; a column where H, C and G all
  // agree is not informative.
  const char C = cGetAgreeingBasesNoNs(soBases[1], soBases[2]);
  if (!C || (C == H && C == G)) return nullptr;
  // Tested before the call, since cGetAgreeingBasesNoNs asserts that its two bases are not both
  // 'n'.
  if (soBases[4] == 'n' && soBases[5] == 'n') return nullptr;
  const char O = cGetAgreeingBasesNoNs(soBases[4], soBases[5]);
  if (!O) return nullptr;
  // Because the case C == H == G was rejected above, the three tests exclude each other. Example:
  // bases a,a,n,g,g,g give H = a, C = a, G = g, O = g, so the clade is hc and cOther is g.
  if (C == H && O == G) {
    cOther = O;
    return soHCClade.data();
  }
  if (G == H && C == O) {
    cOther = C;
    return soHGClade.data();
  }
  if (C == G && O == H) {
    cOther = C;
    return soCGClade.data();
  }
  return nullptr;
}

RWCString soChromosomeNameOfProject(const RWCString& soProject) {
  // Only the text before the first '-' is used, or the whole name when there is none: hsX gives
  // hsX, stripped to X, and then chrX.
  const int nDash = soProject.first('-');
  RWCString so = nDash < 0 ? soProject : RWCString(soProject.data(), (size_t)nDash);
  if (!so.bStartsWithAndRemove("hs"))
    throw InputDataError("the project directory " + soProject +
                         " does not begin with hs and a chromosome number, so the clade-informative columns have no "
                         "chromosome\n");
  return "chr" + so;
}

// Runs the filters on the contig, then prints one block chosen by the first set parameter in this
// order: annotation format, CpG mutations, ancestral CpGs, selected positions, and otherwise the
// trees.
void printFlankedColumns4(Contig* pContig, autoReport* pReport) {
  const sorvelParameters* pCP = pModelParameters();
  filteredColumns f;
  applyFilters(pContig, pReport, f);
  // Read after applyFilters, which deletes the contig's pad columns, so N and every c below are
  // padded positions of the filtered contig.
  const int N = pContig->length();
  const RWCString& soContig = pContig->soGetName();
  FILE* pOut = pReportOut();
  if (pCP->bAutoReportUseAnnotationFormat_) {
    // Only the annotation format needs the chromosome, so a project name without hs is an error
    // only in this branch.
    const RWCString soChromosome = soChromosomeNameOfProject(soProjectNameOfAssembly(pReport->pGetAssembly()));
    fprintf(pOut, "printCladeInformativeColumns {\n");
    for (int c = 1; c <= N; ++c) {
      if (!f.aSpeciesInAcceptableColumns[(size_t)c]) continue;
      const RWCString& soBases = f.aArrayOfBasesAtEachConsPos[(size_t)c];
      char cOther = 0;
      const char* szClade = szCladeOfColumn(soBases, cOther);
      if (!szClade) continue;
      pContig->setStartNumberingUnpaddedConsensusAtUserDefinedIfNecessary();
      // The chromosome position offsets the unpadded index by the user-defined start: unpadded 10
      // with start 1000 gives 1009, printed with commas.
      const long lPosition = (long)pContig->nUnpaddedIndex(c) + pContig->nUserDefinedStartNumber_ - 1;
      // deam marks a column whose deamination text is not empty; the last field is 'y' for a
      // column in an ancestral CpG and 'n' otherwise.
      fprintf(pOut, "clade: %2s hum: %c other: %c %s chr: %11s %5s unpad: %4d %s cpg: %c\n", szClade, soBases[0],
              cOther, f.aDeaminationMutationsAtEachConsPos[(size_t)c].isNull() ? "nodeam" : "deam  ",
              soAddCommas(lPosition).data(), soChromosome.data(), pContig->nUnpaddedIndex(c), soContig.data(),
              f.aAncestralCpGAtEachConsPos[(size_t)c]);
    }
    fprintf(pOut, "} printCladeInformativeColumns\n");
  } else if (pCP->bAutoReportPrintCpGMutations_) {
    fprintf(pOut, "CpG mutations {\n");
    for (int c = 1; c <= N; ++c)
      if (!f.aDeaminationMutationsAtEachConsPos[(size_t)c].isNull())
        fprintf(pOut, "%d %s\n", pContig->nUnpaddedIndex(c), soContig.data());
    fprintf(pOut, "} CpG mutations\n");
  } else if (pCP->bAutoReportPrintAncestralCpGs_) {
    fprintf(pOut, "Ancestral CpGs {\n");
    for (int c = 1; c <= N; ++c)
      fprintf(pOut, "%d %c %s\n", pContig->nUnpaddedIndex(c), f.aAncestralCpGAtEachConsPos[(size_t)c], soContig.data());
    fprintf(pOut, "} Ancestral CpGs\n");
  } else if (pCP->bAutoReportPrintPositionsForOskel_) {
    fprintf(pOut, "forPobrin {\n");
    for (int c = 1; c <= N; ++c) {
      const unsigned char m = f.aSpeciesInAcceptableColumns[(size_t)c];
      // Keeps columns accepted for both mask bits 2 and 16 and not marked as lying in an ancestral
      // CpG.
      if ((m & 2) && (m & 16) && f.aAncestralCpGAtEachConsPos[(size_t)c] == 'n')
        fprintf(pOut, "%3d %s\n", pContig->nUnpaddedIndex(c), f.aArrayOfBasesAtEachConsPos[(size_t)c].data());
    }
    fprintf(pOut, "} forPobrin\n");
  } else {
    fprintf(pOut, "printTrees {\n");
    for (int c = 1; c <= N; ++c) {
      const RWCString& soBases = f.aArrayOfBasesAtEachConsPos[(size_t)c];
      // Columns not accepted by the filters, or holding only pads and n, are left out.
      if (!f.aSpeciesInAcceptableColumns[(size_t)c] || bIsAllPadsOrNs(soBases)) continue;
      fprintf(pOut, "%3d %s", pContig->nUnpaddedIndex(c), soBases.data());
      const RWCString& soTree = f.aArrayOfOneTreeAtEachConsPos[(size_t)c];
      // The tree appears only for columns with exactly one chosen tree; others leave the field out
      // rather than pad it.
      if (!soTree.isNull()) fprintf(pOut, " %28s", soTree.data());
      fprintf(pOut, " %s", f.aDeaminationMutationsAtEachConsPos[(size_t)c].data());
      fprintf(pOut, " %s\n", soContig.data());
    }
    fprintf(pOut, "} printTrees\n");
  }
}
