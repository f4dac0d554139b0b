// Editing a read from its trace pane: overstriking the base at the cursor,
// a column of pads, the hot keys, the programs of user-defined keys, and
// what to do with a highlighted stretch. Each builds one edit action and
// hands it to the application object, which runs, journals and stacks it
// and refreshes the windows; the pane then knows that the last edit was
// made in it, for its Undo button.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigWin.h"
#include "contigWinSettings.h"
#include "editConsensus.h"
#include "editReadBases.h"
#include "editReadQualities.h"
#include "editTags.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "runProgramAndWait.h"
#include "selection.h"
#include "sorvel.h"
#include "tag.h"
#include "tagTypes.h"
#include "tedWinDisplay.h"
#include "teditor.h"
#include "teditorDisplay.h"
#include "tedwin.h"
#include "vek_exception.h"

// A function-local static, so every pane and the installer of the hooks share one set of
// questions; a hook set here applies to each question asked after it.
traceWindowQuestions& getTraceWindowQuestions() {
  static traceWindowQuestions questions;
  return questions;
}

namespace {

// The source name given to every failed assertion of this file and to the error about an unknown
// tag type for a user-defined key.
const char szSource[] = "tedwin2.cpp";

// The do-while(0) makes the macro one statement, so it can follow an if without braces; __LINE__
// reports the line of the failed check, not of the macro.
#define EDIT_PANE_ASSERT(cond, text) \
  do { \
    if (!(cond)) throwFailedAssertion(szSource, __LINE__, text); \
  } while (0)

// The application keeps one selection for all panes; a pane compares its read with the selection's
// read before acting on it.
selection* pTheSelection() { return SorVel::pGlobalSorVel_->pSelection_; }

bool bAskYesNo(const RWCString& soQuestion) {
  const traceWindowQuestions& q = getTraceWindowQuestions();
  return q.pfnAskYesNo ? q.pfnAskYesNo(soQuestion) : true;
}

// Runs the edit through the application object; one that fails is not
// stacked and is deleted here.
void doTraceEdit(EditAction* pEditAction) {
  try {
    SorVel::pGlobalSorVel_->doEditAction(pEditAction, true);
  } catch (...) {
    delete pEditAction;
    // The exception is rethrown after the delete, so the caller still sees the failure and nothing
    // is leaked.
    throw;
  }
}

// A one-base read tag at the column, in the read's phd file, dated now.
tag* pMakeTagAtCursor(LocatedFragment* pRead, const RWCString& soType, int nConsPos) {
  return new tag(pRead, nullptr, soType, nConsPos, nConsPos, true, "", "sorvel", "", false);
}

}  // namespace

bool TedWin::bCursorOnThisReadShown(int& nConsPos) const {
  // Without base pixel positions the pane has drawn no columns, so the saved range cannot be
  // trusted; in every false case nConsPos may be left as it was.
  if (!bCursorOnThisRead() || bScrolledOffScreen() || !pGuiTedWin_->bAnyBasePixelPositions()) return false;
  nConsPos = pContigWinGet()->editCursor_.nConsPos_;
  int s = 0, e = 0;
  // The range is inclusive: with s = 100 and e = 160, a cursor at 160 counts as shown and one at
  // 161 does not.
  pGuiTedWin_->getSavedRangeOfConsensusPositions(s, e);
  return s <= nConsPos && nConsPos <= e;
}

// ---- the highlight and its menu ----

void TedWin::highlightFinished() {
  selection* pSelection = pTheSelection();
  EDIT_PANE_ASSERT(pSelection->bSelectionActive_, "bSelectionActive");
  EDIT_PANE_ASSERT(pSelection->pLocatedFragment_ == pLocFragGet(), "pLocatedFragment == pLocFragGet()");
  // Low and high positions make the drag direction irrelevant: a drag from 50 back to 40 gives
  // nFirst 40 and nLast 50.
  const int nFirst = pSelection->nGetLowPos();
  const int nLast = pSelection->nGetHighPos();
  LocatedFragment* pRead = pLocatedFragment_;
  // Whatever is chosen, the highlight ends.
  struct endHighlight {
    TedWin* pTedWin;
    ~endHighlight() {
      pTheSelection()->bSelectionActive_ = false;
      try {
        if (TedWin::bIsAlive(pTedWin)) pTedWin->drawFragmentBases();
      } catch (...) {
      }
    }
  } end{this};

  RWCString soComment;
  etypeWhatToDoWithSelection eAnswer = eDoNothing;
  askUserWhatToDoWithSelection(eAnswer, soComment);
  // the menu waited in a nested event loop: the pane may be gone
  if (!bIsAlive(this)) return;
  EditAction* pAction = nullptr;
  switch (eAnswer) {
    case eDoNothing:
      break;
    case eMakeHighQuality:
      pAction = new editMakeHighQuality(pRead, nFirst, nLast);
      break;
    case eMakeHighQualityAndChangeConsensus:
      pAction = new editMakeHighQualityAndChangeConsensus(pRead, nFirst, nLast);
      break;
    case eMakeLowQuality:
      pAction = new editMakeLowQuality(pRead, nFirst, nLast);
      break;
    case eMakeLowQualityToRight:
      // The one-sided choices take only the highlight's boundary: to the right starts at nFirst,
      // and to the left ends at nLast.
      pAction = new editMakeLowQualityToRight(pRead, nFirst);
      break;
    case eMakeLowQualityToLeft:
      pAction = new editMakeLowQualityToLeft(pRead, nLast);
      break;
    case eChangeToNs:
      pAction = new editChangeToNs(pRead, nFirst, nLast);
      break;
    case eChangeToNsToLeft:
      pAction = new editChangeToNsToLeft(pRead, nLast);
      break;
    case eChangeToNsToRight:
      pAction = new editChangeToNsToRight(pRead, nFirst);
      break;
    case eChangeToXsToLeft:
      // Xs to the left run from the read's align start up to nLast. Xs to the right run from
      // nFirst up to the align end.
      pAction = new editChangeToXs(pRead, pRead->nGetAlignStart(), nLast, 'l');
      break;
    case eChangeToXsToRight:
      pAction = new editChangeToXs(pRead, nFirst, pRead->nGetAlignEnd(), 'r');
      break;
    case eAddTag: {
      const traceWindowQuestions& q = getTraceWindowQuestions();
      // Without a chooser the user is told, and the highlight ends with no edit.
      if (!q.pfnChooseReadTagType) {
        popupFeatureNotAvailable("The tag-type chooser");
        break;
      }
      RWCString soType;
      // The chooser also fills soComment. A cancel, or a pane removed while the chooser waited,
      // ends here without an edit.
      if (!q.pfnChooseReadTagType(soType, soComment) || !bIsAlive(this)) return;
      bool bError = false;
      tag* pTag = tagTypes::pGlobalTagTypes_->pCreateReadTag(soType, soComment, nFirst, nLast, pRead, true, bError);
      if (!bIsAlive(this)) {  // the fields of a user-defined type were asked for
        delete pTag;
        return;
      }
      // A tag the tag types could not make is discarded, and no edit follows.
      if (bError) {
        delete pTag;
        break;
      }
      // Only advice is given here. The tag covering the highlighted stretch is still added.
      if (pSelection->bDraggedOffTracePane_)
        popupInfoMessage(pTeditor_->pGuiTeditor_->widGetShell(),
                         "Were you trying to create a tag that extends beyond the portion of the read visible on the "
                         "screen?  If so, this is how you do that:  point to the tag you just created in the Traces "
                         "Window, and click the right mouse button.  This will popup a box describing the tag you "
                         "just created.  It will specify the Start Unpadded Consensus Position and the End Unpadded "
                         "Consensus Position.  You can change those values simply by clicking on them and typing "
                         "over them.  Then click the 'Save Changes' button.");
      pAction = new editAddReadTag(pTag);
      break;
    }
    default:
      break;
  }
  // Reached with no action for "do nothing", unknown answers, a missing chooser or a failed tag.
  // The guard object still ends the highlight.
  if (!pAction) return;
  // Marked before the edit runs, so the pane's Undo button can treat this pane as the one where
  // the last edit was made.
  bEditMadeHere_ = true;
  doTraceEdit(pAction);
}

// Only the hook answers. The comment is left untouched, and without a hook the answer is "do
// nothing".
void TedWin::askUserWhatToDoWithSelection(etypeWhatToDoWithSelection& eAnswer, RWCString&) {
  const traceWindowQuestions& q = getTraceWindowQuestions();
  eAnswer = q.pfnAskWhatToDoWithSelection ? q.pfnAskWhatToDoWithSelection() : eDoNothing;
}

// ---- keys ----

void TedWin::userPressedHotKey(etypeWhatToDoWithSelection eWhat) {
  const EditCursor& cursor = pContigWinGet()->editCursor_;
  if (!cursor.bIsSet()) {
    popupErrorMessage("You must first set the cursor on the read you want to edit.");
    return;
  }
  // A cursor with a contig set lies on the consensus row, not on a read.
  if (cursor.pContig_) {
    popupErrorMessage("The cursor must be on the read for you to edit the read.");
    return;
  }
  if (cursor.pLocFrag_ != pLocatedFragment_) {
    popupErrorMessage("The cursor must be set on the read you want to edit.");
    return;
  }
  // The cursor is on this read, but the pane is not showing it.
  if (bScrolledOffScreen()) {
    popupErrorMessage("Please put the cursor where you want to edit.");
    return;
  }
  // Hot keys act at the cursor column, whereas the highlight menu uses the highlight's bounds.
  const int p = cursor.nConsPos_;
  LocatedFragment* pRead = pLocatedFragment_;
  EditAction* pAction = nullptr;
  switch (eWhat) {
    case eChangeToNsToRight:
      pAction = new editChangeToNsToRight(pRead, p);
      break;
    case eChangeToNsToLeft:
      pAction = new editChangeToNsToLeft(pRead, p);
      break;
    case eMakeLowQualityToLeft:
      pAction = new editMakeLowQualityToLeft(pRead, p);
      break;
    case eMakeLowQualityToRight:
      pAction = new editMakeLowQualityToRight(pRead, p);
      break;
    case eAddPolymorphismTag:
      pAction = new editAddReadTag(pMakeTagAtCursor(pRead, "polymorphism", p));
      break;
    // Any other answer does nothing and leaves bEditMadeHere_ as it was.
    default:
      return;
  }
  bEditMadeHere_ = true;
  doTraceEdit(pAction);
}

void TedWin::userOverstruckNtide(char c) {
  ContigWin* pContigWin = pContigWinGet();
  const EditCursor& cursor = pContigWin->editCursor_;
  cursor.validate();
  const char* szSetTheCursor = "use mouse button 1 to set cursor in trace window before trying to overstrike a base";
  if (cursor.pLocFrag_ != pLocatedFragment_) {
    popupErrorMessage("%s", szSetTheCursor);
    return;
  }
  sorvelParameters* pCP = pContigWinParameters();
  // The base is matched lowercased: typing 'A' gives 'a', so no ambiguity question is asked.
  // Typing 'r' or 'R' asks it while the warning is on.
  const char cLower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!std::strchr("acgtxn*", cLower) && pCP->bWarnOnAmbiguityCodeInTraces_) {
    const RWCString soQuestion = RWCString("You typed ambiguity code ") + RWCString(c) +
                                 "  Are you sure?  (Note:  if you answer \"yes\" you will not receive this message "
                                 "again this sorvel session.)";
    const bool bYes = bAskYesNo(soQuestion);
    if (!bIsAlive(this)) return;
    if (!bYes) return;
    // A yes turns the ambiguity warning off for the rest of the session.
    pCP->bWarnOnAmbiguityCodeInTraces_ = false;
  }
  int p = 0;
  // Checked after the question, because the cursor may have moved while the question waited.
  if (!bCursorOnThisReadShown(p)) {
    popupErrorMessage("%s", szSetTheCursor);
    return;
  }
  // The letter's case chooses the quality. Uppercase means high quality, and the stored base is
  // always lowercase.
  bool bHigh = std::isupper(static_cast<unsigned char>(c)) != 0;
  if (bHigh && pCP->bWarnOnUppercaseOverstrikeInTraces_) {
    // A no does not cancel the overstrike; the base is written with low quality instead.
    if (!bAskYesNo("You have overstruck a base with an uppercase letter.  \nThis means the new base will be made high "
                   "quality for purposes of reassembly.  \nNormally we suggest that you make it low quality.  \nAre "
                   "you sure you want to make it high quality?"))
      bHigh = false;
    else if (bIsAlive(this))
      pCP->bWarnOnUppercaseOverstrikeInTraces_ = bAskYesNo("Do you want this warning next time?");
    if (!bIsAlive(this)) return;
    // the cursor may have moved meanwhile
    if (!bCursorOnThisReadShown(p)) {
      popupErrorMessage("%s", szSetTheCursor);
      return;
    }
  }
  EDIT_PANE_ASSERT(!pContigWin->editCursor_.pContig_, "!pContigWinGet()->pGetEditCursor()->bCursorOnCons()");
  const Ntide ntNew(cLower, bHigh ? ucQualityHighEdited : ucQualityLowEdited);
  LocatedFragment* pRead = pLocatedFragment_;
  bEditMadeHere_ = true;
  doTraceEdit(new EditOverstrike(pRead, p, ntNew));
  // After the edit the cursor steps to the read's next position, so typing "acg" fills three
  // columns in turn.
  pContigWin->moveCursorToNextReadPos(pRead);
}

void TedWin::insertColumnOfPads() {
  const EditCursor& cursor = pContigWinGet()->editCursor_;
  cursor.validate();
  bEditMadeHere_ = true;
  // The column of pads goes into the read's contig at the cursor column. Unlike the other keys,
  // this one does not require the cursor to be on this read.
  doTraceEdit(new EditInsertColOfPads(pLocatedFragment_->pContig_, cursor.nConsPos_));
}

std::vector<std::string> TedWin::aUserDefinedKeyCommand(const RWCString& soProgram, const RWCString& soArgument,
                                                        int nConsPos) const {
  const LocatedFragment* pRead = pLocatedFragment_;
  Contig* pContig = pRead->pContig_;
  const Ntide nt = pRead->ntGetFragFromConsPos(nConsPos);
  const Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // The word order is program, argument, read name, oriented unpadded read position, contig name,
  // unpadded contig position, padded column, base, quality and ace file path. The path is an empty
  // word when there is no assembly. The quality is written as a number, so 20 becomes "20".
  return {soProgram.data(),
          soArgument.data(),
          pRead->soGetName().data(),
          std::to_string(pRead->nOrientedUnpaddedFragPosFromConsPos(nConsPos)),
          pContig->soGetName().data(),
          std::to_string(pContig->nUnpaddedIndex(nConsPos)),
          std::to_string(nConsPos),
          std::string(1, nt.cBase_),
          std::to_string(nt.ucQuality_),
          pAssembly ? pAssembly->filGetAceFileFullPathname().data() : "",
          "tr.window"};
}

void TedWin::userPressedUserDefinedKey(const RWCString& soProgram, const RWCString& soArgument,
                                       const RWCString& soTagType) {
  const EditCursor& cursor = pContigWinGet()->editCursor_;
  cursor.validate();
  if (cursor.pLocFrag_ != pLocatedFragment_) {
    popupErrorMessage("use mouse button 1 to set cursor in trace window before striking this key");
    return;
  }
  int p = 0;
  if (!bCursorOnThisReadShown(p)) {
    popupErrorMessage("use mouse button 1 to set cursor in trace window before trying to overstrike a base");
    return;
  }
  // The tag type "none" means the key runs its program and adds no tag.
  const bool bTag = soTagType != "none";
  // An unknown tag type stops here, before the program is started.
  if (bTag && !tagTypes::pGlobalTagTypes_->bIsAValidTagType(soTagType))
    throw InputDataError(RWCString(szSource) + ": unrecognized tag type for user defined key: \"" + soTagType +
                         "\"\nSee Info/Show Current Sorvel Resources:\nsorvel.tagsToApplyWithUserDefinedKeys");
  // The words go to the program as they are: no name reaches a shell.
  const std::vector<std::string> aCommand = aUserDefinedKeyCommand(soProgram, soArgument, p);
  std::string soCommandLine;
  // The command line is used only in the error message, with words joined by single spaces: "prog
  // arg read1 …".
  for (const std::string& so : aCommand) soCommandLine += (soCommandLine.empty() ? "" : " ") + so;
  // (what the program started for the user, a viewer, may go on after it)
  const programEnd end = runProgramAndWaitForItsEnd(aCommand, false);
  if (!end.bSucceeded()) {
    // errno is set to the value recorded for the program's end before the exception is built.
    errno = end.nErrno;
    throw SysRequestFailed(RWCString("unable to run command ") + soCommandLine.c_str() +
                               " because of return status " + end.soDescription().c_str(),
                           true);
  }
  // The tag is added only after the program ended successfully, at the column found before it ran.
  // bEditMadeHere_ is not set for it.
  if (bTag) doTraceEdit(new editAddReadTag(pMakeTagAtCursor(pLocatedFragment_, soTagType, p)));
}
