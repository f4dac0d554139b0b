// The checks of the digest set-up dialog's answers.

#include "digestSetUp.h"

#include "assembly.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "clScaffold.h"
#include "contig.h"
#include "modelParameters.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

// The chain help text is returned as the message when the chain field is empty, and is appended
// when a piece of the chain names no contig.
const char szContigChainExplanation[] =
    "To do a digest of less than the entire assembly, you must enter the contigs in the order that you want them "
    "connected to be digested, as in 3-5c-2 where 3 means Contig3 and 5c means Contig5 is complemented and 2 means "
    "Contig2, connected in this order";

digestSetUp::digestSetUp() : aSelectedEnzymeNames_(8, ""), aSelectedEnzymeBases_(8, "") {}

// The checks run in a fixed order and the first failure ends the call. First at least one enzyme
// must be chosen, then how much of the clone to digest. Only then is the assembly needed, so the
// entire clone is accepted even when no assembly is loaded.
digestSetUp::eResult digestSetUp::check(Assembly* pAssembly, const digestSetUpAnswers& answers, RWCString& soMessage) {
  sorvelParameters* pCP = pModelParameters();
  soMessage = "";
  if (answers.aCommonSelected.empty() && answers.aHugeSelected.empty()) {
    soMessage = "You must select at least 1 enzyme";
    return REFUSED_MAIN;
  }
  // The same object may be checked more than once, for example after a refusal. Setting the
  // lengths back to zero keeps this call from appending to the enzymes of an earlier call.
  aSelectedEnzymeNames_.nCurrentLength_ = 0;
  aSelectedEnzymeBases_.nCurrentLength_ = 0;
  for (int nPos : answers.aCommonSelected) {
    // The positions are 1-based. The common list holds only names, so each name's bases are looked
    // up in the full list of enzymes.
    const RWCString soName = pCP->aCommonRestrictionEnzymes_[nPos - 1];
    const restrictionEnzyme key(soName, "");
    const int n = pCP->apRestrictionEnzymes_.nFindIndexOfMatchOrSuccessor(&key);
    // The search also returns the next entry when there is no exact match, so the name is compared
    // again. This keeps a neighbouring enzyme from being taken in its place.
    if (n < 0 || !(pCP->apRestrictionEnzymes_[n]->soName_ == soName)) {
      soMessage = soFormat("something wrong with common enzyme %s", soName.data());
      return REFUSED_MAIN;
    }
    aSelectedEnzymeNames_.append(soName);
    aSelectedEnzymeBases_.append(pCP->apRestrictionEnzymes_[n]->soBases_);
  }
  for (int nPos : answers.aHugeSelected) {
    // The second list's positions index apRestrictionEnzymes_ directly, still 1-based.
    aSelectedEnzymeNames_.append(pCP->apRestrictionEnzymes_[nPos - 1]->soName_);
    aSelectedEnzymeBases_.append(pCP->apRestrictionEnzymes_[nPos - 1]->soBases_);
  }
  // Both vectors grow together, so the names and bases at the same index belong to one enzyme.
  VEK_ASSERT(aSelectedEnzymeNames_.length() == aSelectedEnzymeBases_.length());

  // If more than one choice is set, part of the clone wins over the entire clone, which wins over
  // a single contig. If none is set, the call fails with an assertion.
  if (answers.bPartOfClone)
    cWhatToDigest_ = 'p';
  else if (answers.bEntireClone)
    cWhatToDigest_ = 'w';
  else if (answers.bSingleContig)
    cWhatToDigest_ = 't';
  else
    throwFailedAssertion("guiFindRestrictionEnzymeSites", __LINE__, "false");

  if (cWhatToDigest_ == 'w') return ACCEPTED;
  if (!pAssembly) {
    soMessage = "There is no assembly to digest";
    return REFUSED_DIALOG;
  }
  if (cWhatToDigest_ == 'p') {
    soContigMap_ = answers.soChain;
    // Whitespace is removed everywhere, so "3 - 5c" is read as "3-5c".
    soContigMap_.stripAllWhitespaceIncludingInternal();
    if (soContigMap_.isNull()) {
      soMessage = szContigChainExplanation;
      return REFUSED_DIALOG;
    }
    Contig* pLeftmost = nullptr;
    Contig* pRightmost = nullptr;
    size_t nStart = 0;
    // The loop runs one step past the end, so the last piece is also cut even though no '-'
    // follows it. For "3-5c-2" the pieces are "3", "5c" and "2".
    for (size_t n = 0; n <= static_cast<size_t>(soContigMap_.length()); ++n) {
      if (n < static_cast<size_t>(soContigMap_.length()) && soContigMap_[n] != '-') continue;
      RWCString soPiece = soContigMap_(nStart, n - nStart);
      nStart = n + 1;
      // A trailing 'c' marks a complemented contig. It is dropped only for the lookup;
      // soContigMap_ keeps it for the chain test. An empty piece, as in "3--2", is looked up with
      // an empty name.
      if (soPiece.length() > 0 && soPiece.cGetLastChar() == 'c') soPiece.removeLastChar();
      Contig* pContig = pAssembly->pGetContigByAbbreviatedName(soPiece);
      if (!pContig) {
        soMessage = soFormat("cannot find contig %s in the assembly. %s", soPiece.data(), szContigChainExplanation);
        return REFUSED_DIALOG;
      }
      // The first piece gives the leftmost contig and the last piece the rightmost. A chain of one
      // piece makes both the same contig.
      if (!pLeftmost) pLeftmost = pContig;
      pRightmost = pContig;
    }
    if (!bIsNumericMaybeWithWhitespace(answers.soLeftStart, nLeftmostContigStartPos_)) {
      soMessage = "leftmost contig start pos must be numeric";
      return REFUSED_DIALOG;
    }
    if (!bIsNumericMaybeWithWhitespace(answers.soRightEnd, nRightmostContigEndPos_)) {
      soMessage = "rightmost contig end pos must be numeric";
      return REFUSED_DIALOG;
    }
    const int nLeftLength = pLeftmost->nGetUnpaddedEndIndex();
    // Both positions are 1-based unpadded positions. For a leftmost contig whose last unpadded
    // position is 5000, a start of 0 or 5001 is refused.
    if (nLeftmostContigStartPos_ < 1 || nLeftmostContigStartPos_ > nLeftLength) {
      soMessage = soFormat("leftmost contig start pos must be between %d and %d, the range of positions of contig %s", 1,
                           nLeftLength, pLeftmost->soGetName().data());
      return REFUSED_DIALOG;
    }
    const int nRightLength = pRightmost->nGetUnpaddedEndIndex();
    if (nRightmostContigEndPos_ < 1 || nRightmostContigEndPos_ > nRightLength) {
      soMessage = soFormat("rightmost contig end pos must be between %d and %d, the range of positions of contig %s", 1,
                           nRightLength, pRightmost->soGetName().data());
      return REFUSED_DIALOG;
    }
    // Once the fields are valid, only the chain test decides between ACCEPTED and ASK.
    return testChain(pAssembly, soMessage);
  }
  // 't': one entire contig, by its name or its number
  Contig* pContig = pAssembly->pGetContigByName(answers.soSingleContig);
  // Falling back to "Contig" plus the text lets the user type only the number, so "7" finds
  // Contig7.
  if (!pContig) pContig = pAssembly->pGetContigByName("Contig" + answers.soSingleContig);
  if (!pContig) {
    soMessage = soFormat("could not find contig %s", answers.soSingleContig.data());
    return REFUSED_DIALOG;
  }
  // The single contig becomes a chain of one that covers all of its unpadded positions. It then
  // takes the same chain test as a typed chain.
  soContigMap_ = pContig->soGetAbbreviatedName();
  nLeftmostContigStartPos_ = 1;
  nRightmostContigEndPos_ = pContig->nGetUnpaddedEndIndex();
  return testChain(pAssembly, soMessage);
}

digestSetUp::eResult digestSetUp::testChain(Assembly* pAssembly, RWCString& soMessage) {
  // The scaffolds are built only to get the warning, and they are destroyed again right after.
  RWTPtrOrderedVector<clScaffold> aScaffolds(4, "guiFindRestrictionEnzymeSites scaffolds");
  RWCString soWarning;
  pAssembly->createScaffoldsFromUserContigMap(soContigMap_, nLeftmostContigStartPos_, nRightmostContigEndPos_,
                                              &aScaffolds, soWarning);
  aScaffolds.clearAndDestroy();
  if (soWarning.isNull()) return ACCEPTED;
  soMessage = soWarning + " Do you want to proceed (Yes) or not proceed (No) and modify your contig map?";
  return ASK;
}

// Call this only after check() has filled the members. For 't', soContigMap_ holds the contig's
// abbreviated name, not the text the user typed.
void digestSetUp::accept() {
  sorvelParameters* pCP = pModelParameters();
  pCP->cWhatToDigestLastTime_ = cWhatToDigest_;
  if (cWhatToDigest_ == 'p') {
    pCP->soContigMapLastTime_ = soContigMap_;
    pCP->nLeftmostContigStartPosLastTime_ = nLeftmostContigStartPos_;
    pCP->nRightmostContigEndPosLastTime_ = nRightmostContigEndPos_;
  } else if (cWhatToDigest_ == 't') {
    pCP->soSingleContigLastTime_ = soContigMap_;
  }
}
