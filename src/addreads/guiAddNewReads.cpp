/*
 * Drives the editor's Add New Reads. A dialog with two yes/no questions and a file box filtered to
 * .fof files is shown, and a nested event loop runs until its OK or Cancel callback clears
 * bWaiting_. An empty or missing file reopens the dialog after an error box.
 * addNewReadsInTheEditor then runs the engine's checks, the alignment and placement, a report box
 * and a navigator over the new reads. An engine step that returns false ends the run through an
 * error marked as already shown.
 */
#include "guiAddNewReads.h"

#include <unistd.h>

#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "addNewReads.h"
#include "assembly.h"
#include "contig.h"
#include "gotoItem.h"
#include "gotoList.h"
#include "guiApp.h"
#include "guiMultiContigNavigator.h"
#include "guiQuestions.h"
#include "guiTextBox.h"
#include "guiUtilities.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "vek_exception.h"

namespace {

// Both callbacks get the dialog object as client data and run through guiRunInCallbackWrapper.
void cbAddNewReads(Widget, XtPointer pClient, XtPointer pCall) {
  guiRunInCallbackWrapper([&] { static_cast<guiAddNewReads*>(pClient)->userPushedAddNewReads(pCall); });
}
void cbUserPushedCancel(Widget, XtPointer pClient, XtPointer) {
  guiRunInCallbackWrapper([&] { static_cast<guiAddNewReads*>(pClient)->userPushedCancel(); });
}

// The row sits under widAbove at the form's left edge; only the yes toggle, which starts set, is
// returned, since in a radio box its state alone gives the answer.
Widget widYesNoRadioBox(Widget parent, const char* szName, Widget widAbove, Widget& widYes) {
  Widget w = XtVaCreateManagedWidget(szName, xmRowColumnWidgetClass, parent, XmNorientation, XmHORIZONTAL,
                                     XmNradioBehavior, True, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNborderWidth, 0,
                                     XmNshadowThickness, 0, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAbove,
                                     XmNleftAttachment, XmATTACH_FORM, nullptr);
  widYes = XtVaCreateManagedWidget("yes", xmToggleButtonWidgetClass, w, XmNset, True, nullptr);
  XtVaCreateManagedWidget("no", xmToggleButtonWidgetClass, w, XmNset, False, nullptr);
  return w;
}

// An error that was shown in its box already ends the run quietly.
[[noreturn]] void endRunQuietly() {
  InputDataError e("");
  e.bAlreadyShown_ = true;
  throw e;
}

}  // namespace

void guiAddNewReads::createWindow() {
  Widget top = GuiApp::pGetGuiApp()->widGetTopLevel();
  // XmDO_NOTHING keeps the window manager's close from destroying the shell; the line below
  // handles that close as Cancel instead.
  widShell_ = XtVaCreatePopupShell("Add New Reads", topLevelShellWidgetClass, top, XmNtitle, "Add New Reads",
                                   XmNallowShellResize, True, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widShell_, cbUserPushedCancel, this);
  Widget form = XtVaCreateManagedWidget("top form", xmFormWidgetClass, widShell_, XmNborderWidth, 0,
                                        XmNshadowThickness, 0, nullptr);
  XmString xms = XmStringCreateLtoR(
      (char*)"Do you want to recalculate the consensus quality values where each of the\nnew reads is aligned?",
      (char*)XmFONTLIST_DEFAULT_TAG);
  Widget widLabel1 = XtVaCreateManagedWidget("recalculate", xmLabelWidgetClass, form, XmNlabelString, xms,
                                             XmNalignment, XmALIGNMENT_BEGINNING, XmNtopAttachment, XmATTACH_FORM,
                                             XmNleftAttachment, XmATTACH_FORM, nullptr);
  XmStringFree(xms);
  Widget widRadio2 = widYesNoRadioBox(form, "radio2", widLabel1, widRecalculateYes_);
  xms = XmStringCreateLtoR(
      (char*)"If a read doesn't align against any existing contig, do you want to have\nit go into a contig by "
             "itself?  (otherwise it will just not be put\ninto the assembly)",
      (char*)XmFONTLIST_DEFAULT_TAG);
  Widget widLabel2 = XtVaCreateManagedWidget("contigByItself", xmLabelWidgetClass, form, XmNlabelString, xms,
                                             XmNalignment, XmALIGNMENT_BEGINNING, XmNtopAttachment, XmATTACH_WIDGET,
                                             XmNtopWidget, widRadio2, XmNleftAttachment, XmATTACH_FORM, nullptr);
  XmStringFree(xms);
  Widget widRadio3 = widYesNoRadioBox(form, "radio3", widLabel2, widOwnContigYes_);
  char szDir[4096];
  // If the current directory cannot be read, the file box starts with an empty directory.
  if (!getcwd(szDir, sizeof szDir)) szDir[0] = 0;
  XmString xmsDir = XmStringCreateLocalized(szDir);
  XmString xmsPattern = XmStringCreateLocalized((char*)"*.fof");
  widFileBox_ = XtVaCreateManagedWidget("FileSelectionBox", xmFileSelectionBoxWidgetClass, form, XmNtopAttachment,
                                        XmATTACH_WIDGET, XmNtopWidget, widRadio3, XmNleftAttachment, XmATTACH_FORM,
                                        XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                        XmNdirectory, xmsDir, XmNpattern, xmsPattern, nullptr);
  XmStringFree(xmsDir);
  XmStringFree(xmsPattern);
  // The help button is hidden, leaving OK and Cancel of the file box as the dialog's answers.
  XtUnmanageChild(XmFileSelectionBoxGetChild(widFileBox_, XmDIALOG_HELP_BUTTON));
  XtAddCallback(widFileBox_, XmNokCallback, cbAddNewReads, this);
  XtAddCallback(widFileBox_, XmNcancelCallback, cbUserPushedCancel, this);
}

void guiAddNewReads::createWindowAndWaitForUserResponse(bool& bCancelled, FileName& filChosen, bool& bRecalculate,
                                                        bool& bOwnContig) {
  // The unique pointer deletes the object on every return or throw; its widgets are destroyed only
  // on the normal path below.
  std::unique_ptr<guiAddNewReads> p(new guiAddNewReads());
  p->createWindow();
  for (;;) {
    // Each pass shows the dialog again and waits until a callback clears bWaiting_.
    p->bWaiting_ = true;
    XtPopup(p->widShell_, XtGrabNone);
    XtAppContext app = GuiApp::pGetGuiApp()->appGetContext();
    const GuiNestedLoop loop;
    while (p->bWaiting_) {
      XEvent event;
      XtAppNextEvent(app, &event);
      // Input meant for another window raises this one and beeps, but the event is still
      // dispatched.
      if (bInputEventToWrongWindow(event, p->widShell_)) {
        p->raiseWindow();
        XBell(XtDisplay(p->widShell_), 0);
      }
      XtDispatchEvent(&event);
    }
    if (p->bCancelled_) break;
    // A choice with an empty basename is refused, and the dialog is shown again.
    if (FileName(p->filChosen_).soGetBasename().isNull()) {
      GuiApp::popupErrorMessage("You must specify a filename");
      continue;
    }
    // said while the dialog is open, so that another file can be chosen
    if (access(p->filChosen_.data(), F_OK) != 0) {
      GuiApp::popupErrorMessage("File %s does not exist", p->filChosen_.data());
      continue;
    }
    break;
  }
  XtPopdown(p->widShell_);
  XtDestroyWidget(p->widShell_);
  // On Cancel the caller gets bCancelled true and the other answers as they stood.
  bCancelled = p->bCancelled_;
  filChosen = p->filChosen_;
  bRecalculate = p->bRecalculate_;
  bOwnContig = p->bOwnContig_;
}

void guiAddNewReads::userPushedAddNewReads(XtPointer pCallData) {
  bRecalculate_ = XmToggleButtonGetState(widRecalculateYes_);
  bOwnContig_ = XmToggleButtonGetState(widOwnContigYes_);
  auto* pData = static_cast<XmFileSelectionBoxCallbackStruct*>(pCallData);
  char* szFile = nullptr;
  // Missing call data or a failed string conversion is treated as a failed assertion.
  if (!pData || !XmStringGetLtoR(pData->value, (char*)XmFONTLIST_DEFAULT_TAG, &szFile) || !szFile)
    throwFailedAssertion("guiAddNewReads.cpp", __LINE__, "XmStringGetLtoR( value )");
  filChosen_ = FileName(szFile);
  // The text from XmStringGetLtoR is freed once it has been copied into the FileName.
  XtFree(szFile);
  bCancelled_ = false;
  bWaiting_ = false;
}

void guiAddNewReads::userPushedCancel() {
  bCancelled_ = true;
  bWaiting_ = false;
}

void guiAddNewReads::raiseWindow() {
  if (!widShell_ || !XtIsRealized(widShell_)) return;
  XMapRaised(XtDisplay(widShell_), XtWindow(widShell_));
}

void addNewReadsInTheEditor() {
  std::unique_ptr<addNewReads> pEngine(new addNewReads(addNewReads::nAddReads2SorvelScript, FileName()));
  // These checks run before the dialog is shown; when one fails, the run ends without a further
  // message.
  if (!pEngine->bCheckThatAceFileOnDiskIsCurrent()) endRunQuietly();
  if (!pEngine->bCheckThatAllExecutablesExist()) endRunQuietly();
  // A cancel or an empty name returns normally, with the engine unused and the assembly unchanged.
  bool bCancelled = true, bRecalculate = true, bOwnContig = true;
  FileName filChosen;
  guiAddNewReads::createWindowAndWaitForUserResponse(bCancelled, filChosen, bRecalculate, bOwnContig);
  if (bCancelled || filChosen.soGetBasename().isNull()) return;
  pEngine->filFileOfReadNames_ = filChosen;
  pEngine->bRecalculateConsensusQuality_ = bRecalculate;
  pEngine->bPutReadsThatDidNotAlignIntoTheirOwnContigs_ = bOwnContig;
  pEngine->nMode_ = addNewReads::nAddReads2SorvelScript;
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  // the new reads close the assembly view; one that was open opens again on
  // the changed contigs
  const bool bAssemblyViewWasOpen = pSorVel->pAssemblyView_ != nullptr;
  {
    // The wait indicator lasts for the whole block: the engine run, the placement and the contig
    // list update.
    PleaseWait wait(GuiApp::pGetGuiApp()->widGetTopLevel());
    if (!pEngine->bCheckThatFOFExists()) endRunQuietly();
    if (!pEngine->bRunAddReads2Sorvel()) endRunQuietly();
    if (!pEngine->bParseAlignmentsAndAddReads()) endRunQuietly();
    // All windows are closed before the assembly is modified; bAssemblyViewWasOpen records whether
    // the view was open before that.
    pSorVel->closeAllWindows();
    try {
      pSorVel->whatToDoBeforeModifyAssembly();
      pEngine->placeReadsOfTheEditor();
    } catch (ExceptionBase&) {
      // the view that was open comes back over the assembly as it now is;
      // the error box is shown by the caller
      // edits made before no longer fit contigs that the run changed
      if (pEngine->bContigsChangedBeforeTheError_) pSorVel->disallowUndos();
      pSorVel->updateContigListOnMainSorvelWindow();
      pSorVel->reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
      // Only ExceptionBase failures get this recovery; other exceptions pass on with the windows
      // still closed.
      throw;
    }
    pSorVel->updateContigListOnMainSorvelWindow();
  }
  // the report
  const int nRecords = pEngine->aTrindleInfoForReads_.length();
  RWCString soReport = "Warning--you must now save the assembly before doing any\nedits or the .wrk file will not be usable.\n\n";
  // After a successful run, undo is always disallowed, not only when contigs changed.
  pSorVel->disallowUndos();
  pSorVel->reopenAssemblyViewAfterChange(bAssemblyViewWasOpen);
  pEngine->tellUserAllAboutIt2(soReport);
  // The box's size argument grows with the number of records and is capped at 20: 3 reads give 9,
  // 30 reads give 20.
  TextBox* pBox = new TextBox("Reads Added", std::min(nRecords + 6, 20), soReport);
  pBox->makeVisible();
  // the navigator over the new reads
  gotoList* pList = new gotoList();
  for (int n = 0; n < nRecords; ++n) {
    LocatedFragment* pRead = pEngine->aTrindleInfoForReads_[n]->pLocFrag_;
    int nStart = 0, nEnd = 0;
    // Each entry spans the new read's high-quality range, given in both padded and unpadded
    // positions.
    pEngine->getHighQualityRangeOfNewRead(pRead, nStart, nEnd);
    Contig* pContig = pRead->pContig_;
    pList->apGotoItem_.append(new gotoItem(pContig, pRead, nStart, nEnd, pContig->nUnpaddedIndex(nStart),
                                           pContig->nUnpaddedIndex(nEnd), "", true, nullptr));
  }
  // The entries are sorted by position before the navigator gets the list.
  pList->sortByPosition();
  guiMultiContigNavigator* pNavigator = new guiMultiContigNavigator(
      "New Reads In Assembly", "", "", 75, "", nullptr, nullptr, nullptr, pList, nullptr, "", false);
  pSorVel->addGuiMultiContigNavigator(pNavigator);
  // The navigation file is written last, after the navigator has been added.
  pEngine->createNavigationFile();
}
