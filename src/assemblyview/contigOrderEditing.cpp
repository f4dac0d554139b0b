// Contig order editing: the user's contig-end pairs and clone ends, kept as
// consensus tags ("contigEndPair", "cloneEnd") through undoable edits, so
// that the assembly model shows the contigs in that order from then on;
// freezing the order the view shows; and the scaffold orientation
// operations of the Reorient Contigs window.

#include "contigOrderEditing.h"

#include <cstdio>

#include "assembly.h"
#include "assemblyView.h"
#include "clScaffold.h"
#include "contig.h"
#include "contigEndPair.h"
#include "editConsensus.h"
#include "editTags.h"
#include "modelWindows.h"
#include "popupMessages.h"
#include "soFormat.h"
#include "sorvel.h"
#include "tag.h"

namespace {

// Performs the edit through the application's edit road (undoable); the
// road shows and rethrows a failure.
void doEdit(EditAction* pEdit) { SorVel::pGlobalSorVel_->doEditAction(pEdit, true); }

// Builds a tag at the padded position that nGetGoodPlaceForContigEndPairTag picks for that end,
// passing that one position as both bounds, and sets its misc data; the callers here hand the new
// tag straight to an editAddConsensusTag.
tag* pNewEndTag(Contig* pContig, int nWhichEnd, const RWCString& soType, const RWCString& soMiscData) {
  const int nPadded = pContig->nGetGoodPlaceForContigEndPairTag(nWhichEnd);
  tag* pTag = new tag(nullptr, pContig, soType, nPadded, nPadded, false, "", "sorvel", "", false);
  pTag->soMiscData_ = soMiscData;
  return pTag;
}

// Two ends match only when they are the very same Contig object and the same end value, so a
// contig's other end counts as a different couple.
bool bSameCouple(Contig* pContigA, int nEndA, Contig* pContigB, int nEndB) {
  return pContigA == pContigB && nEndA == nEndB;
}

}  // namespace

// Reads 10 unpadded consensus bases from the tag's unpadded index; the two flags are opposite and
// follow nWhichEnd == nLeftGap, so the reading direction changes with the end. The misc data is
// three lines: soID, the arrow text, then those bases.
tag* pMakeContigEndPairTag(Contig* pContig, int nWhichEnd, const RWCString& soID) {
  const int nPadded = pContig->nGetGoodPlaceForContigEndPairTag(nWhichEnd);
  RWCString soBases;
  pContig->getPartOfUnpaddedConsensus(pContig->nUnpaddedIndex(nPadded), 10, soBases, nWhichEnd == nLeftGap,
                                      nWhichEnd != nLeftGap);
  return pNewEndTag(pContig, nWhichEnd, "contigEndPair",
                    soID + "\n" + (nWhichEnd == nLeftGap ? "<-gap" : "gap->") + "\n" + soBases);
}

tag* pMakeCloneEndTag(Contig* pContig, int nWhichEnd, const RWCString& soDirection) {
  return pNewEndTag(pContig, nWhichEnd, "cloneEnd", soDirection);
}

// One identifier is taken from pContigA's assembly before either tag is made, so both tags carry
// the same soID; each tag is added by its own undoable edit, A's first.
void addContigEndPairTags(Contig* pContigA, int nEndA, Contig* pContigB, int nEndB) {
  const RWCString soID = pContigA->pAssembly_->soGetNextContigEndPairID();
  doEdit(new editAddConsensusTag(pMakeContigEndPairTag(pContigA, nEndA, soID)));
  doEdit(new editAddConsensusTag(pMakeContigEndPairTag(pContigB, nEndB, soID)));
}

// Works in two passes and appends one sentence per finding, so an empty result means nothing was
// found: first against the user-defined pairs already present, then against the neighbour recorded
// at each proposed end. An existing pair whose two ends both meet the proposed ends adds two
// sentences.
RWCString soGetProblemsWithNewContigEndPair(Assembly* pAssembly, Contig* pContig1, int nEnd1, Contig* pContig2,
                                            int nEnd2) {
  RWCString soProblems;
  // clearAndDestroy below deletes the pairs this vector holds, so none of them may be kept past
  // the first pass.
  RWTPtrOrderedVector<contigEndPair> aPairs(0, "soGetProblemsWithNewContigEndPair aPairs");
  pAssembly->getUserDefinedContigEndPairs(aPairs);
  for (int n = 0; n < aPairs.length(); ++n) {
    contigEndPair* pPair = aPairs[n];
    for (int k = 0; k < 2; ++k)
      for (int m = 0; m < 2; ++m) {
        Contig* pNew = m == 0 ? pContig1 : pContig2;
        const int nNewEnd = m == 0 ? nEnd1 : nEnd2;
        if (bSameCouple(pPair->pContig_[k], pPair->nWhichEnd_[k], pNew, nNewEnd))
          soProblems += "Problem:  there is already a user-defined contigEndPair making the connection: " +
                        pPair->soGetDescription() + " ";
      }
  }
  aPairs.clearAndDestroy();
  // For each proposed end C/E, O/OE is the other proposed end, N/NE the neighbour already recorded
  // at C's end E, and P the pair object at that end, if any; an end with no neighbour adds
  // nothing.
  for (int m = 0; m < 2; ++m) {
    Contig* C = m == 0 ? pContig1 : pContig2;
    const int E = m == 0 ? nEnd1 : nEnd2;
    Contig* O = m == 0 ? pContig2 : pContig1;
    const int OE = m == 0 ? nEnd2 : nEnd1;
    Contig* N = C->pContig_[E];
    const int NE = C->nEndOfNeighbourContig_[E];
    contigEndPair* P = C->pContigEndPair_[E];
    if (!N) continue;
    const RWCString soLink = RWCString("there is already a connection between ") + szEndName(E) + " of " +
                             C->soGetName() + " and " + szEndName(NE) + " of " + N->soGetName() +
                             " This link was probably inferred from fwd/rev pair links between other contigs and not "
                             "directly via fwd/rev pairs between these 2 contig ends.";
    // A neighbour other than O means the end is already joined elsewhere: a pair object is
    // reported by kind (user-defined, or backed by nNumberOfLinks_ read pairs), a bare neighbour
    // with the soLink text.
    if (N != O) {
      if (P) {
        soProblems += "Problem:  ";
        if (P->bUserDefined_) {
          soProblems += "there is already a user-defined contigEndPair making the connection: " +
                        P->soGetDescription() + " ";
        } else {
          soProblems += soFormat("there are %d forward/reverse pairs supporting the following connection: ",
                                  P->nNumberOfLinks_);
          soProblems += P->soGetDescription() + " ";
        }
      } else {
        // a join inferred through other contigs is named without "Problem:  "
        soProblems += soLink + " ";
      }
    } else if (NE != OE) {
      // Here the neighbour is O but at its other end; when N is O at OE itself, nothing is added
      // because that very link already exists.
      if (P) {
        soProblems += "Problem: ";
        if (P->bUserDefined_)
          soProblems += "there is already a user-defined contigEndPair making the connection: " +
                        P->soGetDescription() + " Perhaps you meant a different end.";
      } else {
        soProblems += "Problem: " + soLink;
      }
    }
  }
  return soProblems;
}

// Optionally deletes every contigEndPair and cloneEnd tag, then tags each adjacent couple of
// contigs that no user-defined pair joins in either order, and finally gives each outer end of a
// scaffold a cloneEnd tag unless one with that text is present. Every tag change is its own
// undoable edit.
void freezeContigOrder(Assembly* pAssembly, RWTPtrOrderedVector<clScaffold>& aScaffolds, bool bDeleteOldTags) {
  if (bDeleteOldTags) {
    for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
      Contig* pContig = pAssembly->pGetContig(c);
      // Walks the list from its end so that a deletion removing the tag from aConsensusTags_ does
      // not shift the tags still to be visited.
      for (int t = pContig->aConsensusTags_.length() - 1; t >= 0; --t) {
        tag* pTag = pContig->aConsensusTags_[t];
        if (pTag->soType_ == "contigEndPair" || pTag->soType_ == "cloneEnd") doEdit(new editDeleteConsensusTag(pTag));
      }
    }
  }
  // Read once, after the deletions and before any new tag, so pairs made during this run are not
  // in the list.
  RWTPtrOrderedVector<contigEndPair> aPairs(0, "freezeContigOrder aPairs");
  pAssembly->getUserDefinedContigEndPairs(aPairs);
  for (int s = 0; s < aScaffolds.length(); ++s) {
    clScaffold* pScaffold = aScaffolds[s];
    const int nContigs = pScaffold->aContigs_.length();
    for (int i = 0; i + 1 < nContigs; ++i) {
      Contig* A = pScaffold->aContigs_[i];
      Contig* B = pScaffold->aContigs_[i + 1];
      // An uncomplemented contig meets its right neighbour at nRightGap and a complemented one at
      // nLeftGap, the reverse for the right-hand contig; e.g. A plain and B complemented join
      // nRightGap of A to nRightGap of B.
      const int nEndA = pScaffold->aContigIsComplemented_[i] ? nLeftGap : nRightGap;
      const int nEndB = pScaffold->aContigIsComplemented_[i + 1] ? nRightGap : nLeftGap;
      bool bAlready = false;
      for (int n = 0; n < aPairs.length() && !bAlready; ++n) {
        contigEndPair* P = aPairs[n];
        bAlready = (bSameCouple(P->pContig_[0], P->nWhichEnd_[0], A, nEndA) &&
                    bSameCouple(P->pContig_[1], P->nWhichEnd_[1], B, nEndB)) ||
                   (bSameCouple(P->pContig_[0], P->nWhichEnd_[0], B, nEndB) &&
                    bSameCouple(P->pContig_[1], P->nWhichEnd_[1], A, nEndA));
      }
      if (!bAlready) addContigEndPairTags(A, nEndA, B, nEndB);
    }
    // An empty scaffold gets no cloneEnd tags; with one contig, F and L are the same contig and it
    // can get both.
    if (nContigs == 0) continue;
    Contig* F = pScaffold->aContigs_[0];
    Contig* L = pScaffold->aContigs_[nContigs - 1];
    const bool bFComplemented = pScaffold->aContigIsComplemented_[0];
    const bool bLComplemented = pScaffold->aContigIsComplemented_[nContigs - 1];
    const RWCString soF = bFComplemented ? "<-" : "->";
    const RWCString soL = bLComplemented ? "->" : "<-";
    // Looks at every tag of the contig whatever its position, so a cloneEnd tag with the same text
    // anywhere on it stops a second one.
    auto bHasCloneEnd = [](Contig* pContig, const RWCString& soText) {
      for (int t = 0; t < pContig->aConsensusTags_.length(); ++t) {
        const tag* pTag = pContig->aConsensusTags_[t];
        if (pTag->soType_ == "cloneEnd" && pTag->soMiscData_ == soText) return true;
      }
      return false;
    };
    if (!bHasCloneEnd(F, soF)) doEdit(new editAddConsensusTag(pMakeCloneEndTag(F, bFComplemented ? nRightGap : nLeftGap, soF)));
    if (!bHasCloneEnd(L, soL)) doEdit(new editAddConsensusTag(pMakeCloneEndTag(L, bLComplemented ? nLeftGap : nRightGap, soL)));
  }
  aPairs.clearAndDestroy();
}

// Nothing changes if the first answer is no; the second answer only sets bDeleteOldTags, and the
// whole view is redrawn afterwards.
void assemblyView::userPushedFreezeContigOrder() {
  if (!bModelGetAnswerYesNo(
          "This will cause contigEndPair or cloneEnd tags to be put on the end of every contig (unless there is "
          "already such a tag there).  This will cause Assembly View to show the contigs in this order/orientation "
          "in the future.  Is this what you want? (y/n)"))
    return;
  const bool bDelete =
      bModelGetAnswerYesNo("Before doing this, do you want to delete all existing cloneEnd and contigEndPair tags? (y/n)");
  freezeContigOrder(pAssembly_, aScaffolds_, bDelete);
  drawEverything(true, true);
}

void removeTheCsOfScaffold(clScaffold* pScaffold) {
  for (int c = 0; c < pScaffold->aContigs_.length(); ++c) {
    Contig* pContig = pScaffold->aContigs_[c];
    if (!pContig->bComplementedInScaffold_) {
      fprintf(stderr, "not complementing %s\n", pContig->soGetName().data());
      continue;
    }
    // A given start or end position lies on the first or last contig, so it is mapped with
    // nComplementUnpaddedIndex while that contig still has its present orientation, before the
    // complement edit.
    if (c == 0 && pScaffold->bStartsAtGivenPosition_)
      pScaffold->nStartPosition_ = pContig->nComplementUnpaddedIndex(pScaffold->nStartPosition_);
    if (c == pScaffold->aContigs_.length() - 1 && pScaffold->bEndsAtGivenPosition_)
      pScaffold->nEndPosition_ = pContig->nComplementUnpaddedIndex(pScaffold->nEndPosition_);
    fprintf(stderr, "complementing %s\n", pContig->soGetName().data());
    doEdit(new EditComplementContig(pContig));
  }
}

void fixOrientationOfScaffold(clScaffold* pScaffold, RWCString& soMessages) {
  for (int c = 0; c < pScaffold->aContigs_.length(); ++c) {
    RWCString soMessage;
    pScaffold->aContigs_[c]->fixOrientation(soMessage);
    soMessages += soMessage;
  }
}

void unfixOrientationOfScaffold(clScaffold* pScaffold) {
  for (int c = 0; c < pScaffold->aContigs_.length(); ++c) pScaffold->aContigs_[c]->unfixOrientation();
}

// flipScaffold runs before removeTheCsOfScaffold, which reads bComplementedInScaffold_, and
// fixOrientationOfScaffold runs last, on the result; eUnfixOrientation returns an empty string.
RWCString soReorientScaffold(clScaffold* pScaffold, eReorientOperation eOperation) {
  RWCString soMessages;
  switch (eOperation) {
    case eUnfixOrientation:
      unfixOrientationOfScaffold(pScaffold);
      break;
    case eFlipThenRemoveCs:
      pScaffold->flipScaffold();
      removeTheCsOfScaffold(pScaffold);
      fixOrientationOfScaffold(pScaffold, soMessages);
      break;
    case eRemoveCs:
      removeTheCsOfScaffold(pScaffold);
      fixOrientationOfScaffold(pScaffold, soMessages);
      break;
  }
  return soMessages;
}
