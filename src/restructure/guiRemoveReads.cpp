/*
 * Builds and runs the Remove Reads dialog. createWindow lays out a file-name field, a contigs
 * list, a list of the reads to remove, and three radio boxes seeded from the global
 * sorvelParameters. The Xt callbacks in the anonymous namespace pass button presses to the dialog
 * object through guiRunInCallbackWrapper. The reads come from the constructor, from readFile, or,
 * at Do It, from the contigs selected in the list. aNamesOfListedReads_ and aListedContigs_ record
 * what was shown, so doIt can find it again after the assembly changes. doIt writes the choices
 * back into sorvelParameters and hands the reads to removeReadsOperation, and the Cancel,
 * close-box and successful Do It callbacks delete the object.
 */
#include "guiRemoveReads.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "assembly.h"
#include "contig.h"
#include "contigWin.h"
#include "guiApp.h"
#include "guiUtilities.h"
#include "locatedFragment.h"
#include "popupMessages.h"
#include "soAddCommas.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Every callback gets the dialog as its client data, registered as this in createWindow; this
// turns it back into the object.
guiRemoveReads* pDialog(XtPointer p) { return static_cast<guiRemoveReads*>(p); }

void cbReadFileButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->readFile(); });
}
// The dialog is deleted only when doIt reports that the operation ran. On false it stays open so
// the user can correct the choice and press Do It again.
void cbDoItButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] {
    if (pDialog(p)->doIt()) delete pDialog(p);
  });
}
// Also registered as the window manager's close action, so closing the shell deletes the dialog
// exactly as Cancel does.
void cbCancelButton(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { delete pDialog(p); });
}
void cbDeleteReadsOrPutInOwnContig(Widget w, XtPointer p, XtPointer) {
  // the radio box sends one change for the toggle turned off too
  if (!XmToggleButtonGetState(w)) return;
  // Only the toggle that was turned on reaches this point, so the handler sees the radio box after
  // it has settled on its new member.
  guiRunInCallbackWrapper([p] { pDialog(p)->deleteReadsOrPutInOwnContigValueChanged(); });
}

// The string is made from the RWCString's bytes; the caller owns the result and frees it with
// XmStringFree.
XmString xms(const RWCString& so) { return XmStringCreateLocalized(const_cast<char*>(so.data())); }

// Replaces every row of widList with aItems in order. An empty vector just leaves the list empty,
// because XmListAddItems is skipped.
void setListItems(Widget widList, const std::vector<RWCString>& aItems) {
  std::vector<XmString> aStrings;
  aStrings.reserve(aItems.size());
  for (const RWCString& so : aItems) aStrings.push_back(xms(so));
  XmListDeleteAllItems(widList);
  if (!aStrings.empty()) XmListAddItems(widList, aStrings.data(), int(aStrings.size()), 0);
  // XmListAddItems keeps its own copies, so the temporary XmStrings are freed right after adding
  // them.
  for (XmString s : aStrings) XmStringFree(s);
}

// Creates a managed toggle named szLabel in parent, set or unset at once so that a radio box
// starts on the saved choice.
Widget widToggle(const char* szLabel, Widget parent, bool bSet) {
  return XtVaCreateManagedWidget(szLabel, xmToggleButtonWidgetClass, parent, XmNset, bSet ? XmSET : XmUNSET,
                                 nullptr);
}


}  // namespace

// Used by openRemoveReadsDialog, so operation_ starts with no reads and the reads list opens
// empty.
guiRemoveReads::guiRemoveReads() {}

guiRemoveReads::guiRemoveReads(const RWTPtrOrderedVector<LocatedFragment>& aReads, ContigWin* pContigWin,
                               bool bCalledFromReadPopupMenu)
    : operation_(aReads, pContigWin, bCalledFromReadPopupMenu) {
  // Records the names the same way showReadsList does. createWindow calls showReadsList again, so
  // both loops must keep the same order as aReadsToRemove_.
  for (int n = 0; n < operation_.aReadsToRemove_.length(); ++n)
    aNamesOfListedReads_.push_back(operation_.aReadsToRemove_[size_t(n)]->soGetName());
}

guiRemoveReads::~guiRemoveReads() {
  // Returns early when createWindow never ran, which is the case on the no-window path of
  // removeReadsFromWindow. Only a built shell is popped down and destroyed.
  if (!widPopupShell_) return;
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
  widPopupShell_ = nullptr;
}

void guiRemoveReads::showReadsList() {
  // The names are rebuilt from operation_ every time, so they always match the rows of the reads
  // list one for one.
  aNamesOfListedReads_.clear();
  for (int n = 0; n < operation_.aReadsToRemove_.length(); ++n)
    aNamesOfListedReads_.push_back(operation_.aReadsToRemove_[size_t(n)]->soGetName());
  setListItems(widReadsList_, aNamesOfListedReads_);
}

bool guiRemoveReads::bTakeListedReadsStillInAssembly() {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  // The old pointers are dropped, not checked, because they may point at reads the assembly no
  // longer has. Only the names are trusted.
  operation_.aReadsToRemove_.clear();
  for (const RWCString& soName : aNamesOfListedReads_) {
    // With no assembly open, every listed name counts as gone and is reported on standard error.
    LocatedFragment* p = pAssembly ? pAssembly->pGetLocatedFragmentByName(soName) : nullptr;
    if (p)
      operation_.aReadsToRemove_.append(p);
    else
      std::cerr << "read " << soName << " is no longer in the assembly so it is not removed." << std::endl;
  }
  // One surviving read is enough to go on. For example, with three names of which two were removed
  // meanwhile, the operation runs on the one left.
  if (operation_.aReadsToRemove_.length() > 0) return true;
  popupErrorMessage2(widPopupShell_, "None of the reads to remove is in the assembly any more.");
  return false;
}

// Must run once before any callback fires, since it stores the widgets that readFile, doIt and the
// toggle handler read. Everything sits in one Form: the top rows attach down from the form's top,
// the buttons and questions attach up from its bottom, and the two lists stretch between the
// Contigs label and the what-to-do box.
void guiRemoveReads::createWindow() {
  const sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  widPopupShell_ = XtVaCreatePopupShell("Remove Reads", topLevelShellWidgetClass,
                                        GuiApp::pGlobalGuiApp_->widGetTopLevel(), XmNtitle, "Remove Reads",
                                        XmNallowShellResize, True, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  // XmDO_NOTHING above keeps Motif from destroying the shell on its own. Closing is routed through
  // cbCancelButton, so the object and its widgets go together.
  handleWindowManagerDelete2(widPopupShell_, cbCancelButton, this);
  // the margins keep every text off the window's edge
  Widget form = XtVaCreateManagedWidget("top form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                        XmNborderWidth, 0, XmNmarginWidth, 10, XmNmarginHeight, 5, nullptr);
  Widget widInstructions = XtVaCreateManagedWidget(
      "instructions", xmLabelWidgetClass, form, XmNalignment, XmALIGNMENT_BEGINNING, XmNtopAttachment,
      XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
  XmString xmsInstructions = xmsMakeMultiLine(
      "Either enter the file name containing reads to be deleted or else click on all \ncontigs whose reads are all "
      "to be deleted");
  XtVaSetValues(widInstructions, XmNlabelString, xmsInstructions, nullptr);
  XmStringFree(xmsInstructions);
  Widget widFileLabel = XtVaCreateManagedWidget("File of read names:", xmLabelWidgetClass, form, XmNtopAttachment,
                                                XmATTACH_WIDGET, XmNtopWidget, widInstructions, XmNtopOffset, 15,
                                                XmNleftAttachment, XmATTACH_FORM, nullptr);
  widFileOfReadNames_ = XtVaCreateManagedWidget(
      "file of read names", xmTextFieldWidgetClass, form, XmNcolumns, 40, XmNtopAttachment, XmATTACH_WIDGET,
      XmNtopWidget, widInstructions, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
      widFileLabel, XmNleftOffset, 10, nullptr);
  // Pressing Return in the field reads the file just as the Read File button does.
  XtAddCallback(widFileOfReadNames_, XmNactivateCallback, cbReadFileButton, this);
  Widget widReadFile = XtVaCreateManagedWidget(
      "Read File", xmPushButtonWidgetClass, form, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
      widFileOfReadNames_, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widFileOfReadNames_, XmNleftOffset, 10,
      nullptr);
  XtAddCallback(widReadFile, XmNactivateCallback, cbReadFileButton, this);

  Widget widContigsLabel = XtVaCreateManagedWidget("Contigs:", xmLabelWidgetClass, form, XmNtopAttachment,
                                                   XmATTACH_WIDGET, XmNtopWidget, widFileOfReadNames_, XmNtopOffset,
                                                   30, XmNleftAttachment, XmATTACH_FORM, nullptr);

  // the buttons and questions from the bottom up, the lists fill the middle
  Widget widDoIt = XtVaCreateManagedWidget("Do It", xmPushButtonWidgetClass, form, XmNbottomAttachment,
                                           XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION,
                                           XmNleftPosition, 20, XmNrightAttachment, XmATTACH_POSITION,
                                           XmNrightPosition, 40, nullptr);
  XtAddCallback(widDoIt, XmNactivateCallback, cbDoItButton, this);
  Widget widCancel = XtVaCreateManagedWidget("Cancel", xmPushButtonWidgetClass, form, XmNbottomAttachment,
                                             XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment,
                                             XmATTACH_POSITION, XmNleftPosition, 60, XmNrightAttachment,
                                             XmATTACH_POSITION, XmNrightPosition, 80, nullptr);
  XtAddCallback(widCancel, XmNactivateCallback, cbCancelButton, this);
  // The recalculate row is stacked on widBottom. That is the Do It button, or the checkbox when
  // the popup-menu rows are present.
  Widget widBottom = widDoIt;
  // The do-not-ask rows exist only for a dialog opened from a read's popup menu. Otherwise
  // widCheckBox_ stays null, and doIt checks for that.
  if (operation_.bCalledFromReadPopupMenu_) {
    Widget widNote = XtVaCreateManagedWidget(
        "(If you check this, you won't be able to get this window back until you restart sorvel)",
        xmLabelWidgetClass, form, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widDoIt, XmNbottomOffset,
        30, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 30, nullptr);
    widCheckBox_ = XtVaCreateManagedWidget("checkbox", xmToggleButtonWidgetClass, form, XmNset, XmUNSET,
                                           XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widNote,
                                           XmNleftAttachment, XmATTACH_FORM, nullptr);
    // The toggle's own label is emptied, and a separate label to its right carries the long text.
    setLabelString(widCheckBox_, "");
    XtVaCreateManagedWidget("Do not bring up this window again when removing reads from the right-mouse click menu.",
                            xmLabelWidgetClass, form, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widNote,
                            XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widCheckBox_, nullptr);
    widBottom = widCheckBox_;
  }
  const bool bRecalculate = pCP->bRemoveReadsRecalculateConsensus_;
  // radioAlwaysOne keeps exactly one of Yes and No set, so the state of widRecalculateYes_ alone
  // gives the answer at Do It.
  Widget widRecalculate = XtVaCreateManagedWidget(
      "recalculate", xmRowColumnWidgetClass, form, XmNradioBehavior, True, XmNradioAlwaysOne, True, XmNorientation,
      XmHORIZONTAL, XmNtraversalOn, False, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widBottom,
      XmNbottomOffset, 10, XmNrightAttachment, XmATTACH_FORM, nullptr);
  widRecalculateYes_ = widToggle("Yes", widRecalculate, bRecalculate);
  widToggle("No", widRecalculate, !bRecalculate);
  // each question ends before its Yes/No row and is centred on its height
  XtVaCreateManagedWidget("Recalculate bases/qualities in old contig where reads were removed?", xmLabelWidgetClass,
                          form, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widRecalculate,
                          XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widRecalculate,
                          XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget,
                          widRecalculate, XmNrightOffset, 10, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  // Any saved value other than "break" starts the dialog on No. doIt writes back only "break" or
  // "nobreak".
  const bool bBreak = pCP->soRemoveReadsWhatToDoIfZeroDepthRegions_ == "break";
  Widget widAllowNoReads = XtVaCreateManagedWidget(
      "allowNoReads", xmRowColumnWidgetClass, form, XmNradioBehavior, True, XmNradioAlwaysOne, True, XmNorientation,
      XmHORIZONTAL, XmNtraversalOn, False, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widRecalculate,
      XmNrightAttachment, XmATTACH_FORM, nullptr);
  widToggle("Yes", widAllowNoReads, bBreak);
  // Only the No toggle is kept, because doIt reads just its state.
  widBreakNo_ = widToggle("No", widAllowNoReads, !bBreak);
  XtVaCreateManagedWidget("If no reads in a contig location, break contig?", xmLabelWidgetClass, form,
                          XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, widAllowNoReads,
                          XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widAllowNoReads,
                          XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget,
                          widAllowNoReads, XmNrightOffset, 10, XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  const RWCString soWhat = pCP->soRemoveReadsWhatToDoWithReads_;
  // Unlike the two Yes/No rows, this box has no radioAlwaysOne. When the saved keyword matches
  // none of the three names, no toggle starts set.
  Widget widWhat = XtVaCreateManagedWidget(
      "deleteOrPutInOwnContigs", xmRowColumnWidgetClass, form, XmNradioBehavior, True, XmNorientation, XmVERTICAL,
      XmNtraversalOn, False, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widAllowNoReads,
      XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM, nullptr);
  widDeleteReads_ = widToggle("Delete Reads from Assembly", widWhat, soWhat == "delete");
  widEachIntoOwnContig_ = widToggle("Just Put Each Read Into Its Own Contig", widWhat, soWhat == "eachIntoOwnContig");
  widRemoveTogether_ = widToggle("Remove Reads as a Group, Preserving Alignments Between Them", widWhat,
                                 soWhat == "removeTogether");
  // All three share one value-changed handler, which stores the chosen keyword in sorvelParameters
  // as soon as the choice changes.
  for (Widget w : {widDeleteReads_, widEachIntoOwnContig_, widRemoveTogether_}) {
    XtVaSetValues(w, XmNmarginRight, 6, nullptr);  // no letter touches the frame
    XtAddCallback(w, XmNvalueChangedCallback, cbDeleteReadsOrPutInOwnContig, this);
  }

  // Twenty slots hold the twelve arguments set for either list; n is reset to zero between the two
  // lists.
  Arg args[20];
  int n = 0;
  XtSetArg(args[n], XmNvisibleItemCount, 15); ++n;
  XtSetArg(args[n], XmNlistSizePolicy, XmRESIZE_IF_POSSIBLE); ++n;
  // Extended selection lets several contigs be chosen at once for checkIfUserSelectedAnyContigs.
  XtSetArg(args[n], XmNselectionPolicy, XmEXTENDED_SELECT); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNtopWidget, widContigsLabel); ++n;
  XtSetArg(args[n], XmNtopOffset, 10); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNbottomWidget, widWhat); ++n;
  XtSetArg(args[n], XmNbottomOffset, 10); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_POSITION); ++n;
  XtSetArg(args[n], XmNrightPosition, 50); ++n;
  widContigsList_ = XmCreateScrolledList(form, const_cast<char*>("scrolledListOfContigs"), args, n);
  XtManageChild(widContigsList_);
  n = 0;
  XtSetArg(args[n], XmNvisibleItemCount, 15); ++n;
  XtSetArg(args[n], XmNlistSizePolicy, XmRESIZE_IF_POSSIBLE); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNtopWidget, widContigsLabel); ++n;
  XtSetArg(args[n], XmNtopOffset, 10); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_WIDGET); ++n;
  XtSetArg(args[n], XmNbottomWidget, widWhat); ++n;
  XtSetArg(args[n], XmNbottomOffset, 10); ++n;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_WIDGET); ++n;
  // XmCreateScrolledList returns the list inside a ScrolledWindow, and the Form lays out that
  // window. So the reads list and its heading attach to XtParent of the contigs and reads lists,
  // not to the lists themselves.
  XtSetArg(args[n], XmNleftWidget, XtParent(widContigsList_)); ++n;
  XtSetArg(args[n], XmNleftOffset, 30); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  widReadsList_ = XmCreateScrolledList(form, const_cast<char*>("scrolledListOfReads"), args, n);
  XtManageChild(widReadsList_);
  XtVaCreateManagedWidget("Reads to be removed:", xmLabelWidgetClass, form, XmNtopAttachment,
                          XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widContigsLabel, XmNleftAttachment,
                          XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, XtParent(widReadsList_), nullptr);

  // aListedContigs_ is filled in the same order as the rows, so row index c from the selection
  // maps back to the c-th recorded contig even after the assembly reorders its contigs.
  std::vector<RWCString> aContigItems;
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  aListedContigs_.clear();
  for (int c = 0; pAssembly && c < pAssembly->nNumContigs(); ++c) {
    Contig* pContig = pAssembly->pGetContig(c);
    aListedContigs_.append(pContig);
    RWCString so = pContig->soGetFancyName();
    // A one-read contig shows its name, a colon and that read's name. Any other contig shows its
    // read count and unpadded length, both formatted by soAddCommas.
    if (pContig->nGetNumberOfFragsInContig() == 1)
      so += ": " + pContig->apLocatedFragment_[0]->soGetName();
    else
      so += " (" + soAddCommas(long(pContig->nGetNumberOfFragsInContig())) + " reads, " +
            soAddCommas(long(pContig->nGetUnpaddedSeqLength())) + " bps)";
    aContigItems.push_back(so);
  }
  setListItems(widContigsList_, aContigItems);
  // Shows whatever operation_ already holds: the window's reads when opened from a window, nothing
  // when opened from the main window.
  showReadsList();

  // XtGrabNone leaves the other windows usable while the dialog is open, which is why doIt must
  // check for reads and contigs that have gone.
  XtPopup(widPopupShell_, XtGrabNone);
  // Puts keyboard focus in the file-name field, so a name can be typed at once.
  XmProcessTraversal(widFileOfReadNames_, XmTRAVERSE_CURRENT);
}

// Replaces operation_'s reads with those named in the file, one name per line. Each name not found
// gets its own error popup and is skipped, and the reads list is redrawn at the end.
void guiRemoveReads::readFile() {
  char* szText = XmTextFieldGetString(widFileOfReadNames_);
  const RWCString soName(szText ? szText : "");
  // The text is copied into soName first, so the Motif buffer can be freed straight away.
  XtFree(szText);
  if (soName.bIsWhitespace()) {
    // no file was named: there is no file to tell of
    popupErrorMessage2(widPopupShell_, "No file name was given.  Type the name of the file of read names after "
                                       "\"File of read names:\" and press Read File.");
    return;
  }
  FILE* pFile = fopen(soName.data(), "r");
  if (!pFile) {
    // errno is saved before popupErrorMessage runs, since that call could change it.
    const int nErrno = errno;
    popupErrorMessage("could not open file %s because of error: %s or %d", soName.data(), strerror(nErrno), nErrno);
    return;
  }
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  std::vector<LocatedFragment*> aFound;
  char* szLine = nullptr;
  size_t nCapacity = 0;
  ssize_t nLength;
  // getline grows szLine as needed and returns -1 at end of file. The returned length bounds the
  // RWCString to the bytes actually read.
  while ((nLength = getline(&szLine, &nCapacity, pFile)) >= 0) {
    RWCString so(szLine, size_t(nLength));
    // All whitespace goes, including whitespace inside the line, so " read 1\n" looks up "read1".
    so.stripAllWhitespaceIncludingInternal();
    LocatedFragment* p = pAssembly->pGetLocatedFragmentByName(so);
    if (p)
      aFound.push_back(p);
    else
      popupErrorMessage("read %s is not in the assembly", so.data());
  }
  free(szLine);
  fclose(pFile);
  // The file's reads replace the old list rather than adding to it, so reading a second file
  // discards the first file's reads.
  operation_.aReadsToRemove_.clear();
  operation_.aReadsToRemove_.resize(aFound.size() + 1);
  for (LocatedFragment* p : aFound) operation_.aReadsToRemove_.append(p);
  showReadsList();
}

// Runs both from the toggles and at the start of doIt, so the saved keyword always reflects the
// box when the operation starts.
void guiRemoveReads::deleteReadsOrPutInOwnContigValueChanged() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  int nNumberChecked = 0;
  const char* szKeyword = nullptr;
  const std::pair<Widget, const char*> aToggles[] = {
      {widDeleteReads_, "delete"}, {widEachIntoOwnContig_, "eachIntoOwnContig"}, {widRemoveTogether_, "removeTogether"}};
  for (const auto& t : aToggles)
    if (XmToggleButtonGetState(t.first)) {
      ++nNumberChecked;
      szKeyword = t.second;
    }
  // Throws unless exactly one of the three toggles is set; in that case the saved keyword is left
  // untouched.
  if (nNumberChecked != 1) throwFailedAssertion("guiRemoveReads.cpp", __LINE__, "nNumberChecked == 1");
  pCP->soRemoveReadsWhatToDoWithReads_ = szKeyword;
}

void guiRemoveReads::checkIfUserSelectedAnyContigs(RWTPtrOrderedVector<Contig>& aContigs,
                                                   std::vector<RWCString>& aGone) {
  int* pPositions = nullptr;
  int nCount = 0;
  std::vector<int> aIndexes;
  // Returns False when nothing is selected, which leaves aIndexes empty. Positions are 1-based, so
  // the first row, position 1, becomes index 0.
  if (XmListGetSelectedPos(widContigsList_, &pPositions, &nCount)) {
    for (int n = 0; n < nCount; ++n) aIndexes.push_back(pPositions[n] - 1);
    // The position array is handed to the caller and must be freed with XtFree.
    XtFree(reinterpret_cast<char*>(pPositions));
  }
  std::vector<Contig*> aFound;
  // The recorded contigs, not the assembly's current order, decide which contig each row means.
  aListedContigs_.findAgain(SorVel::pGlobalSorVel_->pAssembly_, aIndexes, aFound, aGone);
  for (Contig* p : aFound) aContigs.append(p);
}

// Replaces operation_'s reads with every read of each selected contig, in list order and then in
// each contig's own read order. For example, two contigs of 3 and 5 reads give 8 reads.
void guiRemoveReads::contigsToRemoveToReadsToRemove(RWTPtrOrderedVector<Contig>& aContigs) {
  operation_.aReadsToRemove_.clear();
  for (int c = 0; c < aContigs.length(); ++c) {
    Contig* pContig = aContigs[size_t(c)];
    for (int n = 0; n < pContig->nGetNumberOfFragsInContig(); ++n)
      operation_.aReadsToRemove_.append(pContig->apLocatedFragment_[size_t(n)]);
  }
}

// The order of steps matters. The what-to-do choice is recorded first, the two sources of reads
// are checked against each other, the reads are settled, and the remaining choices are saved just
// before the operation runs.
bool guiRemoveReads::doIt() {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // Throws when no what-to-do toggle is set, before anything else has changed.
  deleteReadsOrPutInOwnContigValueChanged();
  RWTPtrOrderedVector<Contig> aContigs(0, "");
  std::vector<RWCString> aGone;
  checkIfUserSelectedAnyContigs(aContigs, aGone);
  // A dialog opened from a window starts with that window's reads in operation_, so selecting
  // contigs there is refused too, until the list is replaced.
  if ((aContigs.length() > 0 || !aGone.empty()) && operation_.aReadsToRemove_.length() > 0) {
    popupErrorMessage2(widPopupShell_,
                       "You read a file of reads and select contigs at the same time.  Do one or the other at a time.");
    return false;
  }
  if (!aGone.empty()) {
    // the reads of whatever contig now stands at that place are not the
    // ones the user chose
    RWCString soNames;
    for (const RWCString& so : aGone) soNames += " " + so;
    popupErrorMessage2(widPopupShell_,
                       "No reads were removed because these contigs of the list are no longer in the assembly (they "
                       "were joined, torn or removed since the list was made):%s",
                       soNames.data());
    return false;
  }
  // (with no read chosen nothing is removed, and the report says 0 reads)
  if (aContigs.length() > 0) contigsToRemoveToReadsToRemove(aContigs);
  // the listed reads may have gone while the dialog was open
  if (aContigs.length() == 0 && !aNamesOfListedReads_.empty() && !bTakeListedReadsStillInAssembly()) return false;
  // The No toggle being set stores "nobreak"; anything else stores "break".
  pCP->soRemoveReadsWhatToDoIfZeroDepthRegions_ = XmToggleButtonGetState(widBreakNo_) ? "nobreak" : "break";
  pCP->bRemoveReadsRecalculateConsensus_ = XmToggleButtonGetState(widRecalculateYes_);
  // Checking the box turns bRemoveReadsOKToAskUser_ off, so removeReadsFromWindow then runs the
  // removal without this window. Leaving it unchecked turns asking back on.
  if (operation_.bCalledFromReadPopupMenu_ && widCheckBox_)
    pCP->bRemoveReadsOKToAskUser_ = !XmToggleButtonGetState(widCheckBox_);
  // a window the operation closes is not told to the operation afterwards
  if (operation_.pContigWin_ && SorVel::pGlobalSorVel_->apContigWin_.indexByPointers(operation_.pContigWin_) < 0)
    operation_.pContigWin_ = nullptr;
  // Runs with the reads, the window and the parameters exactly as set above; none of the widgets
  // is read after this point.
  operation_.doItAlmostNoGui();
  return true;
}
