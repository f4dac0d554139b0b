/*
 * Turns the text and toggles of the assembly view's dialogs into settings. Each FromParameters or
 * FromView function fills a field struct from the global sorvelParameters object or the view. The
 * matching Apply or OK function checks the fields one at a time and writes each value as soon as
 * it passes. The first bad field gets an error box and a false return, so values that passed
 * before it stay stored. On success the view is redrawn, or, for the contig filter, deleted and
 * opened again. The sequence-match runner instead starts an external script and marks the matches
 * to be read again.
 */
#include "assemblyViewDialogs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "assembly.h"
#include "assemblyView.h"
#include "assemblyViewTagTypeAndLine.h"
#include "bIsNumericDouble.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "breakIntoShorterLines.h"
#include "contig.h"
#include "filename.h"
#include "popupMessages.h"
#include "runProgramAndWait.h"
#include "rwctokenizer.h"
#include "soFormat.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tagType.h"
#include "tagTypes.h"

namespace {

// All settings live in this one global parameter object; the functions below read and write them
// through it.
sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

RWCString soNumber(long n) { return RWCString(n); }

// "%.1f" with bTenths, else "%f"
RWCString soDecimal(double d, bool bTenths) { return bTenths ? soFormat("%.1f", d) : soFormat("%f", d); }

// A whole number with blanks around it allowed; otherwise the message names
// the field and quotes its text.
bool bNumber(const RWCString& soText, const char* szField, int& nValue, Widget widParent = nullptr) {
  // Success leaves the parsed value in nValue; on failure the user sees the field name and the raw
  // text, e.g. AssemblyViewMaxReadDepth must be numeric but instead is: "ten".
  if (bIsNumericMaybeWithWhitespace(soText, nValue)) return true;
  popupErrorMessage2(widParent, "%s must be numeric but instead is: \"%s\"", szField, soText.data());
  return false;
}

bool bDecimal(const RWCString& soText, const char* szField, double& dValue, Widget widParent = nullptr) {
  // The same check as bNumber but for real numbers, used for the depth and expected-count fields.
  if (bIsNumericDouble(soText, dValue)) return true;
  popupErrorMessage2(widParent, "%s must be numeric but instead is: \"%s\"", szField, soText.data());
  return false;
}

// Null when there is no application object or it holds no assembly; callers treat both cases
// alike.
Assembly* pOpenAssembly() { return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr; }

}  // namespace

// ---- include contigs ----

includeContigsFields includeContigsFieldsFromParameters() {
  // Integers are shown plainly and the depth with one decimal, so a depth of 30 is shown as
  // "30.0".
  includeContigsFields fields;
  const sorvelParameters* p = pCP();
  fields.soReadsOrLess = soNumber(p->nPelorunExcludeContigIfOnlyThisManyReadsOrLess_);
  fields.soBasesOrLess = soNumber(p->nPelorunExcludeContigIfThisManyBasesOrLess_);
  fields.soDepth = soDecimal(p->dPelorunExcludeContigIfDepthOfCoverageGreaterThanThis_, true);
  fields.soOnlyTheseContigs = p->soAssemblyViewJustShowTheseContigs_;
  return fields;
}

bool bIncludeContigsApply(const includeContigsFields& fields) {
  sorvelParameters* p = pCP();
  int n = 0;
  // Each number is stored as soon as it passes, so a bad depth still leaves the two new counts in
  // place.
  if (!bNumber(fields.soReadsOrLess, "PelorunExcludeContigIfOnlyThisManyReadsOrLess", n)) return false;
  p->nPelorunExcludeContigIfOnlyThisManyReadsOrLess_ = n;
  if (!bNumber(fields.soBasesOrLess, "PelorunExcludeContigIfThisManyBasesOrLess", n)) return false;
  p->nPelorunExcludeContigIfThisManyBasesOrLess_ = n;
  double d = 0;
  if (!bDecimal(fields.soDepth, "PelorunExcludeContigIfDepthOfCoverageGreaterThanThis", d)) return false;
  p->dPelorunExcludeContigIfDepthOfCoverageGreaterThanThis_ = d;
  // Only leading and trailing whitespace of the whole list is removed; an empty list skips the
  // name check and means no restriction.
  RWCString soList = fields.soOnlyTheseContigs;
  soList.stripAllWhitespaceExceptInternal();
  Assembly* pAssembly = pOpenAssembly();
  if (!soList.isNull()) {
    RWCTokenizer tokens(soList);
    // Every comma-separated name must resolve through pGetContigByVariousNames; the first one that
    // does not stops Apply before the list is stored.
    for (RWCString soPiece = tokens(','); !soPiece.isNull(); soPiece = tokens(',')) {
      if (!pAssembly || !pAssembly->pGetContigByVariousNames(soPiece)) {
        popupErrorMessage("In \"Just show these contigs\" is a name \"%s\" which cannot be found", soPiece.data());
        return false;
      }
    }
  }
  p->soAssemblyViewJustShowTheseContigs_ = soList;
  // The view is rebuilt rather than redrawn: the current one is deleted and a new one is opened on
  // the same assembly, so the new filter applies from scratch. Without an open assembly nothing is
  // rebuilt and Apply returns false.
  if (!pAssembly) return false;
  if (SorVel::pGlobalSorVel_->pAssemblyView_) delete SorVel::pGlobalSorVel_->pAssemblyView_;
  assemblyView::pOpenNewAssemblyView(pAssembly);
  return true;
}

// ---- read depth ----

readDepthFields readDepthFieldsFromParameters() {
  const sorvelParameters* p = pCP();
  readDepthFields fields;
  fields.bShowReadDepth = p->bAssemblyViewShowReadDepth_;
  fields.soReadDepthQuality = soNumber(p->nAssemblyViewReadDepthQuality_);
  fields.bShowMultipleDiscrepancies = p->bAssemblyViewShowMultipleHighQualityDiscrepancies_;
  fields.soDiscrepancyQuality = soNumber(p->nNavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality_);
  fields.bHorizontalLines = p->bAssemblyViewDepthScaleHorizontalLines_;
  fields.soMaxReadDepth = soNumber(p->nAssemblyViewMaxReadDepth_);
  return fields;
}

bool bReadDepthApply(assemblyView* pView, const readDepthFields& fields) {
  sorvelParameters* p = pCP();
  int n = 0;
  // The toggles are stored before any number is checked, so they take effect even when a later
  // number is rejected.
  p->bAssemblyViewShowReadDepth_ = fields.bShowReadDepth;
  if (!bNumber(fields.soReadDepthQuality, "AssemblyViewReadDepthQuality", n)) return false;
  p->nAssemblyViewReadDepthQuality_ = n;
  p->bAssemblyViewShowMultipleHighQualityDiscrepancies_ = fields.bShowMultipleDiscrepancies;
  if (!bNumber(fields.soDiscrepancyQuality, "NavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality", n))
    return false;
  p->nNavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality_ = n;
  p->bAssemblyViewDepthScaleHorizontalLines_ = fields.bHorizontalLines;
  if (!bNumber(fields.soMaxReadDepth, "AssemblyViewMaxReadDepth", n)) return false;
  // the depth scale needs a top of at least 1
  if (n < 1) {
    popupErrorMessage("AssemblyViewMaxReadDepth must be at least 1 but instead is: \"%s\"",
                      fields.soMaxReadDepth.data());
    return false;
  }
  p->nAssemblyViewMaxReadDepth_ = n;
  // pView may be null; the settings are stored either way.
  if (pView) pView->drawEverything(true, true);
  return true;
}

// ---- tag types ----

std::vector<tagTypeRow> aTagTypeRowsFromParameters() {
  std::vector<tagTypeRow> aRows;
  const tagTypes* pTypes = tagTypes::pGlobalTagTypes_;
  // Without a tag-type table the dialog gets no rows.
  if (!pTypes) return aRows;
  const vekPtrOrderedVector<assemblyViewTagTypeAndLine>& aShown = pCP()->apAssemblyViewTagTypeAndLine_;
  for (int t = 0; t < pTypes->dapTagTypes_.length(); ++t) {
    tagTypeRow row;
    row.soTagType = pTypes->dapTagTypes_[t]->soName_;
    row.soLine = "0";
    for (int n = 0; n < aShown.length(); ++n) {
      if (aShown[n]->soTagType_ != row.soTagType) continue;
      row.bShown = true;
      row.soLine = soNumber(aShown[n]->nLine_);
      break;
    }
    aRows.push_back(row);
  }
  return aRows;
}

RWCString soTagTypesInstructions() {
  // T is the number of tag rows; with T = 3 the text asks for a row from 0 to 2.
  const int T = pCP()->nAssemblyViewNumberOfRowsOfTags_;
  RWCString so;
  so += soFormat("Click to select the tags to display in Assembly View.  There are %d rows of tags below each "
                  "scaffold.  You must specify, for each tag type, which row, from 0 to %d, you want it displayed "
                  "on.  When done, click \"OK\"",
                  T, T - 1);
  breakIntoShorterLines(so, 50);
  return so;
}

bool bTagTypesOK(assemblyView* pView, const std::vector<tagTypeRow>& aRows) {
  const int T = pCP()->nAssemblyViewNumberOfRowsOfTags_;
  std::vector<int> aLines;
  // Every row is checked, shown or not, before anything changes, so one bad line leaves the old
  // shown list untouched.
  for (const tagTypeRow& row : aRows) {
    int nLine = 0;
    if (!bIsNumericMaybeWithWhitespace(row.soLine, nLine)) {
      popupErrorMessageNoFormat("tag type: " + row.soTagType + " has a line number: " + row.soLine +
                                " which is not numeric.  Please correct it.");
      return false;
    }
    // With T = 3, the line "3" and the line "-1" are both rejected.
    if (nLine < 0 || nLine >= T) {
      popupErrorMessageNoFormat("tag type: " + row.soTagType + " has a line number: " + row.soLine +
                                " which is not between 0 and " + soNumber(T - 1) + " but it should be.");
      return false;
    }
    // aLines holds the parsed line at the same index as its row in aRows.
    aLines.push_back(nLine);
  }
  vekPtrOrderedVector<assemblyViewTagTypeAndLine>& aShown = pCP()->apAssemblyViewTagTypeAndLine_;
  // The old entries are destroyed and rebuilt from the set rows only; resort restores the list's
  // order after the appends.
  aShown.clearAndDestroy();
  for (size_t n = 0; n < aRows.size(); ++n)
    if (aRows[n].bShown) aShown.append(new assemblyViewTagTypeAndLine(aRows[n].soTagType, aLines[n]));
  aShown.resort();
  if (pView) pView->drawEverything(true, true);
  return true;
}

// ---- sequence matches ----

sequenceMatchFields sequenceMatchFieldsFromParameters() {
  const sorvelParameters* p = pCP();
  sequenceMatchFields f;
  // The dialog's toggle is the inverse of the stored setting.
  f.bDoNotShowAny = !p->bAssemblyViewShowSequenceMatches_;
  f.bFilterBySize = p->bAssemblyViewFilterSequenceMatchesBySize_;
  f.soMinSize = soNumber(p->nAssemblyViewSequenceMatchesMinSize_);
  f.soMaxSize = soNumber(p->nAssemblyViewSequenceMatchesMaxSize_);
  f.bBetweenContigs = p->bAssemblyViewOKToShowSequenceMatchesBetweenContigs_;
  f.bWithinContigs = p->bAssemblyViewOKToShowSequenceMatchesWithinContigs_;
  f.bDirect = p->bAssemblyViewOKToShowDirectSequenceMatches_;
  f.bInverted = p->bAssemblyViewOKToShowInvertedSequenceMatches_;
  f.bOnlyRegion = p->bAssemblyViewOnlyShowSequenceMatchesToAParticularRegion_;
  f.soContig = p->soAssemblyViewOnlyShowSequenceMatchesToThisContig_;
  f.soLeft = soNumber(p->nAssemblyViewOnlyShowSequenceMatchesToThisRegionLeft_);
  f.soRight = soNumber(p->nAssemblyViewOnlyShowSequenceMatchesToThisRegionRight_);
  f.bOnlyEnds = p->bAssemblyViewOnlyShowSequenceMatchesToEndsOfContigs_;
  f.soDistance = soNumber(p->nAssemblyViewOnlyShowSequenceMatchesToEndsOfContigsThisFar_);
  f.soMinSimilarity = soNumber(p->nAssemblyViewSequenceMatchesMinimumSimilarity_);
  f.bBanded = p->bCompareContigsUseBandedRatherThanFullSmithWaterman_;
  return f;
}

bool bSequenceMatchesApply(assemblyView* pView, const sequenceMatchFields& f, Widget widDialog) {
  sorvelParameters* p = pCP();
  int n = 0;
  // The stored setting is the inverse of the dialog's toggle.
  p->bAssemblyViewShowSequenceMatches_ = !f.bDoNotShowAny;
  p->bAssemblyViewFilterSequenceMatchesBySize_ = f.bFilterBySize;
  if (!bNumber(f.soMinSize, "SeqMatchesMinSize", n)) return false;
  p->nAssemblyViewSequenceMatchesMinSize_ = n;
  if (!bNumber(f.soMaxSize, "SeqMatchesMaxSize", n)) return false;
  p->nAssemblyViewSequenceMatchesMaxSize_ = n;
  p->bAssemblyViewOKToShowSequenceMatchesBetweenContigs_ = f.bBetweenContigs;
  p->bAssemblyViewOKToShowSequenceMatchesWithinContigs_ = f.bWithinContigs;
  p->bAssemblyViewOKToShowDirectSequenceMatches_ = f.bDirect;
  p->bAssemblyViewOKToShowInvertedSequenceMatches_ = f.bInverted;
  p->bAssemblyViewOnlyShowSequenceMatchesToAParticularRegion_ = f.bOnlyRegion;
  // The contig and bounds are checked and stored only while the region toggle is on; otherwise the
  // old ones are kept.
  if (f.bOnlyRegion) {
    Assembly* pAssembly = pOpenAssembly();
    if (pAssembly && pAssembly->pGetContigByName(f.soContig)) {
      p->soAssemblyViewOnlyShowSequenceMatchesToThisContig_ = f.soContig;
    } else {
      // This is a second try at the name: "contig12" becomes "Contig12" by replacing its first six
      // letters, and "12" becomes "Contig12". The error message quotes what the user typed.
      const RWCString soSecond = f.soContig.bStartsWithCaseInsensitive("contig")
                                     ? "Contig" + f.soContig.soGetRestOfString(6)
                                     : "Contig" + f.soContig;
      if (!pAssembly || !pAssembly->pGetContigByName(soSecond)) {
        popupErrorMessage2(widDialog, "Contig %s does not exist", f.soContig.data());
        return false;
      }
      p->soAssemblyViewOnlyShowSequenceMatchesToThisContig_ = soSecond;
    }
    int nLeft = 0, nRight = 0;
    if (!bNumber(f.soLeft, "OnlyShowSequenceMatchesToAParticularRegionLeft", nLeft)) return false;
    if (!bNumber(f.soRight, "OnlyShowSequenceMatchesToAParticularRegionRight", nRight)) return false;
    // Bounds given in either order are accepted; 500 and 100 are stored as 100 and 500.
    if (nLeft > nRight) std::swap(nLeft, nRight);
    p->nAssemblyViewOnlyShowSequenceMatchesToThisRegionLeft_ = nLeft;
    p->nAssemblyViewOnlyShowSequenceMatchesToThisRegionRight_ = nRight;
  }
  p->bAssemblyViewOnlyShowSequenceMatchesToEndsOfContigs_ = f.bOnlyEnds;
  // The distance is parsed only while the ends toggle is on.
  if (f.bOnlyEnds) {
    if (!bNumber(f.soDistance, "OnlyShowSequenceMatchesToEndsOfContigsDistance", n)) return false;
    p->nAssemblyViewOnlyShowSequenceMatchesToEndsOfContigsThisFar_ = n;
  }
  if (!bNumber(f.soMinSimilarity, "SeqMatchesMinSimilarity", n)) return false;
  p->nAssemblyViewSequenceMatchesMinimumSimilarity_ = n;
  p->bCompareContigsUseBandedRatherThanFullSmithWaterman_ = f.bBanded;
  if (pView) pView->drawEverything(true, true);
  return true;
}

bool bRunSequenceMatchScript(assemblyView* pView, const RWCString& soMinmatch, const RWCString& soMinscore,
                             const RWCString& soOtherOptions, Widget widDialog) {
  Assembly* pAssembly = pView->pAssembly_;
  // The script reads the ace file from disk, so unsaved changes would be missing from its matches;
  // the run is refused while the assembly is changed.
  if (pAssembly->bChanged_) {
    popupErrorMessage2(widDialog,
                       "You have changed the assembly since the last time the ace file was saved.  Please save the "
                       "assembly before trying to run trindle to show repeats.");
    return false;
  }
  int n = 0;
  // Both numbers are only checked here; the parsed value is dropped, and the script receives the
  // text with its surrounding blanks removed.
  if (!bNumber(soMinmatch, "Minmatch", n)) return false;
  if (!bNumber(soMinscore, "Minscore", n)) return false;
  // the words go to the script as they are, without a shell
  std::vector<std::string> aArgv =
      aWordsOfProgramSetting(pCP()->filAssemblyViewFindSequenceMatchesForSorvelScript_.data());
  const RWCString soAce = pAssembly->filGetAceFileFullPathname();
  aArgv.push_back(soAce.data());
  // soCommand is a readable form of the same command, used only for the printed line and the error
  // text; the program itself runs from aArgv.
  RWCString soCommand = pCP()->filAssemblyViewFindSequenceMatchesForSorvelScript_ + " " + soAce + " -minmatch " +
                        soMinmatch + " -minscore " + soMinscore + " " + soOtherOptions;
  // Appends "-minmatch value -minscore value", in that order, after the ace path; each value has
  // its surrounding blanks removed, so " 30 " is passed as "30".
  for (const RWCString* pText : {&soMinmatch, &soMinscore}) {
    aArgv.push_back(pText == &soMinmatch ? "-minmatch" : "-minscore");
    RWCString soValue = *pText;
    soValue.stripAllWhitespaceExceptInternal();
    aArgv.push_back(soValue.data());
  }
  // Extra options are split into words by the same rule as the script setting and appended last.
  for (const std::string& so : aWordsOfProgramSetting(soOtherOptions.data())) aArgv.push_back(so);
  printf("about to execute %s\n", soCommand.data());
  fflush(stdout);
  const int nStatus = nRunProgramAndWait(aArgv);
  if (nStatus != 0) {
    RWCString soReason;
    soReason += soFormat("exit status %d", nStatus);
    // Status 127 is reported as the program not running at all, replacing the exit-status wording.
    if (nStatus == 127) soReason = "the program could not be run";
    popupErrorMessage2(widDialog, "Something wrong running command %s %s", soCommand.data(), soReason.data());
    return false;
  }
  // what the new file holds, or lacks, is told even if an earlier one was
  assemblyView::forgetToldSeqMatchFileProblems();
  // Clearing the flag makes the next draw read the new match file.
  pView->bSeqMatchesRead_ = false;
  pView->drawEverything(true, true);
  return true;
}

// ---- pairs ----

pairFields pairFieldsFromView(assemblyView* pView) {
  const sorvelParameters* p = pCP();
  pairFields f;
  // The inconsistent-pair choice and the toggles come from the view, not from the parameters, so
  // each view keeps its own.
  f.nWhichInconsistent = pView->nWhichInconsistentFwdRevPairs_;
  f.soClose = soNumber(p->nAssemblyViewFilterInconsistentFwdRevPairsIfThisClose_);
  f.soHowMany = soNumber(p->nAssemblyViewHowManyPairsToConfirmAnInconsistentFwdRevPair_);
  // Shown with "%f", which gives six decimals; bPairsApply compares against this same text.
  f.soExpected = soDecimal(p->dAssemblyViewExpectedRandomConfirmedInconsistentFwdRevPairs_, false);
  f.bDoNotShowSpecifiedTemplates = pView->bDoNotShowSpecifiedTemplates_;
  f.bShowDepth = pView->bShowConsistentFwdRevPairDepth_;
  f.bShowEachConsistent = pView->bShowConsistentFwdRevPairs_;
  f.bShowGapSpanning = pView->bShowGapSpanningFwdRevPairs_;
  f.bShowBetweenScaffolds = pView->bShowConsistentFwdRevPairsBetweenDifferentScaffolds_;
  f.bShowLegs = pView->bShowLegsOnSquares_;
  return f;
}

bool bPairsApply(assemblyView* pView, pairFields& f) {
  sorvelParameters* p = pCP();
  pView->bShowConsistentFwdRevPairDepth_ = f.bShowDepth;
  pView->bShowConsistentFwdRevPairs_ = f.bShowEachConsistent;
  pView->bShowGapSpanningFwdRevPairs_ = f.bShowGapSpanning;
  pView->nWhichInconsistentFwdRevPairs_ = f.nWhichInconsistent;
  int nClose = 0, nHowMany = 0;
  double dExpected = 0;
  // All three numbers are parsed before anything is compared, so one bad number changes no
  // threshold.
  if (!bNumber(f.soClose, "AssemblyViewFilterInconsistentFwdRevPairsIfThisClose", nClose)) return false;
  if (!bNumber(f.soHowMany, "AssemblyViewHowManyPairsToConfirmAnInconsistentFwdRevPair", nHowMany)) return false;
  if (!bDecimal(f.soExpected, "AssemblyViewExpectedRandomConfirmedInconsistentFwdRevPairs", dExpected)) return false;
  bool bRecount = false, bPredict = false;
  double dSetting = 0;
  // The stored value is rounded through the same "%f" text the dialog showed, so an untouched
  // field counts as unchanged. A setting of 0.1234567 shows as "0.123457", and reading that text
  // back gives dSetting.
  bIsNumericDouble(soDecimal(p->dAssemblyViewExpectedRandomConfirmedInconsistentFwdRevPairs_, false), dSetting);
  if (dExpected != dSetting) {
    p->dAssemblyViewExpectedRandomConfirmedInconsistentFwdRevPairs_ = dExpected;
    bRecount = true;
  }
  // A new closeness, like a new expected count, forces a recount; the how-many field is then
  // ignored.
  if (nClose != p->nAssemblyViewFilterInconsistentFwdRevPairsIfThisClose_) {
    p->nAssemblyViewFilterInconsistentFwdRevPairsIfThisClose_ = nClose;
    bRecount = true;
  }
  // A changed how-many predicts a new expected count only when nothing forced a recount.
  if (!bRecount && nHowMany != p->nAssemblyViewHowManyPairsToConfirmAnInconsistentFwdRevPair_) {
    p->nAssemblyViewHowManyPairsToConfirmAnInconsistentFwdRevPair_ = nHowMany;
    bPredict = true;
  }
  Assembly* pAssembly = pView->pAssembly_;
  if (bRecount) {
    // On a recount the assembly computes how many pairs confirm, and the field is rewritten so the
    // dialog shows the computed number.
    p->nAssemblyViewHowManyPairsToConfirmAnInconsistentFwdRevPair_ =
        pAssembly->nGetHowManyPairsToConfirmAnInconsistentFwdRevPair();
    f.soHowMany = soNumber(p->nAssemblyViewHowManyPairsToConfirmAnInconsistentFwdRevPair_);
  } else if (bPredict) {
    // On a prediction the expected count is derived from the user's how-many, and the expected
    // field is rewritten.
    p->dAssemblyViewExpectedRandomConfirmedInconsistentFwdRevPairs_ =
        pAssembly->fGetPredictedMeanNumberOfConfirmingClusters2(nHowMany);
    f.soExpected = soDecimal(p->dAssemblyViewExpectedRandomConfirmedInconsistentFwdRevPairs_, false);
  }
  if (bRecount || bPredict) {
    // Both paths set the value directly, so the automatic-calculation flag is cleared before the
    // pairs are filtered again.
    p->bAssemblyViewCalculateHowManyPairsToConfirmAnInconsistentFwdRevPair_ = false;
    pAssembly->filterInconsistentFwdRevPairs();
  }
  pView->bShowConsistentFwdRevPairsBetweenDifferentScaffolds_ = f.bShowBetweenScaffolds;
  pView->bShowLegsOnSquares_ = f.bShowLegs;
  // Depths are recomputed only when the template toggle actually changed.
  if (f.bDoNotShowSpecifiedTemplates != pView->bDoNotShowSpecifiedTemplates_) {
    pView->bDoNotShowSpecifiedTemplates_ = f.bDoNotShowSpecifiedTemplates;
    pAssembly->figureOutConsistentForwardReversePairDepthOfAllContigs(f.bDoNotShowSpecifiedTemplates);
  }
  // Unlike the other Apply functions, this one dereferences pView with no null check.
  pView->drawEverything(true, true);
  return true;
}
