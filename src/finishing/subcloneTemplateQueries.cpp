/*
 * Answers questions about a subclone template by scanning its reads, mostly its universal-primer
 * reads. Each question compares a read's contig with the given contig and uses its complemented
 * state to work out strands. The de novo call also searches the assembly's singlets for forward
 * and reverse reads missing from the template. That call goes ahead only when exactly one kind is
 * present and it lies in the contig.
 */
#include "subcloneTemplateQueries.h"

#include "assembly.h"
#include "contig.h"
#include "locatedFragment.h"
#include "pelorunAssembly.h"
#include "subcloneTTemplate.h"
#include "wholeReadItem.h"

void inventoryUniversalPrimerReadsForGapFlanking(subcloneTTemplate* pTemplate, bool& bFwd, bool& bFwdInContig,
                                                 bool& bFwdComplemented, bool& bRev, bool& bRevInContig,
                                                 bool& bRevComplemented, Contig* pContig) {
  bFwd = bFwdInContig = bRev = bRevInContig = false;
  for (int n = 0; n < pTemplate->aReads_.length(); ++n) {
    LocatedFragment* pRead = pTemplate->aReads_[n];
    if (!pRead->bIsUniversalPrimerRead()) continue;
    const bool bInContig = pRead->pContig_ == pContig;
    if (pRead->bIsForwardNotReverseRead()) {
      bFwd = true;
      if (bInContig) {
        bFwdInContig = true;
        bFwdComplemented = pRead->bIsComplemented();
      }
    } else {
      bRev = true;
      if (bInContig) {
        bRevInContig = true;
        bRevComplemented = pRead->bIsComplemented();
      }
    }
  }
}

bool bOKToCallDeNovoUniversalPrimerRead(subcloneTTemplate* pTemplate, bool& bTopStrand, int& nReadType,
                                        Contig* pContig) {
  bool bForward = false, bForwardInContig = false, bForwardTop = false;
  bool bReverse = false, bReverseInContig = false, bReverseTop = false;
  for (int n = 0; n < pTemplate->aReads_.length(); ++n) {
    LocatedFragment* pRead = pTemplate->aReads_[n];
    // 1 is treated as forward and 2 as reverse throughout.
    if (pRead->nReadType_ == 0) pRead->bIsUniversalPrimerRead();  // works out the kind from the name
    if (pRead->nReadType_ == 1) {
      bForward = true;
      if (pRead->pContig_ == pContig) {
        bForwardInContig = true;
        bForwardTop = !pRead->bIsComplemented();
      }
    } else if (pRead->nReadType_ == 2) {
      bReverse = true;
      if (pRead->pContig_ == pContig) {
        bReverseInContig = true;
        bReverseTop = !pRead->bIsComplemented();
      }
    }
  }
  // The contig's own assembly is preferred; the current assembly is used when the contig is null
  // or has none.
  Assembly* pAssembly = pContig && pContig->pAssembly_ ? pContig->pAssembly_ : Assembly::pGetCurrentAssembly();
  // A read found among the singlets counts as present, but never as lying in the contig.
  if (!bForward && pAssembly)
    bForward = bIsThisUniversalPrimerReadInSinglets(pAssembly, 1, pTemplate->soTemplateName_);
  if (!bReverse && pAssembly)
    bReverse = bIsThisUniversalPrimerReadInSinglets(pAssembly, 2, pTemplate->soTemplateName_);
  // Both reads of the pair exist, so there is nothing to call.
  if (bForward && bReverse) return false;
  // The reverse read is called on the strand opposite the forward read. An uncomplemented forward
  // read (top strand) gives bTopStrand false.
  if (bForwardInContig && !bReverse) {
    nReadType = 2;
    bTopStrand = !bForwardTop;
    return true;
  }
  // If the forward read exists but lies outside pContig and no reverse read exists, neither branch
  // is taken and the answer is false.
  if (!bForward && bReverseInContig) {
    nReadType = 1;
    bTopStrand = !bReverseTop;
    return true;
  }
  return false;
}

bool bIsForwardNotReverseStrand(subcloneTTemplate* pTemplate, bool bTopStrand, Contig* pContig) {
  for (int n = 0; n < pTemplate->aReads_.length(); ++n) {
    LocatedFragment* pRead = pTemplate->aReads_[n];
    if (pRead->pContig_ != pContig || !pRead->bIsUniversalPrimerRead()) continue;
    // For example, a complemented forward read means the top strand reads as reverse, so
    // bTopStrand true returns false. The first matching read decides.
    const bool bTopIsForward = pRead->bIsForwardNotReverseRead() ? !pRead->bIsComplemented() : pRead->bIsComplemented();
    return bTopStrand ? bTopIsForward : !bTopIsForward;
  }
  return true;
}

bool bThereIsAlreadySuchAnPelorunUniversalPrimerRead(subcloneTTemplate* pTemplate, bool bForward,
                                                     LocatedFragment*& pRead) {
  for (int n = 0; n < pTemplate->aReads_.length(); ++n) {
    LocatedFragment* p = pTemplate->aReads_[n];
    // pRead is left untouched when nothing matches.
    if (!p->bIsUniversalPrimerRead() || p->bIsForwardNotReverseRead() != bForward) continue;
    for (int i = 0; i < p->aWholeReadItems_.length(); ++i)
      if (p->aWholeReadItems_[i]->soType_ == "expid") {
        pRead = p;
        return true;
      }
  }
  return false;
}
