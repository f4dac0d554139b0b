/*
 * Turns a primer into an oligo consensus tag covering its site. The primer's unpadded start and
 * end are converted to padded positions of its contig.
 */
#include "primerOligoTag.h"

#include "assembly.h"
#include "contig.h"
#include "oligoTag.h"
#include "subcloneTTemplate.h"

oligoTag* pMakeOligoTagForPrimer(primerType* p, bool bWholeCloneTemplate, bool bComplemented, int nOligoNumber,
                                 const RWCString& soComment, bool bMakePaddedPositions) {
  Contig* pContig = p->pContig_;
  // The contig's own assembly is preferred and the current assembly is the fallback. With neither,
  // the oligo name stays empty.
  Assembly* pAssembly = pContig->pAssembly_ ? pContig->pAssembly_ : Assembly::pGetCurrentAssembly();
  RWCString soName;
  if (pAssembly)
    soName = nOligoNumber == -1 ? pAssembly->soGetNextOligoName() : pAssembly->soGetOligoNameFromOligoNumber(nOligoNumber);
  RWCString soTemplates;
  if (bWholeCloneTemplate) {
    soTemplates = "clone";
  } else {
    for (subcloneTTemplate* pTemplate : p->pSubcloneTemplates_) {
      if (!pTemplate) continue;
      // Template names are joined by single spaces and null slots are skipped.
      if (!soTemplates.isNull()) soTemplates += " ";
      soTemplates += pTemplate->soTemplateName_;
    }
  }
  // nPaddedIndex reads the padded positions, so they are rebuilt here unless the caller has
  // already done so.
  if (bMakePaddedPositions) pContig->setPaddedPositionsArray();
  return new oligoTag(pContig, pContig->nPaddedIndex(p->nUnpaddedStart_), pContig->nPaddedIndex(p->nUnpaddedEnd_),
                      "sorvel", "", false, soName, RWCString(p->pBases_, (size_t)p->nPrimerLength_),
                      (int)(p->dMeltingTemperature_ + 0.5), bComplemented, soTemplates, soComment);
}
