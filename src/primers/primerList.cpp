/*
 * Builds the text of the primer list window and carries out the acceptance of one listed primer.
 * The heading lines and each primer line share one column layout: a fixed left part with the
 * bases, the distance to the cursor and the melting temperature; then nTemplatesInFront template
 * columns; then positions, length, match scores and minimum quality; then the remaining template
 * columns up to five. bShowPrimerInList picks which candidates are shown. bIsPrimerStale is meant
 * to be checked before a kept primer's bases are read. pAcceptPrimerAsOligo then makes the
 * primer's tag and passes it to the global edit action.
 */
#include "primerList.h"

#include <algorithm>
#include <string>

#include "assembly.h"
#include "contig.h"
#include "editTags.h"
#include "modelParameters.h"
#include "oligoTag.h"
#include "primerOligoTag.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

// Gives the number of template columns placed before the position columns, clamped to 0..5. A
// setting of 7 gives 5 and a setting of -1 gives 0. The other 5 - G columns follow the match
// columns.
int nTemplatesInFront() {
  const int F = pModelParameters()->nPrimersNumberOfTemplatesToDisplayInFront_;
  return std::max(0, std::min(F, 5));
}

// Builds one template column. A name of up to 14 characters is padded to 15, so a 10-character
// name gets 5 spaces. A longer name is kept whole with one trailing space, so the column widens
// instead of cutting the name. A null template gives 15 blanks.
RWCString soTemplateColumn(const subcloneTTemplate* pTemplate) {
  if (!pTemplate) return RWCString(' ', (size_t)15);
  const RWCString& soName = pTemplate->soTemplateName_;
  if (soName.length() <= 14) return soName + RWCString(' ', (size_t)(15 - soName.length()));
  return soName + " ";
}

}  // namespace

void getPrimerListHeadings(const primerType* pCandidates, int nAcceptable, bool bWholeCloneTemplate,
                           RWCString& soHeading1, RWCString& soHeading2) {
  // W is the longest name among the acceptable candidates' first templates only; whole-clone lists
  // have no template columns and keep W at 0.
  int W = 0;
  if (!bWholeCloneTemplate)
    for (int n = 0; n < nAcceptable; ++n)
      if (pCandidates[n].pSubcloneTemplates_[0])
        W = std::max(W, pCandidates[n].pSubcloneTemplates_[0]->soTemplateName_.length());
  // soX is W - 15 spaces when W is at least 16, and empty otherwise. For example, W = 20 gives 5
  // spaces, which widen every template heading except the first.
  const RWCString soX(' ', (size_t)(W >= 16 ? W - 15 : 0));
  const int G = nTemplatesInFront();
  soHeading1 = "primer    primer          dis to melt";
  soHeading2 = "number    bases           cursor temp";
  if (!bWholeCloneTemplate)
    for (int i = 0; i < G; ++i) {
      // The + binds tighter than ?:, so soX is appended only to the "next best" headings, never to
      // the first "best" one.
      soHeading1 += i == 0 ? RWCString("  best        ") : RWCString("  next best     ") + soX;
      soHeading2 += i == 0 ? RWCString("  template    ") : RWCString("  template      ") + soX;
    }
  soHeading1 += "   ";
  soHeading2 += "   ";
  // These fixed headings line up with the soFormat field widths used for the middle part of
  // soPrimerListLine.
  soHeading1 += "  left   right len -----matches----- min";
  soHeading2 += "   pos     pos     self false vector qua";
  if (!bWholeCloneTemplate)
    for (int i = G; i < 5; ++i) {
      soHeading1 += RWCString(" next best     ") + soX;
      soHeading2 += RWCString(" template      ") + soX;
    }
}

RWCString soPrimerListLine(const primerType* p, int nNumber, bool bWholeCloneTemplate) {
  // Only acceptable primers may be listed; any other primer throws a failed assertion.
  if (!p->bAcceptable_) throwFailedAssertion("primerList.cpp", __LINE__, "pPrimer->bAcceptable_");
  const int L = p->nPrimerLength_;
  RWCString so = soFormat("%3d ", nNumber);
  so += RWCString(p->pBases_, (size_t)L);
  // Pads the bases to 25 columns for primers of up to 24 bases, so 20 bases get 5 spaces; longer
  // primers get a single space.
  so += RWCString(' ', (size_t)(L <= 24 ? 25 - L : 1));
  // The melting temperature is rounded by adding 0.5 before truncation, so 59.5 prints as 60.
  so += soFormat("%3d %2d ", p->nUnpaddedDistanceFromCursor_, (int)(p->dMeltingTemperature_ + 0.5));
  const int G = nTemplatesInFront();
  if (!bWholeCloneTemplate)
    for (int i = 0; i < G; ++i) so += soTemplateColumn(p->pSubcloneTemplates_[i]);
  so += soFormat("%7d %7d  %2d   %2d    %2d     %2d %2d ", p->nUnpaddedStart_, p->nUnpaddedEnd_, L,
                 p->nScoreOfStickiestSelfMatch_, p->nScoreOfStickiestFalseMatch_, p->nScoreOfStickiestScreenMatch_,
                 (int)p->ucMinQuality_);
  if (!bWholeCloneTemplate)
    for (int i = G; i < 5; ++i) so += soTemplateColumn(p->pSubcloneTemplates_[i]);
  return so;
}

bool bShowPrimerInList(const primerType* pCandidates, int nIndex) {
  // The first candidate is always shown.
  if (nIndex == 0) return true;
  const primerType& p = pCandidates[nIndex];
  const primerType& q = pCandidates[nIndex - 1];
  // The 3' end is the end position on the top strand and the start position on the bottom strand.
  // A candidate is hidden when its neighbour just before it has the same 3' end. This shows one
  // candidate per 3' end only when candidates with the same end are adjacent.
  const int n3 = p.bTopStrandNotBottomStrand_ ? p.nUnpaddedEnd_ : p.nUnpaddedStart_;
  const int nPrevious3 = q.bTopStrandNotBottomStrand_ ? q.nUnpaddedEnd_ : q.nUnpaddedStart_;
  return n3 != nPrevious3;
}

bool bIsPrimerStale(const primerType* p, RWCString& soMessage) {
  // The primer is stale when its contig pointer is not among the current assembly's contigs, or
  // when there is no assembly.
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  bool bContigExists = false;
  if (pAssembly)
    for (int n = 0; n < pAssembly->nNumContigs() && !bContigExists; ++n)
      bContigExists = pAssembly->pGetContig(n) == p->pContig_;
  if (!bContigExists) {
    soMessage =
        "Sorry--these primers refer to a contig that no longer exists or has been modified.  You must dismiss "
        "this Primer List Window and pick primers again";
    return true;
  }
  // The primer remembers the top-strand match table it was made from and that table's generation.
  // A missing table, a different table or a newer generation all make it stale.
  const contigMatchTablesStruct* pTable = p->pContig_->pContigMatchTablesTopStrand_;
  if (!pTable || pTable != p->pContigMatchTables_ || pTable->nGeneration_ != p->nMatchTablesGeneration_) {
    soMessage =
        "Sorry--you cannot pick primers from this Primer List Window because you have more recently brought up "
        "another Primer List Window.  You can only accept primers from the most recent Primer List Window.";
    return true;
  }
  return false;
}

bool bOligoIsComplemented(const primerType* p) {
  // An oligo counts as complemented when a top-strand primer sits on a complemented contig, or a
  // bottom-strand primer sits on an uncomplemented one.
  return p->pContig_->bComplemented_ ? p->bTopStrandNotBottomStrand_ : !p->bTopStrandNotBottomStrand_;
}

oligoTag* pAcceptPrimerAsOligo(primerType* p, bool bWholeCloneTemplate, const RWCString& soComment) {
  // -1 asks for the assembly's next free oligo name.
  oligoTag* pTag = pMakeOligoTagForPrimer(p, bWholeCloneTemplate, bOligoIsComplemented(p), -1, soComment);
  SorVel::pGlobalSorVel_->doEditAction(new editAddConsensusTag(pTag), true);
  return pTag;
}
