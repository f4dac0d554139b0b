/*
 * Builds the non-modal dialog that sets up a restriction digest and hands the result to a new
 * digest window. cbShowRestrictionSites makes the dialog object with new, and getUsersAnswers
 * builds its Motif widgets, pre-filled from the sorvelParameters of the last digest. Cancel and
 * the window manager's close both reach cbUserPushedCancel, which deletes the object; the
 * destructor then pops down and destroys the widgets. On OK, userPushedOK makes a fresh
 * guiDisplayDigest and lets digestSetUp check the answers. If they pass, it reads the vector file,
 * builds the digest list, reads the gel sizes file into the window's digest and opens the window,
 * then the dialog deletes itself. pGuiDisplayDigest_ is the state these steps share, and the
 * destructor deletes it only while its window was never created.
 */
#include "guiFindRestrictionEnzymeSites.h"

#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <cstdio>

#include "assembly.h"
#include "digestInputFiles.h"
#include "guiApp.h"
#include "guiDisplayDigest.h"
#include "guiQuestions.h"
#include "guiUtilities.h"
#include "modelParameters.h"
#include "rwctokenizer.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"

namespace {

// Every callback registered in this file gets `this` as its client data, so this cast holds only
// for those callbacks.
guiFindRestrictionEnzymeSites* pDialog(XtPointer p) { return static_cast<guiFindRestrictionEnzymeSites*>(p); }

// userPushedOK can end in `delete this`, so nothing may touch p after it returns.
void cbUserPushedOK(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedOK(); });
}
// no failure handler: deleting the dialog cannot fail
void cbUserPushedCancel(Widget, XtPointer p, XtPointer) { delete pDialog(p); }
// A radio box calls this for both toggles that change: the one being unset and the one being set.
// Each call passes its own widget and set flag.
void cbWhatToDigest(Widget w, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper([w, p, pCallData] { pDialog(p)->radioButtonChanged(w, pCallData); });
}
// XmTextFieldGetString returns an allocated copy. Copying it into an RWCString first lets the
// buffer be freed before returning.
RWCString soFieldText(Widget w) {
  char* sz = XmTextFieldGetString(w);
  RWCString so(sz);
  XtFree(sz);
  return so;
}

// The label text doubles as the widget name, and callers attach the label to the form afterwards.
// XmStringCreateLtoR breaks at "\n", so "Commonly Used\nRestriction\nEnzymes" shows on three
// lines.
Widget widLabel(const char* szText, Widget widParent) {
  XmString xms = XmStringCreateLtoR(const_cast<char*>(szText), const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
  Widget w = XtVaCreateManagedWidget(szText, xmLabelWidgetClass, widParent, XmNlabelString, xms, XmNalignment,
                                     XmALIGNMENT_BEGINNING, nullptr);
  // The label keeps its own copy of the string resource, so this one can be freed here.
  XmStringFree(xms);
  return w;
}

// Makes a multiple-selection list showing 20 rows with scroll bars always shown, filled with
// aItems in order. XmCreateScrolledList returns the list inside a scrolled-window parent, which is
// why callers attach XtParent of the result to the form rather than the list.
Widget widScrolledList(const char* szName, Widget widForm, const std::vector<RWCString>& aItems) {
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmMULTIPLE_SELECT); ++n;
  XtSetArg(args[n], XmNvisibleItemCount, 20); ++n;
  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); ++n;
  Widget w = XmCreateScrolledList(widForm, const_cast<char*>(szName), args, n);
  std::vector<XmString> aXms;
  for (const RWCString& so : aItems) aXms.push_back(XmStringCreateLocalized(const_cast<char*>(so.data())));
  // Position 0 appends the items at the end. An empty aItems leaves the list empty and skips the
  // call.
  if (!aXms.empty()) XmListAddItems(w, aXms.data(), (int)aXms.size(), 0);
  // The list copies the items, so the compound strings are freed right after adding them.
  for (XmString x : aXms) XmStringFree(x);
  XtManageChild(w);
  return w;
}

}  // namespace

// The dialog must outlive this callback because it deletes itself later. If building it throws,
// the half-built object is deleted here and the exception passes on to the wrapper.
void cbShowRestrictionSites(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] {
    guiFindRestrictionEnzymeSites* p = new guiFindRestrictionEnzymeSites;
    try {
      p->getUsersAnswers();
    } catch (...) {
      delete p;
      throw;
    }
  });
}

guiFindRestrictionEnzymeSites::~guiFindRestrictionEnzymeSites() {
  // a window object of a failed OK that never opened goes with the dialog
  if (pGuiDisplayDigest_ && !pGuiDisplayDigest_->bWindowCreated_) delete pGuiDisplayDigest_;
  // widTopLevel_ is still null if getUsersAnswers failed before the shell was made, and then there
  // is nothing to destroy.
  if (widTopLevel_) {
    XtPopdown(widTopLevel_);
    XtDestroyWidget(widTopLevel_);
  }
}

// makeListOfRestrictionEnzymes must run before the lists are filled, since both lists read from
// the parameters' enzyme vectors.
void guiFindRestrictionEnzymeSites::getUsersAnswers() {
  sorvelParameters* pCP = pModelParameters();
  pCP->makeListOfRestrictionEnzymes();
  XtPointer pThis = static_cast<XtPointer>(this);

  // XmDO_NOTHING stops the window manager's close from destroying the shell underneath the object.
  // handleWindowManagerDelete2 sends that close to cbUserPushedCancel instead, so the object is
  // deleted too.
  widTopLevel_ = XtVaCreatePopupShell("guiFindRestrictionSites", topLevelShellWidgetClass,
                                      GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle, "Select Enzyme and Contigs",
                                      XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widTopLevel_, cbUserPushedCancel, pThis);
  Widget widMain = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widTopLevel_, nullptr);
  makeDigestHelpMenu(widMain);

  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, XmNshadowThickness, 0,
                                           XmNborderWidth, 0, nullptr);

  // the two lists of enzymes
  Widget widCommonLabel = widLabel("Commonly Used\nRestriction\nEnzymes", widForm);
  XtVaSetValues(widCommonLabel, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 5, XmNleftAttachment, XmATTACH_FORM,
                XmNleftOffset, 5, nullptr);
  std::vector<RWCString> aCommon;
  for (int n = 0; n < pCP->aCommonRestrictionEnzymes_.length(); ++n) aCommon.push_back(pCP->aCommonRestrictionEnzymes_[n]);
  widCommonEnzymesList_ = widScrolledList("commonList", widForm, aCommon);
  XtVaSetValues(XtParent(widCommonEnzymesList_), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widCommonLabel,
                XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, nullptr);
  {
    // Pre-selects each whitespace-separated default name wherever it appears in the common list,
    // at its 1-based position n+1. For example, names matching the first and third common enzymes
    // select positions 1 and 3. Names that match nothing are skipped. False keeps selection
    // callbacks from firing.
    RWCTokenizer tok(pCP->soDefaultSelectedRestrictionEnzymes_);
    // The loop ends at the first null token, so an empty default string selects nothing.
    for (RWCString so; !(so = tok()).isNull();)
      for (size_t n = 0; n < aCommon.size(); ++n)
        if (aCommon[n] == so) XmListSelectPos(widCommonEnzymesList_, (int)n + 1, False);
  }

  Widget widHugeLabel = widLabel("Huge List of\nRestriction\nEnzymes", widForm);
  // the column starts right of the wider of the common list and its label
  Dimension nListWidth = 0, nLabelWidth = 0;
  XtVaGetValues(XtParent(widCommonEnzymesList_), XmNwidth, &nListWidth, nullptr);
  XtVaGetValues(widCommonLabel, XmNwidth, &nLabelWidth, nullptr);
  // For example, a 120-pixel label above a 90-pixel list makes the label the left neighbour of the
  // huge column, so the column clears both.
  Widget widCommonColumn = nLabelWidth > nListWidth ? widCommonLabel : XtParent(widCommonEnzymesList_);
  XtVaSetValues(widHugeLabel, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 5, XmNleftAttachment, XmATTACH_WIDGET,
                XmNleftWidget, widCommonColumn, XmNleftOffset, 10, nullptr);
  std::vector<RWCString> aAll;
  for (int n = 0; n < pCP->apRestrictionEnzymes_.length(); ++n) aAll.push_back(pCP->apRestrictionEnzymes_[n]->soName_);
  widHugeEnzymesList_ = widScrolledList("hugeList", widForm, aAll);
  XtVaSetValues(XtParent(widHugeEnzymesList_), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widHugeLabel,
                XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widCommonColumn, XmNleftOffset, 10, nullptr);

  // what to digest
  const char cLast = pCP->cWhatToDigestLastTime_;
  // The toggle that starts set depends on cLast: 'w' sets Entire Clone, 'p' sets Part of Clone and
  // 't' sets Single Contig. Any other value leaves all three unset.
  Widget widWhatLabel = widLabel("What do you want to digest?", widForm);
  XtVaSetValues(widWhatLabel, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 5, XmNleftAttachment, XmATTACH_WIDGET,
                XmNleftWidget, XtParent(widHugeEnzymesList_), XmNleftOffset, 10, nullptr);
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNorientation, XmVERTICAL); ++n;
  // Only the orientation is set, though args has room for four. The radio box lets one toggle be
  // set at a time.
  Widget widRadio = XmCreateRadioBox(widForm, const_cast<char*>("whatToDigestRadio"), args, n);
  XtVaSetValues(widRadio, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widWhatLabel, XmNleftAttachment,
                XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, widWhatLabel, nullptr);
  widEntireCloneToggle_ = XtVaCreateManagedWidget("Entire Clone", xmToggleButtonWidgetClass, widRadio, XmNset,
                                                  cLast == 'w' ? True : False, nullptr);
  widPartOfCloneToggle_ = XtVaCreateManagedWidget("Just Part of Clone", xmToggleButtonWidgetClass, widRadio, XmNset,
                                                  cLast == 'p' ? True : False, nullptr);
  widSingleContigToggle_ = XtVaCreateManagedWidget("Entire Single Contig", xmToggleButtonWidgetClass, widRadio,
                                                   XmNset, cLast == 't' ? True : False, nullptr);
  for (Widget w : {widEntireCloneToggle_, widPartOfCloneToggle_, widSingleContigToggle_})
    XtAddCallback(w, XmNvalueChangedCallback, cbWhatToDigest, pThis);
  XtManageChild(widRadio);

  // The part-of-clone fields are pre-filled and made sensitive only when last time's choice was
  // 'p'. This matches the toggle that starts set, and radioButtonChanged keeps them in step from
  // then on.
  const bool bPart = cLast == 'p';
  widContigChainLabel_ =
      widLabel("Enter scaffold of contigs in\nsame format as the contig\norder and orientation map (below)", widForm);
  XtVaSetValues(widContigChainLabel_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widRadio, XmNtopOffset, 10,
                XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, widWhatLabel, nullptr);
  widContigChainField_ = XtVaCreateManagedWidget(
      "whatToDigest", xmTextFieldWidgetClass, widForm, XmNvalue, bPart ? pCP->soContigMapLastTime_.data() : "",
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widContigChainLabel_, XmNleftAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, widWhatLabel, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 5,
      nullptr);
  // The last positions appear as decimal text only for 'p'; for example, 1500 shows as "1500".
  // Otherwise both fields start empty.
  const RWCString soLeft = bPart ? RWCString((long)pCP->nLeftmostContigStartPosLastTime_) : RWCString("");
  const RWCString soRight = bPart ? RWCString((long)pCP->nRightmostContigEndPosLastTime_) : RWCString("");
  widLeftStartLabel_ = widLabel("Leftmost Contig\nStart Pos:", widForm);
  XtVaSetValues(widLeftStartLabel_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widContigChainField_,
                XmNtopOffset, 5, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, widWhatLabel, nullptr);
  widLeftStartField_ = XtVaCreateManagedWidget("LeftContigStartPos", xmTextFieldWidgetClass, widForm, XmNcolumns, 6,
                                               XmNvalue, soLeft.data(), XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET,
                                               XmNtopWidget, widLeftStartLabel_, XmNleftAttachment, XmATTACH_WIDGET,
                                               XmNleftWidget, widLeftStartLabel_, XmNleftOffset, 5, nullptr);
  widRightEndLabel_ = widLabel("Rightmost Contig\nEnd Pos:", widForm);
  XtVaSetValues(widRightEndLabel_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLeftStartLabel_, XmNtopOffset,
                5, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, widWhatLabel, nullptr);
  widRightEndField_ = XtVaCreateManagedWidget("RightContigEndPos", xmTextFieldWidgetClass, widForm, XmNcolumns, 6,
                                              XmNvalue, soRight.data(), XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET,
                                              XmNtopWidget, widRightEndLabel_, XmNleftAttachment, XmATTACH_WIDGET,
                                              XmNleftWidget, widRightEndLabel_, XmNleftOffset, 5, nullptr);
  for (Widget w : {widContigChainLabel_, widContigChainField_, widLeftStartLabel_, widLeftStartField_,
                   widRightEndLabel_, widRightEndField_})
    XtSetSensitive(w, bPart ? True : False);

  const bool bSingle = cLast == 't';
  // The single-contig label and field sit in their own nested form under the Rightmost Contig End
  // Pos label.
  Widget widSingleForm = XtVaCreateManagedWidget(
      "single_entire_contig_form", xmFormWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widRightEndLabel_, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, widWhatLabel,
      nullptr);
  widSingleContigLabel_ = widLabel("Single entire contig:", widSingleForm);
  XtVaSetValues(widSingleContigLabel_, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
  widSingleContigField_ = XtVaCreateManagedWidget(
      "single_entire_contig", xmTextFieldWidgetClass, widSingleForm, XmNcolumns, 10, XmNvalue,
      bSingle ? pCP->soSingleContigLastTime_.data() : "", XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
      XmATTACH_WIDGET, XmNleftWidget, widSingleContigLabel_, XmNleftOffset, 5, nullptr);
  XtSetSensitive(widSingleContigLabel_, bSingle ? True : False);
  XtSetSensitive(widSingleContigField_, bSingle ? True : False);

  // the contig map, the two files, OK and Cancel
  Widget widContigsLabel = widLabel("Contig order and orientation:", widForm);
  // This section is attached below the common list's scrolled window, so it starts under the left
  // column and spans the full form width.
  XtVaSetValues(widContigsLabel, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, XtParent(widCommonEnzymesList_),
                XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, nullptr);
  // The field is read-only and starts empty. fillInContigBox fills it after the dialog pops up.
  widContigMapField_ = XtVaCreateManagedWidget(
      "Contigs", xmTextFieldWidgetClass, widForm, XmNeditable, False, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widContigsLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, XmNrightAttachment,
      XmATTACH_FORM, XmNrightOffset, 5, nullptr);
  Widget widSizesLabel = widLabel("Full Pathname of Actual Gel Sizes File:", widForm);
  XtVaSetValues(widSizesLabel, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widContigMapField_, XmNtopOffset, 10,
                XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, nullptr);
  // Both file fields start from the parameters' stored pathnames. OK reads whatever the user
  // leaves in them.
  widGelSizesFileField_ = XtVaCreateManagedWidget(
      "Sizes", xmTextFieldWidgetClass, widForm, XmNvalue, pCP->filRestrictionEnzymesActualFragmentsFile_.data(),
      XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widSizesLabel, XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, 5, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 5, nullptr);
  Widget widVectorLabel = widLabel("Full Pathname of File of Vector Sequence:", widForm);
  XtVaSetValues(widVectorLabel, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widGelSizesFileField_, XmNtopOffset,
                10, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, nullptr);
  widVectorFileField_ = XtVaCreateManagedWidget(
      "Vector", xmTextFieldWidgetClass, widForm, XmNvalue,
      pCP->filDefaultVectorPathnameForRestrictionFragments_.data(), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widVectorLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 5, nullptr);
  // The OK and Cancel buttons sit at 35–45 and 55–65 of the form's fraction base, which defaults
  // to 100, so they stay centred when the dialog is resized.
  widOKButton_ = XtVaCreateManagedWidget(
      "OK", xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widVectorFileField_,
      XmNtopOffset, 15, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment,
      XmATTACH_POSITION, XmNleftPosition, 35, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 45, nullptr);
  widCancelButton_ = XtVaCreateManagedWidget(
      "Cancel", xmPushButtonWidgetClass, widForm, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
      widVectorFileField_, XmNtopOffset, 15, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 55, XmNrightAttachment, XmATTACH_POSITION,
      XmNrightPosition, 65, nullptr);
  XtAddCallback(widOKButton_, XmNactivateCallback, cbUserPushedOK, pThis);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbUserPushedCancel, pThis);

  // Popping up before fillInContigBox puts the dialog on screen while the contig map is built
  // under PleaseWait.
  XtPopup(widTopLevel_, XtGrabNone);
  fillInContigBox();
  // These records and the event let tests find the dialog's controls and know when it is shown.
  recordWidgetPlace("digest dialog widget", "OK", widOKButton_);
  recordWidgetPlace("digest dialog widget", "Cancel", widCancelButton_);
  recordWidgetPlace("digest dialog widget", "commonList", widCommonEnzymesList_);
  recordTestEvent("digest dialog shown");
}

void guiFindRestrictionEnzymeSites::fillInContigBox() {
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  // With no current assembly the contig map field stays empty.
  if (!pAssembly) return;
  PleaseWait wait(widTopLevel_);
  const RWCString soMap = pAssembly->soGetContigMap();
  fprintf(stderr, "contig map: %s\n", soMap.data());
  XmTextFieldSetString(widContigMapField_, const_cast<char*>(soMap.data()));
}

// The unset toggle arrives with set equal to 0, so its fields turn insensitive. For example,
// switching from Part of Clone to Single Contig greys out the chain and position fields and
// enables the single-contig field. Entire Clone has no fields of its own, so its calls change
// nothing.
void guiFindRestrictionEnzymeSites::radioButtonChanged(Widget wid, void* pCallData) {
  const bool bSet = static_cast<XmToggleButtonCallbackStruct*>(pCallData)->set != 0;
  if (wid == widPartOfCloneToggle_) {
    for (Widget w : {widContigChainLabel_, widContigChainField_, widLeftStartLabel_, widLeftStartField_,
                     widRightEndLabel_, widRightEndField_})
      XtSetSensitive(w, bSet ? True : False);
  } else if (wid == widSingleContigToggle_) {
    XtSetSensitive(widSingleContigLabel_, bSet ? True : False);
    XtSetSensitive(widSingleContigField_, bSet ? True : False);
  }
}

// Gathers the raw answers, with 1-based list positions, and leaves judging them to setUp_.check. A
// refusal shows the message over the main window or over this dialog, as check chooses. ASK shows
// a yes/no question, and "no" counts as a refusal. accept runs only after ACCEPTED or "yes". On
// false the dialog stays open for another try.
bool guiFindRestrictionEnzymeSites::bGetUsersChoices() {
  digestSetUpAnswers answers;
  answers.aCommonSelected = aSelectedListPositions(widCommonEnzymesList_);
  answers.aHugeSelected = aSelectedListPositions(widHugeEnzymesList_);
  answers.bEntireClone = XmToggleButtonGetState(widEntireCloneToggle_);
  answers.bPartOfClone = XmToggleButtonGetState(widPartOfCloneToggle_);
  answers.bSingleContig = XmToggleButtonGetState(widSingleContigToggle_);
  answers.soChain = soFieldText(widContigChainField_);
  answers.soLeftStart = soFieldText(widLeftStartField_);
  answers.soRightEnd = soFieldText(widRightEndField_);
  answers.soSingleContig = soFieldText(widSingleContigField_);
  RWCString soMessage;
  switch (setUp_.check(Assembly::pGetCurrentAssembly(), answers, soMessage)) {
    case digestSetUp::REFUSED_MAIN:
      popupErrorMessage("%s", soMessage.data());
      return false;
    case digestSetUp::REFUSED_DIALOG:
      popupErrorMessage2(widTopLevel_, "%s", soMessage.data());
      return false;
    case digestSetUp::ASK:
      if (!bGuiGetAnswerYesNo(soMessage)) return false;
      break;
    case digestSetUp::ACCEPTED:
      break;
  }
  setUp_.accept();
  return true;
}

// A window object left over from an earlier refused OK is deleted first, so the dialog holds at
// most one unopened window object. If the choices are refused, the new object stays in
// pGuiDisplayDigest_ until the next OK or the destructor.
void guiFindRestrictionEnzymeSites::userPushedOK() {
  if (pGuiDisplayDigest_) {
    delete pGuiDisplayDigest_;
    pGuiDisplayDigest_ = nullptr;
  }
  pGuiDisplayDigest_ = new guiDisplayDigest;
  if (!bGetUsersChoices()) return;
  readVectorSequence();
  createListOfDigestForOneEnzyme();
  readActualGelSizesFile();
  // The window opens only after the vector, the digest list and the gel sizes have been put into
  // it. Its part-of-clone flag is true for both 'p' and 't'.
  pGuiDisplayDigest_->createWindow(setUp_.aSelectedEnzymeNames_, setUp_.aSelectedEnzymeBases_,
                                   setUp_.cWhatToDigest_ == 'p' || setUp_.cWhatToDigest_ == 't', setUp_.soContigMap_,
                                   setUp_.nLeftmostContigStartPos_, setUp_.nRightmostContigEndPos_);
  pGuiDisplayDigest_->doSearch();
  // The pointer is cleared before `delete this` so the destructor leaves the opened window alone.
  // From here on, Dismiss or the window manager owns that window.
  pGuiDisplayDigest_ = nullptr;  // the window lives on by itself
  // Nothing after this line may touch a member.
  delete this;
}

// Reads the vector file named in the field straight into the window's soVector_ and
// soComplementedVector_.
void guiFindRestrictionEnzymeSites::readVectorSequence() {
  readVectorSequenceFile(soFieldText(widVectorFileField_), pGuiDisplayDigest_->soVector_,
                         pGuiDisplayDigest_->soComplementedVector_);
}

// The window receives the checked choices through setChoices before it builds its list, so the
// list is made from those choices.
void guiFindRestrictionEnzymeSites::createListOfDigestForOneEnzyme() {
  pGuiDisplayDigest_->setChoices(setUp_.aSelectedEnzymeNames_, setUp_.aSelectedEnzymeBases_, false,
                                 setUp_.soContigMap_, setUp_.nLeftmostContigStartPos_, setUp_.nRightmostContigEndPos_);
  pGuiDisplayDigest_->createListOfDigestForOneEnzyme();
}

// The :: calls the free function of the same name rather than this member, which would recurse.
void guiFindRestrictionEnzymeSites::readActualGelSizesFile() {
  ::readActualGelSizesFile(soFieldText(widGelSizesFileField_), setUp_.aSelectedEnzymeNames_,
                           pGuiDisplayDigest_->aDigest_);
}
