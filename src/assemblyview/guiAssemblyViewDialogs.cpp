// The Motif windows of the assembly view's dialogs. Each is made with new,
// owns its shell and deletes itself when dismissed; the dialogs of a view
// also go when the view goes.

#include "guiAssemblyViewDialogs.h"

#include <X11/IntrinsicP.h>
#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MainW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <vector>

#include "assembly.h"
#include "assemblyView.h"
#include "assemblyViewDialogs.h"
#include "breakIntoShorterLines.h"
#include "clScaffold.h"
#include "contig.h"
#include "contigEndPair.h"
#include "contigOrderEditing.h"
#include "editTags.h"
#include "guiApp.h"
#include "guiQuestions.h"
#include "guiUtilities.h"
#include "pointerVectorSort.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"

namespace {

// Every read and write of the assembly view's settings in this file goes through this global
// parameter object; read depth, for one, writes its "show read depth" setting here as soon as the
// toggle changes.
sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

// Gives null when no global SorVel exists; otherwise gives whatever assembly it holds, which may
// itself be null.
Assembly* pOpenAssembly() { return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr; }

// XmTextFieldGetString returns a copy that the caller must free with XtFree. The text is therefore
// copied into the RWCString before the free, and a null result reads as an empty string.
RWCString soTextOf(Widget w) {
  char* sz = XmTextFieldGetString(w);
  RWCString so(sz ? sz : "");
  XtFree(sz);
  return so;
}

// Motif takes a non-const char pointer here, hence the cast. The text is only read, and it is
// stored in the field at once.
void setTextOf(Widget w, const RWCString& so) { XmTextFieldSetString(w, const_cast<char*>(so.data())); }

// Motif's Boolean is compared with False instead of True, so any non-zero state counts as set.
bool bToggled(Widget w) { return XmToggleButtonGetState(w) != False; }

// Enter in a field moves the focus on, as Tab does.
void cbNextTabGroup(Widget w, XtPointer, XtPointer) { XmProcessTraversal(w, XmTRAVERSE_NEXT_TAB_GROUP); }

// The base of every dialog: its shell (a child of the parent shell), a main
// window with the Help menu and the form the dialog fills.
class viewDialog {
 public:
  // Null for the "Which Contigs" dialog, which belongs to no view. The reorient dialog also sets
  // it to null once it has deleted its view. Code that uses the view must test it first.
  assemblyView* pView_;
  Widget widShell_ = nullptr;
  Widget widForm_ = nullptr;

  // Builds the common frame: a top-level popup shell under the given parent, a main window, a menu
  // bar whose only menu is Help, and a form. Each subclass fills the form and then calls popUp.
  // The dialog is entered in the list of all dialogs, so that a closing view can find the dialogs
  // it owns.
  viewDialog(assemblyView* pView, Widget widParent, const char* szName, const char* szTitle) : pView_(pView) {
    // XmDO_NOTHING keeps the window manager's close from destroying the shell behind the dialog's
    // back. The close is routed to cbDismiss below instead, so the C++ object and its shell always
    // go together.
    widShell_ = XtVaCreatePopupShell(szName, topLevelShellWidgetClass, widParent, XmNtitle, szTitle, XmNtransient,
                                     False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    handleWindowManagerDelete2(widShell_, cbDismiss, this);
    Widget widMain = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widShell_, nullptr);
    Widget widBar = XmCreateMenuBar(widMain, const_cast<char*>("menubar"), nullptr, 0);
    XtManageChild(widBar);
    Widget widHelpMenu = XmCreatePulldownMenu(widBar, const_cast<char*>("Help"), nullptr, 0);
    Widget widHelp =
        XtVaCreateManagedWidget("Help", xmCascadeButtonWidgetClass, widBar, XmNsubMenuId, widHelpMenu, nullptr);
    // Motif places the menu named as menuHelpWidget at the right end of the bar.
    XtVaSetValues(widBar, XmNmenuHelpWidget, widHelp, nullptr);
    Widget widDoc = XtVaCreateManagedWidget("Show Documentation for Assembly View", xmPushButtonWidgetClass,
                                            widHelpMenu, nullptr);
    // The documentation callback looks up the current view through the global SorVel. It does not
    // use the dialog's own view.
    XtAddCallback(widDoc, XmNactivateCallback, cbDocumentation, this);
    widForm_ = XtVaCreateManagedWidget("form", xmFormWidgetClass, widMain, nullptr);
    // The destructor takes the entry out again. This lets assemblyViewDialogsViewClosing reach
    // every live dialog without a view having to track them one by one.
    allDialogs().push_back(this);
    // the view's dialogs go with the view, also those that hang from the
    // application so as to outlive its restarts
    if (pView_ && pView_->pDisplay_) guiWindowGoesWith(widShell_, pView_->pDisplay_->widTopLevel_);
  }
  // Called by dismiss, by assemblyViewDialogsViewClosing and by the reorient dialog's own apply.
  // The list entry is removed before the shell is destroyed, so a dialog being torn down is never
  // found by a later view close.
  virtual ~viewDialog() {
    allDialogs().erase(std::remove(allDialogs().begin(), allDialogs().end(), this), allDialogs().end());
    XtPopdown(widShell_);
    XtDestroyWidget(widShell_);
  }
  // Copying is deleted because the destructor destroys the shell and removes this exact pointer
  // from the list of all dialogs. A copy would destroy the same shell twice.
  viewDialog(const viewDialog&) = delete;
  viewDialog& operator=(const viewDialog&) = delete;

  // XtGrabNone makes the dialog modeless: the view and the other windows stay usable while it is
  // up.
  void popUp() { XtPopup(widShell_, XtGrabNone); }

  // Dismiss and the window manager's close: the dialog goes now, or once a
  // callback of its own that waits has returned.
  void dismiss() {
    guiCloseWindow(widShell_, [this] { delete this; });
  }

  // Adds a push button to the dialog's form and runs pfnAction with the dialog when it is pressed.
  // The action is stored in the button's XmNuserData, so only capture-less lambdas, which convert
  // to plain function pointers, can be passed. With traversal off, the button is skipped by Tab
  // and by the Enter-to-next-field chain.
  Widget widButton(const char* szName, void (*pfnAction)(viewDialog*)) {
    Widget w = XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, widForm_, XmNtraversalOn, False, XmNuserData,
                                       reinterpret_cast<XtPointer>(pfnAction), nullptr);
    XtAddCallback(w, XmNactivateCallback, cbAction, this);
    return w;
  }

  // A function-local static, so the list exists before the first dialog registers, whatever order
  // the statics start in. It holds raw pointers only; each dialog owns itself.
  static std::vector<viewDialog*>& allDialogs() {
    static std::vector<viewDialog*> a;
    return a;
  }

  // The window manager's close lands here with the dialog as client data.
  static void cbDismiss(Widget, XtPointer p, XtPointer) {
    guiRunInCallbackWrapper([p] { static_cast<viewDialog*>(p)->dismiss(); });
  }
  // The client data is not used; the view is looked up again when the callback runs. A dialog of
  // the "Which Contigs" kind, with no view, still shows the documentation whenever a view is open.
  static void cbDocumentation(Widget, XtPointer p, XtPointer) {
    guiRunInCallbackWrapper([p] {
      assemblyView* pView = SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssemblyView_ : nullptr;
      if (pView) pView->showDocumentationForAssemblyView();
      (void)p;
    });
  }
  // One callback serves every button made with widButton. The client data is the dialog, and the
  // action comes from the button's own userData. Both are read before the wrapper runs the action.
  static void cbAction(Widget w, XtPointer p, XtPointer) {
    XtPointer pData = nullptr;
    XtVaGetValues(w, XmNuserData, &pData, nullptr);
    void (*pfnAction)(viewDialog*) = reinterpret_cast<void (*)(viewDialog*)>(pData);
    guiRunInCallbackWrapper([p, pfnAction] { pfnAction(static_cast<viewDialog*>(p)); });
  }
};

// A dialog of a view hangs from that view's top-level shell. With no view, or a view without a
// display, it hangs from the application's top level instead.
Widget widViewShell(assemblyView* pView) {
  return pView && pView->pDisplay_ ? pView->pDisplay_->widTopLevel_ : GuiApp::pGetGuiApp()->widGetTopLevel();
}

// A form row: a label up to one position of the form and a text field from
// another to the right edge.
Widget widFieldRow(Widget widParent, const char* szLabel, const char* szField, const RWCString& soValue, int nLabelEnd,
                   int nFieldStart, unsigned char ucAlignment = XmALIGNMENT_BEGINNING) {
  Widget widRow = XtVaCreateManagedWidget("row", xmFormWidgetClass, widParent, XmNshadowThickness, 0, nullptr);
  XtVaCreateManagedWidget(szLabel, xmLabelWidgetClass, widRow, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                          XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION,
                          XmNrightPosition, nLabelEnd, XmNalignment, ucAlignment, nullptr);
  Widget widField = XtVaCreateManagedWidget(szField, xmTextFieldWidgetClass, widRow, XmNtopAttachment, XmATTACH_FORM,
                                            XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_POSITION,
                                            XmNleftPosition, nFieldStart, XmNrightAttachment, XmATTACH_FORM, nullptr);
  setTextOf(widField, soValue);
  XtAddCallback(widField, XmNactivateCallback, cbNextTabGroup, nullptr);
  return widField;
}

// A toggle row: an unlabelled toggle and, right of it, its text. With
// nIndicatorSize the toggle is a check box of that size.
Widget widToggleRow(Widget widParent, const char* szToggle, const char* szText, bool bSet, int nIndicatorSize = 0) {
  Widget widRow = XtVaCreateManagedWidget("toggleRow", xmFormWidgetClass, widParent, XmNshadowThickness, 0, nullptr);
  XmString xmsEmpty = XmStringCreateLocalized(const_cast<char*>(""));
  // At most 13 arguments are set: ten always and three more for a check box. The array of 16 holds
  // them.
  Arg aArgs[16];
  Cardinal n = 0;
  XtSetArg(aArgs[n], XmNlabelString, xmsEmpty), ++n;
  XtSetArg(aArgs[n], XmNset, bSet ? True : False), ++n;
  XtSetArg(aArgs[n], XmNtraversalOn, False), ++n;
  XtSetArg(aArgs[n], XmNmarginHeight, 0), ++n;
  XtSetArg(aArgs[n], XmNmarginWidth, 0), ++n;
  XtSetArg(aArgs[n], XmNshadowThickness, 0), ++n;
  XtSetArg(aArgs[n], XmNtopAttachment, XmATTACH_FORM), ++n;
  XtSetArg(aArgs[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
  XtSetArg(aArgs[n], XmNleftAttachment, XmATTACH_FORM), ++n;
  XtSetArg(aArgs[n], XmNleftOffset, 10), ++n;
  if (nIndicatorSize > 0) {
    XtSetArg(aArgs[n], XmNindicatorOn, True), ++n;
    XtSetArg(aArgs[n], XmNindicatorType, XmN_OF_MANY), ++n;
    XtSetArg(aArgs[n], XmNindicatorSize, nIndicatorSize), ++n;
  }
  // XmNlabelString takes its own copy of the compound string, so the empty string can be freed
  // just after the widget is made.
  Widget widToggle = XtCreateManagedWidget(szToggle, xmToggleButtonWidgetClass, widRow, aArgs, n);
  XmStringFree(xmsEmpty);
  XtVaCreateManagedWidget(szText, xmLabelWidgetClass, widRow, XmNalignment, XmALIGNMENT_BEGINNING, XmNtopAttachment,
                          XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET,
                          XmNleftWidget, widToggle, nullptr);
  return widToggle;
}

// A single-column vertical stack for rows. It stretches across the form and ends 10 pixels above
// widBottom. With no widTop it starts at the top of the form.
Widget widColumn(Widget widForm, Widget widTop, Widget widBottom) {
  return XtVaCreateManagedWidget("rowcol", xmRowColumnWidgetClass, widForm, XmNorientation, XmVERTICAL, XmNnumColumns,
                                 1, XmNpacking, XmPACK_COLUMN, XmNtopAttachment,
                                 widTop ? XmATTACH_WIDGET : XmATTACH_FORM, XmNtopWidget, widTop, XmNbottomAttachment,
                                 XmATTACH_WIDGET, XmNbottomWidget, widBottom, XmNbottomOffset, 10, XmNleftAttachment,
                                 XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
}

// Pins a button 10 pixels above the form's bottom, with its left edge at a fraction position. A
// right position is set only when nRight is above zero; with 0 the button keeps its natural width.
// For example, 70 and 90 give a button spanning the 70 to 90 percent band.
void placeBottom(Widget w, int nLeft, int nRight) {
  XtVaSetValues(w, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION,
                XmNleftPosition, nLeft, nullptr);
  if (nRight > 0) XtVaSetValues(w, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, nRight, nullptr);
}

// ---- Which Contigs to Show in Assembly View ----

class guiAssemblyViewIncludeContigs : public viewDialog {
 public:
  // The four fields read back on Apply, in the same order as the includeContigsFields members.
  Widget widReadsOrLessText_, widBasesOrLessText_, widDepthText_, widOnlyTheseContigsText_;

  // This dialog has no view: it hangs from the application's top level and is never matched by
  // assemblyViewDialogsViewClosing. It therefore stays open when the view restarts.
  guiAssemblyViewIncludeContigs()
      : viewDialog(nullptr, GuiApp::pGetGuiApp()->widGetTopLevel(), "includeContigs",
                   "Which Contigs to Show in Assembly View") {
    // The fields are read as raw text and passed on without checks here. Checking and applying
    // them is left to bIncludeContigsApply, whose result this button ignores.
    Widget widApply = widButton("Apply and Restart Assembly View", [](viewDialog* p) {
      guiAssemblyViewIncludeContigs* pThis = static_cast<guiAssemblyViewIncludeContigs*>(p);
      includeContigsFields fields;
      fields.soReadsOrLess = soTextOf(pThis->widReadsOrLessText_);
      fields.soBasesOrLess = soTextOf(pThis->widBasesOrLessText_);
      fields.soDepth = soTextOf(pThis->widDepthText_);
      fields.soOnlyTheseContigs = soTextOf(pThis->widOnlyTheseContigsText_);
      bIncludeContigsApply(fields);
    });
    placeBottom(widApply, 10, 0);
    Widget widDismiss = widButton("Dismiss", [](viewDialog* p) { p->dismiss(); });
    placeBottom(widDismiss, 70, 90);
    // The column is built after the Apply button, because its bottom attaches to Apply.
    Widget widRows = widColumn(widForm_, nullptr, widApply);
    // Initial field texts come from the current parameters, so reopening the dialog shows the
    // values now in force.
    const includeContigsFields f = includeContigsFieldsFromParameters();
    widReadsOrLessText_ = widFieldRow(widRows, "exclude contig if this many reads or less",
                                      "PelorunExcludeContigIfOnlyThisManyReadsOrLess", f.soReadsOrLess, 60, 70,
                                      XmALIGNMENT_END);
    widBasesOrLessText_ = widFieldRow(widRows, "exclude contig if this many bases or less",
                                      "PelorunExcludeContigIfThisManyBasesOrLess", f.soBasesOrLess, 60, 70,
                                      XmALIGNMENT_END);
    widDepthText_ = widFieldRow(widRows, "exclude contig if depth of coverage greater than this",
                                "PelorunExcludeContigIfDepthOfCoverageGreaterThanThis", f.soDepth, 60, 70,
                                XmALIGNMENT_END);
    widOnlyTheseContigsText_ = widFieldRow(widRows, "Just show these contigs:", "OnlyIncludeTheseContigs",
                                           f.soOnlyTheseContigs, 60, 70, XmALIGNMENT_END);
    popUp();
  }
};

// ---- Show Read Depth ----

class guiAssemblyViewReadDepth : public viewDialog {
 public:
  // The three toggles and three text fields of the read-depth settings, read back together on
  // Apply.
  Widget widShowReadDepth_, widQuality_, widDiscrepancies_, widDiscrepancyQuality_, widHorizontalLines_, widMaxDepth_;

  explicit guiAssemblyViewReadDepth(assemblyView* pView)
      : viewDialog(pView, widViewShell(pView), "Show_Read_Depth", "Show Read Depth") {
    // the width goes to the form: a width set on the shell alone left it one
    // pixel high
    XtVaSetValues(widForm_, XmNwidth, static_cast<Dimension>(pCP()->nAssemblyViewReadDepthWindowWidth_), nullptr);
    // Apply gathers the whole form into readDepthFields and hands it to bReadDepthApply with this
    // dialog's view. That view may be null.
    Widget widApply = widButton("Apply", [](viewDialog* p) {
      guiAssemblyViewReadDepth* pThis = static_cast<guiAssemblyViewReadDepth*>(p);
      readDepthFields fields;
      fields.bShowReadDepth = bToggled(pThis->widShowReadDepth_);
      fields.soReadDepthQuality = soTextOf(pThis->widQuality_);
      fields.bShowMultipleDiscrepancies = bToggled(pThis->widDiscrepancies_);
      fields.soDiscrepancyQuality = soTextOf(pThis->widDiscrepancyQuality_);
      fields.bHorizontalLines = bToggled(pThis->widHorizontalLines_);
      fields.soMaxReadDepth = soTextOf(pThis->widMaxDepth_);
      // The toggle states and the raw texts go over as they stand; parsing them is left to
      // bReadDepthApply.
      bReadDepthApply(pThis->pView_, fields);
    });
    placeBottom(widApply, 10, 0);
    Widget widDismiss = widButton("Dismiss", [](viewDialog* p) { p->dismiss(); });
    // Dismiss is attached by its right edge at 70 percent, so it ends there, unlike the buttons
    // placed with placeBottom.
    XtVaSetValues(widDismiss, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, XmNrightAttachment,
                  XmATTACH_POSITION, XmNrightPosition, 70, nullptr);
    Widget widRows = widColumn(widForm_, nullptr, widApply);
    const readDepthFields f = readDepthFieldsFromParameters();
    widShowReadDepth_ = widToggleRow(widRows, "AssemblyViewShowReadDepth", "show read depth", f.bShowReadDepth, 20);
    // The "show read depth" toggle acts at once, without waiting for Apply. See
    // showReadDepthValueChanged.
    XtAddCallback(widShowReadDepth_, XmNvalueChangedCallback, cbShowReadDepthValueChanged, this);
    widQuality_ = widFieldRow(widRows, "quality to be used for read depth calc", "AssemblyViewReadDepthQuality",
                              f.soReadDepthQuality, 70, 80);
    widDiscrepancies_ = widToggleRow(widRows, "AssemblyViewShowMultipleHighQualityDiscrepancies",
                                     "show multiple discrepancies (substitions--yellow, indels--magenta)",
                                     f.bShowMultipleDiscrepancies, 20);
    widDiscrepancyQuality_ =
        widFieldRow(widRows, "multiple discrepancies min quality",
                    "NavigateByHighlyDiscrepantPositionsIgnoreBasesBelowThisQuality", f.soDiscrepancyQuality, 70, 80);
    widHorizontalLines_ = widToggleRow(widRows, "AssemblyViewDepthScaleHorizontalLines",
                                       "make read depth horizontal lines across window", f.bHorizontalLines, 20);
    widMaxDepth_ = widFieldRow(widRows, "max read depth", "AssemblyViewMaxReadDepth", f.soMaxReadDepth, 70, 80);
    // Runs once at start so the quality row's sensitivity matches the toggle's initial state. It
    // also writes that initial state back into the parameters.
    showReadDepthValueChanged();
    popUp();
  }

  // The toggle writes the global parameter directly. It greys out only the read-depth quality row:
  // XtParent of the field is the row form, which holds both the label and the field. The other
  // rows stay editable whatever the toggle's state.
  void showReadDepthValueChanged() {
    const bool bOn = bToggled(widShowReadDepth_);
    pCP()->bAssemblyViewShowReadDepth_ = bOn;
    setSensitive(XtParent(widQuality_), bOn);
  }

  static void cbShowReadDepthValueChanged(Widget, XtPointer p, XtPointer) {
    guiRunInCallbackWrapper([p] { static_cast<guiAssemblyViewReadDepth*>(p)->showReadDepthValueChanged(); });
  }
};

// ---- Which Tag Types To Show In Assembly View ----

class guiAssemblyViewShowTags : public viewDialog {
 public:
  // aRows_ holds the tag types as read at open time. The three widget vectors run parallel to it,
  // with index n in each being the same row; OK and the toggle callback both rely on that order.
  std::vector<tagTypeRow> aRows_;
  std::vector<Widget> aToggleButtons_, aLineNumberFields_, aTagTypeForms_;
  // Red marks a row whose tag type is shown. The normal colour is read from the first row form
  // before any row is painted red.
  Pixel ulSelectedBackground_ = 0;
  Pixel ulNormalBackground_ = 0;
  Widget widClipWindow_ = nullptr;
  Widget widRowColumn_ = nullptr;
  // the clip window's size at its last resize
  Dimension nClipWidth_ = 0, nClipHeight_ = 0;
  // the size the rows need
  Dimension nRowsWidth_ = 0, nRowsHeight_ = 0;
  // Stays false until the constructor has recorded the rows' natural size. Resize callbacks that
  // come during construction, for example from popUp, are ignored until then.
  bool bWindowCreated_ = false;

  // Layout runs top to bottom: instructions, then a scrolled list of one row per tag type, then OK
  // and Dismiss at the bottom. Each row is a toggle, a two-column line-number field and the tag
  // type's name.
  explicit guiAssemblyViewShowTags(assemblyView* pView)
      : viewDialog(pView, widViewShell(pView), "guiAssemblyViewShowTags", "Which Tag Types To Show In Assembly View") {
    Widget widInstructions = XtVaCreateManagedWidget(
        "instructions", xmTextWidgetClass, widForm_, XmNeditMode, XmMULTI_LINE_EDIT, XmNrows, 4, XmNcolumns, 50,
        XmNeditable, False, XmNcursorPositionVisible, False, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
        XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
    // The instructions text widget is read-only, with no cursor shown; it serves as a multi-line
    // label.
    XmTextSetString(widInstructions, const_cast<char*>(soTagTypesInstructions().data()));
    Widget widDismiss = widButton("Dismiss", [](viewDialog* p) { p->dismiss(); });
    XtVaSetValues(widDismiss, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment,
                  XmATTACH_POSITION, XmNleftPosition, 70, nullptr);
    // OK works on a copy of the rows so that aRows_ keeps the values read at open time. Each copy
    // takes its toggle state and the raw line-number text at the same index. The copies are then
    // passed to bTagTypesOK, whose result is ignored here.
    Widget widOK = widButton("OK", [](viewDialog* p) {
      guiAssemblyViewShowTags* pThis = static_cast<guiAssemblyViewShowTags*>(p);
      std::vector<tagTypeRow> aRows = pThis->aRows_;
      for (size_t n = 0; n < aRows.size(); ++n) {
        aRows[n].bShown = bToggled(pThis->aToggleButtons_[n]);
        aRows[n].soLine = soTextOf(pThis->aLineNumberFields_[n]);
      }
      bTagTypesOK(pThis->pView_, aRows);
    });
    XtVaSetValues(widOK, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, XmNrightAttachment,
                  XmATTACH_POSITION, XmNrightPosition, 30, nullptr);
    // With the automatic scrolling policy, Motif makes its own clip window and scroll bars. The
    // 270 by 420 size is only the initial request.
    Widget widScrolled = XtVaCreateManagedWidget(
        "scrolled", xmScrolledWindowWidgetClass, widForm_, XmNscrollingPolicy, XmAUTOMATIC, XmNscrollBarDisplayPolicy,
        XmSTATIC, XmNwidth, 270, XmNheight, 420, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widInstructions,
        XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widOK, XmNbottomOffset, 20, XmNleftAttachment,
        XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
    Widget widRows = XtVaCreateManagedWidget("rowcol", xmRowColumnWidgetClass, widScrolled, XmNorientation,
                                             XmVERTICAL, XmNnumColumns, 1, XmNpacking, XmPACK_COLUMN, nullptr);
    widRowColumn_ = widRows;
    // the rows take the size of the window that shows them
    XtVaGetValues(widScrolled, XmNclipWindow, &widClipWindow_, nullptr);
    if (widClipWindow_) XtAddCallback(widClipWindow_, XmNresizeCallback, cbResizeWindow, this);
    ulSelectedBackground_ = ulGetXColorForColorName("red");
    aRows_ = aTagTypeRowsFromParameters();
    for (size_t n = 0; n < aRows_.size(); ++n) {
      const tagTypeRow& row = aRows_[n];
      Widget widRow = XtVaCreateManagedWidget("tagTypeForm", xmFormWidgetClass, widRows, XmNmarginHeight, 0,
                                              XmNmarginWidth, 0, XmNshadowThickness, 0, nullptr);
      // The background is read from the first row before that row can be painted red. The colour
      // read is therefore always the unselected one, even when the first tag type is shown.
      if (n == 0) XtVaGetValues(widRow, XmNbackground, &ulNormalBackground_, nullptr);
      if (row.bShown) XtVaSetValues(widRow, XmNbackground, ulSelectedBackground_, nullptr);
      XmString xmsEmpty = XmStringCreateLocalized(const_cast<char*>(""));
      Widget widToggle = XtVaCreateManagedWidget(
          "toggleButton", xmToggleButtonWidgetClass, widRow, XmNlabelString, xmsEmpty, XmNset, row.bShown ? True : False,
          XmNmarginHeight, 0, XmNmarginWidth, 0, XmNshadowThickness, 0, XmNtopAttachment, XmATTACH_FORM,
          XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, nullptr);
      XmStringFree(xmsEmpty);
      // All toggles share one callback with the dialog as client data; it finds its row by
      // comparing widgets.
      XtAddCallback(widToggle, XmNvalueChangedCallback, cbToggleButtonValueChanged, this);
      Widget widLine = XtVaCreateManagedWidget("lineNumber", xmTextFieldWidgetClass, widRow, XmNcolumns, 2,
                                               XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                               XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widToggle, nullptr);
      setTextOf(widLine, row.soLine);
      aToggleButtons_.push_back(widToggle);
      aLineNumberFields_.push_back(widLine);
      aTagTypeForms_.push_back(widRow);
      // The tag type's text becomes the label's widget name, and Motif shows a label's name when
      // no labelString is given.
      XtVaCreateManagedWidget(row.soTagType.data(), xmLabelWidgetClass, widRow, XmNtopAttachment, XmATTACH_FORM,
                              XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
                              widLine, XmNrightAttachment, XmATTACH_FORM, nullptr);
    }
    popUp();
    // from now on the rows keep the size they are given
    XtVaGetValues(widRows, XmNwidth, &nRowsWidth_, XmNheight, &nRowsHeight_, nullptr);
    // From here on the row column no longer resizes itself to fit its children. The size that
    // resizeWindow sets therefore stays in force.
    XtVaSetValues(widRows, XmNresizeWidth, False, XmNresizeHeight, False, nullptr);
    bWindowCreated_ = true;
  }

  // The callback is removed only while the clip window still exists and is not already being torn
  // down; otherwise a later resize could call into a freed dialog. The base class destructor then
  // destroys the shell.
  ~guiAssemblyViewShowTags() override {
    if (widClipWindow_ && !widClipWindow_->core.being_destroyed)
      XtRemoveCallback(widClipWindow_, XmNresizeCallback, cbResizeWindow, this);
  }

  // The rows as large as the clip window, but never smaller than they need
  // to be: squeezed into a smaller one they could no longer be read or
  // scrolled to.
  void resizeWindow() {
    // Callbacks before the natural size is known, or with no clip window, do nothing.
    if (!bWindowCreated_ || !widClipWindow_) return;
    XtVaGetValues(widClipWindow_, XmNwidth, &nClipWidth_, XmNheight, &nClipHeight_, nullptr);
    // Each side takes the larger of the two. For example, a 300 by 500 clip window with rows
    // needing 250 by 600 gives rows of 300 by 600: the width fills the window, and the height
    // keeps the vertical scroll.
    XtVaSetValues(widRowColumn_, XmNwidth, std::max(nClipWidth_, nRowsWidth_), XmNheight,
                  std::max(nClipHeight_, nRowsHeight_), nullptr);
  }

  static void cbResizeWindow(Widget, XtPointer p, XtPointer) {
    guiRunInCallbackWrapper([p] { static_cast<guiAssemblyViewShowTags*>(p)->resizeWindow(); });
  }

  // The toggle's visible state changes at once. Its row turns red when set and takes the normal
  // background when cleared. The setting itself is only read back when OK is pressed.
  static void cbToggleButtonValueChanged(Widget w, XtPointer p, XtPointer) {
    guiAssemblyViewShowTags* pThis = static_cast<guiAssemblyViewShowTags*>(p);
    for (size_t n = 0; n < pThis->aToggleButtons_.size(); ++n)
      if (pThis->aToggleButtons_[n] == w)
        XtVaSetValues(pThis->aTagTypeForms_[n], XmNbackground,
                      bToggled(w) ? pThis->ulSelectedBackground_ : pThis->ulNormalBackground_, nullptr);
  }
};

// ---- What to Show in Assembly View ----

class guiAssemblyViewWhatToShow : public viewDialog {
 public:
  // The mode 's' builds the sequence-match form; any other mode builds the pair form. The 'f' mode
  // also chooses the pair title. updateSensitivity acts only for 's', since the other mode leaves
  // those widgets null.
  char cMode_;
  // mode 's'
  Widget widMinmatch_ = nullptr, widMinscore_ = nullptr, widOtherOptions_ = nullptr;
  Widget widDoNotShowAny_ = nullptr, widFilterBySize_ = nullptr, widMinSize_ = nullptr, widMaxSize_ = nullptr;
  Widget widBetween_ = nullptr, widWithin_ = nullptr, widDirect_ = nullptr, widInverted_ = nullptr;
  Widget widOnlyRegion_ = nullptr, widContig_ = nullptr, widLeft_ = nullptr, widRight_ = nullptr;
  Widget widOnlyEnds_ = nullptr, widDistance_ = nullptr, widMinSimilarity_ = nullptr, widBanded_ = nullptr;
  // mode 'f'
  Widget widAll_ = nullptr, widNone_ = nullptr, widOnlyFiltered_ = nullptr;
  Widget widClose_ = nullptr, widHowMany_ = nullptr, widExpected_ = nullptr;
  Widget widShowAllTemplates_ = nullptr, widDoNotShowSpecified_ = nullptr;
  Widget widShowDepth_ = nullptr, widShowEach_ = nullptr, widShowGapSpanning_ = nullptr, widShowBetween_ = nullptr,
         widShowLegs_ = nullptr;

  // Both modes share the shell's name and differ in title. Dismiss is placed first, because the
  // sequence-match layout attaches its lower frame to it. It sits at 70 to 90 percent for pairs
  // and is centred at 40 to 60 percent otherwise.
  guiAssemblyViewWhatToShow(assemblyView* pView, char cMode)
      : viewDialog(pView, widViewShell(pView), "What to Show in Assembly View",
                   cMode == 'f' ? "Which Fwd/Rev Pairs to Show in Assembly View"
                                : "Which Sequence Matches to Show in Assembly View"),
        cMode_(cMode) {
    Widget widDismiss = widButton("Dismiss", [](viewDialog* p) { p->dismiss(); });
    placeBottom(widDismiss, cMode == 'f' ? 70 : 40, cMode == 'f' ? 90 : 60);
    if (cMode == 's')
      makeSequenceMatchWidgets(widDismiss);
    else
      makePairWidgets();
    popUp();
  }

  // A toggle inside a radio box, which Motif keeps one-of-many.
  Widget widRadioToggle(Widget widRadio, const char* szName, bool bSet) {
    return XtVaCreateManagedWidget(szName, xmToggleButtonWidgetClass, widRadio, XmNset, bSet ? True : False, nullptr);
  }

  // Two framed parts. The upper one runs the sequence-match script with minmatch, minscore and
  // free-form options. The lower one is the filter form with its own Apply button. This Apply is
  // not made with widButton, so it calls apply through cbApply.
  void makeSequenceMatchWidgets(Widget widDismiss) {
    const sorvelParameters* p = pCP();
    Widget widFrame = XtVaCreateManagedWidget("trindle_frame", xmFrameWidgetClass, widForm_, XmNtopAttachment,
                                              XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                              XmATTACH_FORM, nullptr);
    Widget widTrindle = XtVaCreateManagedWidget("trindle_form", xmFormWidgetClass, widFrame, nullptr);
    Widget widRun = XtVaCreateManagedWidget("run trindle", xmPushButtonWidgetClass, widTrindle, XmNtopAttachment,
                                            XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM,
                                            XmNleftOffset, 10, nullptr);
    XtAddCallback(widRun, XmNactivateCallback, cbRunTrindle, this);
    Widget widWith = XtVaCreateManagedWidget("with -minmatch", xmLabelWidgetClass, widTrindle, XmNtopAttachment,
                                             XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widRun, XmNleftAttachment,
                                             XmATTACH_WIDGET, XmNleftWidget, widRun, XmNleftOffset, 10, nullptr);
    widMinmatch_ = XtVaCreateManagedWidget("minmatch", xmTextFieldWidgetClass, widTrindle, XmNcolumns, 5,
                                           XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widRun,
                                           XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widWith, nullptr);
    // The two numeric parameters are shown as their decimal text. Whatever the user types is
    // passed on as text when the script runs.
    setTextOf(widMinmatch_, RWCString(static_cast<long>(p->nAssemblyViewTrindleMinmatch_)));
    Widget widScore = XtVaCreateManagedWidget("-minscore", xmLabelWidgetClass, widTrindle, XmNtopAttachment,
                                              XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widRun, XmNleftAttachment,
                                              XmATTACH_WIDGET, XmNleftWidget, widMinmatch_, XmNleftOffset, 10, nullptr);
    widMinscore_ = XtVaCreateManagedWidget("minscore", xmTextFieldWidgetClass, widTrindle, XmNcolumns, 5,
                                           XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widRun,
                                           XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widScore, nullptr);
    setTextOf(widMinscore_, RWCString(static_cast<long>(p->nAssemblyViewTrindleMinscore_)));
    Widget widOther = XtVaCreateManagedWidget("other trindle options:", xmLabelWidgetClass, widTrindle,
                                              XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widMinmatch_,
                                              XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, widWith,
                                              nullptr);
    widOtherOptions_ = XtVaCreateManagedWidget(
        "other_trindle_options", xmTextFieldWidgetClass, widTrindle, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
        widMinmatch_, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widOther, XmNbottomAttachment, XmATTACH_FORM,
        XmNbottomOffset, 10, nullptr);
    Widget widFrame2 = XtVaCreateManagedWidget("frame2", xmFrameWidgetClass, widForm_, XmNtopAttachment, XmATTACH_WIDGET,
                                               XmNtopWidget, widFrame, XmNbottomAttachment, XmATTACH_WIDGET,
                                               XmNbottomWidget, widDismiss, XmNleftAttachment, XmATTACH_FORM,
                                               XmNrightAttachment, XmATTACH_FORM, nullptr);
    Widget widForm3 = XtVaCreateManagedWidget("form3", xmFormWidgetClass, widFrame2, nullptr);
    Widget widApply = XtVaCreateManagedWidget("Apply", xmPushButtonWidgetClass, widForm3, XmNtraversalOn, False,
                                              XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
                                              XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, nullptr);
    XtAddCallback(widApply, XmNactivateCallback, cbApply, this);
    Widget widRows = widColumn(widForm3, nullptr, widApply);
    const sequenceMatchFields f = sequenceMatchFieldsFromParameters();
    widDoNotShowAny_ = widToggleRow(widRows, "doNotShowAnySeqMatches", "do not show any sequence matches at all",
                                    f.bDoNotShowAny);
    widFilterBySize_ = widToggleRow(widRows, "filterSeqMatchesBySize", "filter seq matches by size", f.bFilterBySize);
    // The min and max size fields join the same row form as the filter-by-size toggle, so they
    // appear on one line.
    Widget widSizeRow = XtParent(widFilterBySize_);
    // The label made by widToggleRow carries the toggle's text as its widget name. The leading
    // asterisk makes the search reach any depth below the row.
    Widget widPrevious = XtNameToWidget(widSizeRow, "*filter seq matches by size");
    // The lambda holds widPrevious by reference and moves it along. Each label attaches 10 pixels
    // right of the field before it, starting after the toggle's text.
    auto sizeField = [&](const char* szLabel, const char* szName, const RWCString& soValue) {
      Widget widLabel = XtVaCreateManagedWidget(szLabel, xmLabelWidgetClass, widSizeRow, XmNtopAttachment,
                                                XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
                                                widPrevious, XmNleftOffset, 10, nullptr);
      Widget widField = XtVaCreateManagedWidget(szName, xmTextFieldWidgetClass, widSizeRow, XmNcolumns, 7,
                                                XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET,
                                                XmNleftWidget, widLabel, nullptr);
      setTextOf(widField, soValue);
      widPrevious = widField;
      return widField;
    };
    widMinSize_ = sizeField("min size:", "seqMatchesMinSize", f.soMinSize);
    widMaxSize_ = sizeField("max size:", "seqMatchesMaxSize", f.soMaxSize);
    // Turning filtering by size on or off changes which fields are editable. The same callback is
    // hooked to the region and ends toggles.
    XtAddCallback(widFilterBySize_, XmNvalueChangedCallback, cbSensitivity, this);
    widBetween_ = widToggleRow(widRows, "AssemblyViewOKToShowSequenceMatchesBetweenContigs",
                               "ok to show sequence matches between contigs", f.bBetweenContigs);
    widWithin_ = widToggleRow(widRows, "AssemblyViewOKToShowSequenceMatchesWithinContigs",
                              "ok to show sequence matches within contigs", f.bWithinContigs);
    widDirect_ =
        widToggleRow(widRows, "AssemblyViewOKToShowDirectSequenceMatches", "ok to show direct sequence matches", f.bDirect);
    widInverted_ = widToggleRow(widRows, "AssemblyViewOKToShowInvertedSequenceMatches",
                                "ok to show inverted sequence matches", f.bInverted);
    widOnlyRegion_ = widToggleRow(widRows, "AssemblyViewOnlyShowSequenceMatchesToAParticularRegion",
                                  "only show sequence matches to this region:", f.bOnlyRegion);
    XtAddCallback(widOnlyRegion_, XmNvalueChangedCallback, cbSensitivity, this);
    Widget widRegion = XtVaCreateManagedWidget("onlyShowSequenceMatchesToAParticularRegionForm2", xmFormWidgetClass,
                                               widRows, nullptr);
    // Restarting the chain lets the first region label attach to the form itself with a 40-pixel
    // indent. The labels after it sit 5 pixels right of the field before them.
    widPrevious = nullptr;
    auto regionField = [&](const char* szLabel, const char* szName, int nColumns, const RWCString& soValue) {
      Widget widLabel = XtVaCreateManagedWidget(szLabel, xmLabelWidgetClass, widRegion, XmNtopAttachment, XmATTACH_FORM,
                                                XmNleftAttachment, widPrevious ? XmATTACH_WIDGET : XmATTACH_FORM,
                                                XmNleftWidget, widPrevious, XmNleftOffset, widPrevious ? 5 : 40,
                                                nullptr);
      Widget widField = XtVaCreateManagedWidget(szName, xmTextFieldWidgetClass, widRegion, XmNcolumns, nColumns,
                                                XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET,
                                                XmNleftWidget, widLabel, nullptr);
      setTextOf(widField, soValue);
      widPrevious = widField;
      return widField;
    };
    widContig_ = regionField("contig:", "contig", 10, f.soContig);
    widLeft_ = regionField("left pos:", "left pos", 7, f.soLeft);
    widRight_ = regionField("right pos:", "right pos", 7, f.soRight);
    widOnlyEnds_ = widToggleRow(widRows, "AssemblyViewOnlyShowSequenceMatchesToEndsOfContigs",
                                "only show sequence matches to ends of contigs", f.bOnlyEnds);
    XtAddCallback(widOnlyEnds_, XmNvalueChangedCallback, cbSensitivity, this);
    Widget widEnds = XtVaCreateManagedWidget("onlyShowSequenceMatchesToEndsOfContigsForm2", xmFormWidgetClass, widRows,
                                             nullptr);
    widPrevious = nullptr;
    Widget widDistanceLabel = XtVaCreateManagedWidget("max distance from end of contig:", xmLabelWidgetClass, widEnds,
                                                      XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                                      XmATTACH_FORM, XmNleftOffset, 40, nullptr);
    widDistance_ = XtVaCreateManagedWidget("distance", xmTextFieldWidgetClass, widEnds, XmNcolumns, 10,
                                           XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET,
                                           XmNleftWidget, widDistanceLabel, nullptr);
    setTextOf(widDistance_, f.soDistance);
    Widget widSimilarity = XtVaCreateManagedWidget("filterSeqMatchesBySimilarityForm", xmFormWidgetClass, widRows,
                                                   nullptr);
    Widget widSimilarityLabel = XtVaCreateManagedWidget("minimum % similarity:", xmLabelWidgetClass, widSimilarity,
                                                        XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                                        XmATTACH_FORM, nullptr);
    widMinSimilarity_ = XtVaCreateManagedWidget("seqMatchesMinSimilarity", xmTextFieldWidgetClass, widSimilarity,
                                                XmNcolumns, 7, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                                XmATTACH_WIDGET, XmNleftWidget, widSimilarityLabel, nullptr);
    setTextOf(widMinSimilarity_, f.soMinSimilarity);
    Widget widBandedRow = XtVaCreateManagedWidget("compareContigsUseBandedRatherThanFullSmithWatermanForm",
                                                  xmFormWidgetClass, widRows, nullptr);
    Widget widBandedLabel = XtVaCreateManagedWidget("Type of Smith/Waterman alignment:", xmLabelWidgetClass,
                                                    widBandedRow, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                                    XmATTACH_FORM, nullptr);
    // Only the Banded toggle is stored. The radio box keeps Full as its complement, so the Banded
    // state alone gives the choice.
    Widget widRadio = XmCreateRadioBox(widBandedRow, const_cast<char*>("radio"), nullptr, 0);
    XtVaSetValues(widRadio, XmNorientation, XmHORIZONTAL, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNborderWidth, 0,
                  XmNshadowThickness, 0, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET,
                  XmNleftWidget, widBandedLabel, nullptr);
    XtManageChild(widRadio);
    widBanded_ = widRadioToggle(widRadio, "Banded", f.bBanded);
    widRadioToggle(widRadio, "Full (takes a long time)", !f.bBanded);
    // Run once so that the greyed-out fields match the initial toggle states.
    updateSensitivity();
  }

  // Layout: the inconsistent-pairs radio at the top, then the confirmation fields, then the file
  // of templates not to show with its radio and re-read button, then the show toggles, with Apply
  // at the bottom.
  void makePairWidgets() {
    Widget widApply = widButton("Apply", [](viewDialog* p) { static_cast<guiAssemblyViewWhatToShow*>(p)->apply(); });
    placeBottom(widApply, 10, 30);
    // The initial values come from the view, not only from the parameters. The view may be null
    // here.
    const pairFields f = pairFieldsFromView(pView_);
    Widget widLabel = XtVaCreateManagedWidget("Show Inconsistent Forward/Reverse Pairs:", xmLabelWidgetClass, widForm_,
                                              XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                                              nullptr);
    Widget widRadio = XmCreateRadioBox(widForm_, const_cast<char*>("radio"), nullptr, 0);
    XtVaSetValues(widRadio, XmNorientation, XmHORIZONTAL, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                  XmATTACH_WIDGET, XmNleftWidget, widLabel, nullptr);
    XtManageChild(widRadio);
    // The radio maps the number in nWhichInconsistent: 3 shows all, 1 shows none, 2 shows only
    // filtered. Any other value leaves all three unset.
    widAll_ = widRadioToggle(widRadio, "all", f.nWhichInconsistent == 3);
    widNone_ = widRadioToggle(widRadio, "none", f.nWhichInconsistent == 1);
    widOnlyFiltered_ = widRadioToggle(widRadio, "only filtered", f.nWhichInconsistent == 2);
    Widget widFields = XtVaCreateManagedWidget("rowcol", xmRowColumnWidgetClass, widForm_, XmNtopAttachment,
                                               XmATTACH_WIDGET, XmNtopWidget, widRadio, XmNleftAttachment,
                                               XmATTACH_FORM, XmNleftOffset, 20, XmNrightAttachment, XmATTACH_FORM,
                                               nullptr);
    widClose_ = widFieldRow(widFields, "pairs how close (both mates) to confirm",
                            "AssemblyViewFilterInconsistentFwdRevPairsIfThisClose", f.soClose, 70, 80);
    widHowMany_ = widFieldRow(widFields, "# of pairs to confirm",
                              "AssemblyViewHowManyPairsToConfirmAnInconsistentFwdRevPair", f.soHowMany, 70, 80);
    widExpected_ = widFieldRow(widFields, "expected # of confirmed inconsistent pairs",
                               "AssemblyViewExpectedRandomConfirmedInconsistentFwdRevPairs", f.soExpected, 70, 80);
    // The label names the file now in the parameters. Reading the file again does not change this
    // text.
    const RWCString soFileLabel =
        "Do not show templates (in file " + pCP()->filAssemblyViewFileOfTemplatesToNotShow_ + ")";
    Widget widFileLabel = XtVaCreateManagedWidget(soFileLabel.data(), xmLabelWidgetClass, widForm_, XmNtopAttachment,
                                                  XmATTACH_WIDGET, XmNtopWidget, widFields, XmNleftAttachment,
                                                  XmATTACH_FORM, nullptr);
    Widget widTemplates = XmCreateRadioBox(widForm_, const_cast<char*>("radio"), nullptr, 0);
    XtVaSetValues(widTemplates, XmNorientation, XmHORIZONTAL, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                  widFileLabel, XmNleftAttachment, XmATTACH_FORM, nullptr);
    XtManageChild(widTemplates);
    widShowAllTemplates_ = widRadioToggle(widTemplates, "show all templates", !f.bDoNotShowSpecifiedTemplates);
    widDoNotShowSpecified_ =
        widRadioToggle(widTemplates, "do not show specified templates", f.bDoNotShowSpecifiedTemplates);
    Widget widReread = XtVaCreateManagedWidget("re-read file", xmPushButtonWidgetClass, widForm_, XmNtraversalOn, False,
                                               XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, widTemplates,
                                               XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widTemplates,
                                               XmNleftOffset, 10, nullptr);
    XtAddCallback(widReread, XmNactivateCallback, cbReread, this);
    // The show toggles fill the space between the templates radio and Apply.
    Widget widRows = XtVaCreateManagedWidget(
        "rowcol", xmRowColumnWidgetClass, widForm_, XmNorientation, XmVERTICAL, XmNnumColumns, 1, XmNpacking,
        XmPACK_COLUMN, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widTemplates, XmNbottomAttachment,
        XmATTACH_WIDGET, XmNbottomWidget, widApply, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
        XmATTACH_FORM, nullptr);
    widShowDepth_ = widToggleRow(widRows, "ShowDepth", "show consistent fwd/rev pair depth", f.bShowDepth);
    widShowEach_ = widToggleRow(widRows, "ShowEachConsistentFwdRevPair",
                                "show each consistent fwd/rev pair within contigs", f.bShowEachConsistent);
    widShowGapSpanning_ =
        widToggleRow(widRows, "ShowGapSpanningFwdRevPairs", "show gap-spanning fwd/rev pairs", f.bShowGapSpanning);
    widShowBetween_ = widToggleRow(widRows, "ShowConsistentFwdRevPairsBetweenDifferentScaffolds",
                                   "show consistent fwd/rev pairs between diff scaffolds", f.bShowBetweenScaffolds);
    widShowLegs_ = widToggleRow(widRows, "ShowLegsOnSquaresForConsistentFwdRevPairs",
                                "show legs on squares for consistent fwd/rev pairs", f.bShowLegs);
  }

  // In 's' mode, the min and max size fields follow the filter-by-size toggle, the contig and
  // position fields follow "only this region", and the distance field follows "only ends".
  // Greyed-out fields still keep their text, and apply still reads it.
  void updateSensitivity() {
    if (cMode_ != 's') return;
    setSensitive(widMinSize_, bToggled(widFilterBySize_));
    setSensitive(widMaxSize_, bToggled(widFilterBySize_));
    for (Widget w : {widContig_, widLeft_, widRight_}) setSensitive(w, bToggled(widOnlyRegion_));
    setSensitive(widDistance_, bToggled(widOnlyEnds_));
  }

  // Does nothing without a view. In 's' mode, every field is read and passed, with the dialog's
  // shell, to bSequenceMatchesApply, and its result is ignored.
  void apply() {
    if (!pView_) return;
    if (cMode_ == 's') {
      sequenceMatchFields f;
      f.bDoNotShowAny = bToggled(widDoNotShowAny_);
      f.bFilterBySize = bToggled(widFilterBySize_);
      f.soMinSize = soTextOf(widMinSize_);
      f.soMaxSize = soTextOf(widMaxSize_);
      f.bBetweenContigs = bToggled(widBetween_);
      f.bWithinContigs = bToggled(widWithin_);
      f.bDirect = bToggled(widDirect_);
      f.bInverted = bToggled(widInverted_);
      f.bOnlyRegion = bToggled(widOnlyRegion_);
      f.soContig = soTextOf(widContig_);
      f.soLeft = soTextOf(widLeft_);
      f.soRight = soTextOf(widRight_);
      f.bOnlyEnds = bToggled(widOnlyEnds_);
      f.soDistance = soTextOf(widDistance_);
      f.soMinSimilarity = soTextOf(widMinSimilarity_);
      f.bBanded = bToggled(widBanded_);
      bSequenceMatchesApply(pView_, f, widShell_);
      return;
    }
    // The pair fields start from the view's current values, so any member the dialog does not show
    // keeps its value. Only the dialog's own widgets overwrite it.
    pairFields f = pairFieldsFromView(pView_);
    f.bShowDepth = bToggled(widShowDepth_);
    f.bShowEachConsistent = bToggled(widShowEach_);
    f.bShowGapSpanning = bToggled(widShowGapSpanning_);
    // The inverse of the radio setup: only filtered gives 2, otherwise all gives 3, otherwise 1.
    // For example, with "none" chosen, neither test holds and the value is 1.
    f.nWhichInconsistent = bToggled(widOnlyFiltered_) ? 2 : (bToggled(widAll_) ? 3 : 1);
    f.soClose = soTextOf(widClose_);
    f.soHowMany = soTextOf(widHowMany_);
    f.soExpected = soTextOf(widExpected_);
    f.bShowBetweenScaffolds = bToggled(widShowBetween_);
    f.bShowLegs = bToggled(widShowLegs_);
    f.bDoNotShowSpecifiedTemplates = bToggled(widDoNotShowSpecified_);
    // The two texts are kept as typed, so that any change bPairsApply makes to them can be seen
    // afterwards.
    const RWCString soHowMany = f.soHowMany, soExpected = f.soExpected;
    if (bPairsApply(pView_, f)) {
      // On success, a field is rewritten only if the apply changed its text. For instance, if the
      // apply rewrote what was typed as "05" as "5", the field then shows "5". On failure, the
      // user's text is left alone.
      if (f.soHowMany != soHowMany) setTextOf(widHowMany_, f.soHowMany);
      if (f.soExpected != soExpected) setTextOf(widExpected_, f.soExpected);
    }
  }

  static void cbApply(Widget, XtPointer p, XtPointer) {
    guiRunInCallbackWrapper([p] { static_cast<guiAssemblyViewWhatToShow*>(p)->apply(); });
  }
  static void cbSensitivity(Widget, XtPointer p, XtPointer) {
    guiRunInCallbackWrapper([p] { static_cast<guiAssemblyViewWhatToShow*>(p)->updateSensitivity(); });
  }
  // The PleaseWait lives only for this block, so it shows while the script runs and goes when it
  // returns. Nothing runs without a view.
  static void cbRunTrindle(Widget, XtPointer p, XtPointer) {
    guiRunInCallbackWrapper([p] {
      guiAssemblyViewWhatToShow* pThis = static_cast<guiAssemblyViewWhatToShow*>(p);
      if (!pThis->pView_) return;
      PleaseWait wait(pThis->widShell_);
      bRunSequenceMatchScript(pThis->pView_, soTextOf(pThis->widMinmatch_), soTextOf(pThis->widMinscore_),
                              soTextOf(pThis->widOtherOptions_), pThis->widShell_);
    });
  }
  // The file named in the parameters is read first, and only then are the pairs marked. The
  // marking works from what the read has just loaded.
  static void cbReread(Widget, XtPointer p, XtPointer) {
    guiRunInCallbackWrapper([p] {
      assemblyView* pView = static_cast<guiAssemblyViewWhatToShow*>(p)->pView_;
      if (!pView) return;
      pView->readFileOfTemplatesToNotShow(pCP()->filAssemblyViewFileOfTemplatesToNotShow_);
      pView->markFwdRevPairsForThoseNotToShow();
    });
  }
};

// ---- Reorder Contigs ----

void restartAssemblyView() {
  Assembly* pAssembly = pOpenAssembly();
  SorVel::pGlobalSorVel_->deleteAssemblyView();
  if (pAssembly) assemblyView::pOpenNewAssemblyView(pAssembly);
}

class guiReorderContigs : public viewDialog {
 public:
  // The first contig and its end, the second contig and its end, and the list of the existing
  // contig-end pairs.
  Widget widContig1_, widLeft1_, widContig2_, widLeft2_, widList_;
  // Owns the pairs shown in the list, in list order: list position n+1 is aPairs_[n]. Each refill
  // and the destructor free them with clearAndDestroy.
  RWTPtrOrderedVector<contigEndPair> aPairs_;

  // This dialog hangs from the application's top level, yet carries the view. The base class
  // therefore still ties its shell to the view's window, and the view's close deletes it.
  explicit guiReorderContigs(assemblyView* pView)
      : viewDialog(pView, GuiApp::pGetGuiApp()->widGetTopLevel(), "reorderContigs", "Reorder Contigs"),
        aPairs_(0, "guiReorderContigs::aPairs_") {
    Widget widLine = XtVaCreateManagedWidget("addLineForm", xmFormWidgetClass, widForm_, XmNtopAttachment,
                                             XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
                                             XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, nullptr);
    Widget widPrevious = nullptr;
    // Lines the widgets up left to right on one row: the first attaches to the form's left edge,
    // each later one to the widget before it.
    auto next = [&](Widget w) {
      XtVaSetValues(w, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, widPrevious ? XmATTACH_WIDGET : XmATTACH_FORM,
                    XmNleftWidget, widPrevious, nullptr);
      widPrevious = w;
      return w;
    };
    // Each end choice is a two-toggle radio with Left End set at first. Only the Left End toggle
    // is kept, since Right End is its complement.
    auto radio = [&](const char* szName, Widget& widLeft) {
      Widget widRadio = XmCreateRadioBox(widLine, const_cast<char*>(szName), nullptr, 0);
      XtVaSetValues(widRadio, XmNorientation, XmHORIZONTAL, nullptr);
      next(widRadio);
      XtManageChild(widRadio);
      widLeft = XtVaCreateManagedWidget("Left End", xmToggleButtonWidgetClass, widRadio, XmNset, True, nullptr);
      XtVaCreateManagedWidget("Right End", xmToggleButtonWidgetClass, widRadio, XmNset, False, nullptr);
      return widRadio;
    };
    next(XtVaCreateManagedWidget("Contig:", xmLabelWidgetClass, widLine, nullptr));
    widContig1_ = next(XtVaCreateManagedWidget("contig1", xmTextFieldWidgetClass, widLine, XmNcolumns, 7, nullptr));
    radio("radio1", widLeft1_);
    next(XtVaCreateManagedWidget("connected to Contig:", xmLabelWidgetClass, widLine, nullptr));
    widContig2_ = next(XtVaCreateManagedWidget("contig2", xmTextFieldWidgetClass, widLine, XmNcolumns, 7, nullptr));
    Widget widRadio2 = radio("radio2", widLeft2_);
    XtVaSetValues(widRadio2, XmNmarginWidth, 0, XmNborderWidth, 0, XmNshadowThickness, 0, nullptr);
    // The add line sits at the top. Add hangs under it, Dismiss is at the bottom, Delete Selected
    // is 20 pixels above Dismiss, and the list fills the space between Add and Delete.
    Widget widAdd = widButton("Add and Restart Assembly View",
                              [](viewDialog* p) { static_cast<guiReorderContigs*>(p)->userPushedAdd(); });
    XtVaSetValues(widAdd, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widLine, XmNleftAttachment,
                  XmATTACH_POSITION, XmNleftPosition, 40, nullptr);
    Widget widDismiss = widButton("Dismiss", [](viewDialog* p) { p->dismiss(); });
    placeBottom(widDismiss, 40, 0);
    Widget widDelete = widButton("Delete Selected and Restart Assembly View",
                                 [](viewDialog* p) { static_cast<guiReorderContigs*>(p)->userPushedDelete(); });
    XtVaSetValues(widDelete, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widDismiss, XmNbottomOffset, 20,
                  XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 40, nullptr);
    // Single select, so Delete works on one pair; three rows are visible before the list scrolls.
    Arg aArgs[2];
    XtSetArg(aArgs[0], XmNselectionPolicy, XmSINGLE_SELECT);
    XtSetArg(aArgs[1], XmNvisibleItemCount, 3);
    widList_ = XmCreateScrolledList(widForm_, const_cast<char*>("list"), aArgs, 2);
    // XmCreateScrolledList returns the list inside a scrolled window. The attachments go on that
    // parent, since it is the form's child.
    XtVaSetValues(XtParent(widList_), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widAdd, XmNbottomAttachment,
                  XmATTACH_WIDGET, XmNbottomWidget, widDelete, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                  XmATTACH_FORM, nullptr);
    XtManageChild(widList_);
    popUp();
    // The list is filled after popUp from the pairs in the open assembly. This call needs an
    // assembly to be open.
    setExistingUserDefinedContigEndPairs();
  }
  // Clears the view's handle only if it still points here, so the view never keeps a pointer to a
  // deleted dialog. The pairs it owns are freed after that.
  ~guiReorderContigs() override {
    if (pView_ && pView_->pReorderContigs_ == this) pView_->pReorderContigs_ = nullptr;
    aPairs_.clearAndDestroy();
  }

  // Frees the old pairs and empties the list before reloading, keeping aPairs_ and the list's rows
  // in the same order and count. Position 0 in XmListAddItemUnselected appends each item at the
  // end.
  void setExistingUserDefinedContigEndPairs() {
    aPairs_.clearAndDestroy();
    pOpenAssembly()->getUserDefinedContigEndPairs(aPairs_);
    XmListDeleteAllItems(widList_);
    for (int n = 0; n < aPairs_.length(); ++n) {
      XmString xms = XmStringCreateLocalized(const_cast<char*>(aPairs_[n]->soGetDescription().data()));
      XmListAddItemUnselected(widList_, xms, 0);
      XmStringFree(xms);
    }
  }

  // Both names are checked in order, and the first unknown one stops the add with an error.
  // Warnings from soGetProblemsWithNewContigEndPair, a null string meaning none, need a Yes before
  // the tags are added.
  void userPushedAdd() {
    Assembly* pAssembly = pOpenAssembly();
    const RWCString soName1 = soTextOf(widContig1_), soName2 = soTextOf(widContig2_);
    // Each end reads Left End when its toggle is set and Right End otherwise.
    const int nEnd1 = bToggled(widLeft1_) ? nLeftGap : nRightGap;
    const int nEnd2 = bToggled(widLeft2_) ? nLeftGap : nRightGap;
    Contig* pContig1 = pAssembly->pGetContigByVariousNames(soName1);
    if (!pContig1) {
      popupErrorMessage2(widShell_, "contig %s does not exist--please change this name", soName1.data());
      return;
    }
    Contig* pContig2 = pAssembly->pGetContigByVariousNames(soName2);
    if (!pContig2) {
      popupErrorMessage2(widShell_, "contig %s does not exist--please change this name", soName2.data());
      return;
    }
    const RWCString soProblems = soGetProblemsWithNewContigEndPair(pAssembly, pContig1, nEnd1, pContig2, nEnd2);
    if (!soProblems.isNull()) {
      contigEndPair wanted(pContig1, pContig2, nEnd1, nEnd2);
      if (!bGuiGetAnswerYesNo(soProblems + " Are you sure you want to make contig-end pair " +
                              wanted.soGetDescription() + " ?"))
        return;
    }
    addContigEndPairTags(pContig1, nEnd1, pContig2, nEnd2);
    // After the tags are added, the assembly's pairs are read again to make sure the new one now
    // shows up. A match needs the same two contigs and the same two ends, in the same order.
    contigEndPair wanted(pContig1, pContig2, nEnd1, nEnd2);
    RWTPtrOrderedVector<contigEndPair> aPairs(0, "guiReorderContigs::userPushedAdd aPairs");
    pAssembly->getUserDefinedContigEndPairs(aPairs);
    bool bFound = false;
    // The loop stops at the first match. The fresh pairs are freed before the result is used.
    for (int n = 0; n < aPairs.length() && !bFound; ++n)
      bFound = aPairs[n]->pContig_[0] == wanted.pContig_[0] && aPairs[n]->pContig_[1] == wanted.pContig_[1] &&
               aPairs[n]->nWhichEnd_[0] == wanted.nWhichEnd_[0] && aPairs[n]->nWhichEnd_[1] == wanted.nWhichEnd_[1];
    aPairs.clearAndDestroy();
    if (!bFound) {
      popupErrorMessage2(widShell_,
                         "Sorry--for some reason, I can't find the contigEndPair you just made.  This may be a bug.");
      return;
    }
    restartAssemblyView();  // destroys this window with the view
  }

  // XmListGetSelectedPos gives 1-based positions in an array that must be freed with XtFree. Only
  // the first position is used, matching the single-select list. For example, selecting the second
  // row gives position 2 and index 1 in aPairs_.
  void userPushedDelete() {
    int* pnPositions = nullptr;
    int nCount = 0;
    if (!XmListGetSelectedPos(widList_, &pnPositions, &nCount) || nCount == 0) {
      popupErrorMessage2(widShell_, "First select the contig end pair and then click \"Delete Selected\"");
      return;
    }
    const int nIndex = pnPositions[0] - 1;
    XtFree(reinterpret_cast<char*>(pnPositions));
    // An index outside the pairs leaves everything unchanged, without a message.
    if (nIndex < 0 || nIndex >= aPairs_.length()) return;
    contigEndPair* pPair = aPairs_[nIndex];
    // Each end of a pair may carry a consensus tag, and every tag present is deleted through the
    // editor's edit action. The view is then restarted so that the order is shown without the
    // pair.
    for (int k = 0; k < 2; ++k)
      if (pPair->pTag_[k]) SorVel::pGlobalSorVel_->doEditAction(new editDeleteConsensusTag(pPair->pTag_[k]), true);
    restartAssemblyView();
  }
};

// ---- Reorient Contigs ----

class guiReorientContigs : public viewDialog {
 public:
  // The three operation toggles, which sit in one radio box, and the list of scaffolds.
  Widget widRemoveCs_, widFlip_, widUnfix_, widList_;
  // Filled once, from the open assembly, when the dialog is made. List position n+1 is
  // aScaffolds_[n]. The scaffolds are freed in the destructor.
  RWTPtrOrderedVector<clScaffold> aScaffolds_;

  explicit guiReorientContigs(assemblyView* pView)
      : viewDialog(pView, GuiApp::pGetGuiApp()->widGetTopLevel(), "reorientContigs", "Reorient Contigs"),
        aScaffolds_(0, "guiReorientContigs::aScaffolds_") {
    pOpenAssembly()->getScaffolds(aScaffolds_);
    // The layout is built from the bottom up. Apply and Dismiss sit at the bottom; above them come
    // the note, the operation radio, the warning and the "What to do" label; the scaffold list
    // fills the space from "Select a scaffold" down to that label.
    Widget widSelect = XtVaCreateManagedWidget("Select a scaffold:", xmLabelWidgetClass, widForm_, XmNtopAttachment,
                                               XmATTACH_FORM, XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM,
                                               XmNleftOffset, 10, nullptr);
    Widget widApply = widButton("Apply and Restart Assembly View",
                                [](viewDialog* p) { static_cast<guiReorientContigs*>(p)->userPushedApply(); });
    placeBottom(widApply, 10, 0);
    Widget widDismiss = widButton("Dismiss", [](viewDialog* p) { p->dismiss(); });
    XtVaSetValues(widDismiss, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment,
                  XmATTACH_WIDGET, XmNleftWidget, widApply, XmNleftOffset, 10, nullptr);
    XmString xmsNote = xmsMakeMultiLine(
        "(Note:  if you want to do more than one of these \noperations, you must click \"Apply and Restart "
        "\nAssembly View\" after each one.)");
    Widget widNote = XtVaCreateManagedWidget("note", xmLabelWidgetClass, widForm_, XmNlabelString, xmsNote,
                                             XmNalignment, XmALIGNMENT_BEGINNING, XmNbottomAttachment,
                                             XmATTACH_WIDGET, XmNbottomWidget, widApply, XmNbottomOffset, 10,
                                             XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, nullptr);
    XmStringFree(xmsNote);
    Widget widRadio = XmCreateRadioBox(widForm_, const_cast<char*>("radio"), nullptr, 0);
    XtVaSetValues(widRadio, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widNote, XmNbottomOffset, 10,
                  XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, nullptr);
    XtManageChild(widRadio);
    auto toggle = [&](const char* szName, const char* szLabel, bool bSet) {
      RWCString soLabel = szLabel;
      breakIntoShorterLines(soLabel, 50);
      XmString xms = xmsMakeMultiLine(soLabel);
      Widget w = XtVaCreateManagedWidget(szName, xmToggleButtonWidgetClass, widRadio, XmNlabelString, xms, XmNset,
                                         bSet ? True : False, nullptr);
      XmStringFree(xms);
      return w;
    };
    widRemoveCs_ = toggle("removecs",
                          "Make all contigs the same orientation as the scaffold (remove each 'c' ) and retain the "
                          "scaffold orientation and the new orientations of all its contigs",
                          true);
    widFlip_ = toggle("flip", "Flip scaffold, and then do above", false);
    widUnfix_ = toggle("unfixorientation", "Unfix orientation (allow quelp and sorvel to modify orientations)", false);
    RWCString soWarning =
        "( All scaffolds and contigs may have their orientations changed by quelp and sorvel unless you do one of "
        "these operations)";
    breakIntoShorterLines(soWarning, 50);
    XmString xmsWarning = xmsMakeMultiLine(soWarning);
    Widget widWarning = XtVaCreateManagedWidget("warning", xmLabelWidgetClass, widForm_, XmNlabelString, xmsWarning,
                                                XmNalignment, XmALIGNMENT_BEGINNING, XmNbottomAttachment,
                                                XmATTACH_WIDGET, XmNbottomWidget, widRadio, XmNbottomOffset, 10,
                                                XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, nullptr);
    XmStringFree(xmsWarning);
    Widget widWhatToDo = XtVaCreateManagedWidget("What to do with scaffold selected above:", xmLabelWidgetClass,
                                                 widForm_, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
                                                 widWarning, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_FORM,
                                                 XmNleftOffset, 10, nullptr);
    Arg aArgs[2];
    // Extended selection lets one Apply work on several scaffolds in turn.
    XtSetArg(aArgs[0], XmNselectionPolicy, XmEXTENDED_SELECT);
    XtSetArg(aArgs[1], XmNvisibleItemCount, 10);
    widList_ = XmCreateScrolledList(widForm_, const_cast<char*>("list"), aArgs, 2);
    XtVaSetValues(XtParent(widList_), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, widSelect, XmNbottomAttachment,
                  XmATTACH_WIDGET, XmNbottomWidget, widWhatToDo, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
                  XmNrightAttachment, XmATTACH_FORM, nullptr);
    XtManageChild(widList_);
    for (int n = 0; n < aScaffolds_.length(); ++n) {
      XmString xms = XmStringCreateLocalized(const_cast<char*>(aScaffolds_[n]->soGetDescription().data()));
      XmListAddItemUnselected(widList_, xms, 0);
      XmStringFree(xms);
    }
    popUp();
  }
  // Like the reorder dialog, this clears the view's handle only when it points here. Once
  // userPushedApply has set pView_ to null, the view is not touched at all.
  ~guiReorientContigs() override {
    if (pView_ && pView_->pReorientContigs_ == this) pView_->pReorientContigs_ = nullptr;
    aScaffolds_.clearAndDestroy();
  }

  // The operation comes from the radio: remove the c's, flip and then remove them, or, with
  // neither set, unfix the orientation. Nothing happens until at least one scaffold is selected.
  void userPushedApply() {
    const eReorientOperation eOperation =
        bToggled(widRemoveCs_) ? eRemoveCs : (bToggled(widFlip_) ? eFlipThenRemoveCs : eUnfixOrientation);
    int* pnPositions = nullptr;
    int nCount = 0;
    if (!XmListGetSelectedPos(widList_, &pnPositions, &nCount) || nCount == 0) {
      popupErrorMessage2(widShell_, "First select a scaffold");
      return;
    }
    // The selected positions are copied before the array is freed, because they are used after the
    // view and this dialog are torn down.
    std::vector<int> aSelected(pnPositions, pnPositions + nCount);
    XtFree(reinterpret_cast<char*>(pnPositions));
    if (pView_) {
      // Setting the flag before the view is deleted makes assemblyViewDialogsViewClosing spare
      // this dialog. It clears this dialog's pView_ instead of deleting it, so the dialog can
      // still run the rest of this method.
      pView_->bReorientContigsRestarting_ = true;
      SorVel::pGlobalSorVel_->deleteAssemblyView();
    }
    pView_ = nullptr;
    for (int nPosition : aSelected) {
      // Positions are 1-based. Any position outside the scaffolds is skipped.
      if (nPosition < 1 || nPosition > aScaffolds_.length()) continue;
      // Each scaffold is reoriented while no view is open. Any message is shown over this dialog's
      // shell, one popup per scaffold that returns one.
      const RWCString soMessage = soReorientScaffold(aScaffolds_[nPosition - 1], eOperation);
      if (!soMessage.isNull()) popupInfoOrErrorMessageNoFormat(widShell_, false, soMessage, false);
    }
    Assembly* pAssembly = pOpenAssembly();
    // The dialog removes itself before the new view opens, so the new view starts with no reorient
    // dialog. Nothing after this line touches members.
    delete this;
    if (pAssembly) assemblyView::pOpenNewAssemblyView(pAssembly);
  }
};

}  // namespace

// The dialogs made by these four functions own themselves and go when dismissed. Each call makes a
// new window, even if one of the same kind is already open.
void popupIncludeContigsDialog() { new guiAssemblyViewIncludeContigs(); }

void popupReadDepthDialog(assemblyView* pView) { new guiAssemblyViewReadDepth(pView); }

void popupTagTypesDialog(assemblyView* pView) { new guiAssemblyViewShowTags(pView); }

void popupWhatToShowDialog(assemblyView* pView, char cMode) { new guiAssemblyViewWhatToShow(pView, cMode); }

// Only one reorder dialog per view: if it is already open it is popped up again. It is also raised
// once it has a window; XtWindow is zero before the shell is realized.
void userPushedReorderContigs(assemblyView* pView) {
  if (pView->pReorderContigs_) {
    viewDialog* p = static_cast<viewDialog*>(pView->pReorderContigs_);
    XtPopup(p->widShell_, XtGrabNone);
    if (XtWindow(p->widShell_)) XRaiseWindow(XtDisplay(p->widShell_), XtWindow(p->widShell_));
    return;
  }
  // The view keeps the handle, and the dialog's destructor clears it.
  pView->pReorderContigs_ = static_cast<viewDialog*>(new guiReorderContigs(pView));
}

// The same single-instance handling as reordering, for the reorient dialog.
void userPushedReorientContigs(assemblyView* pView) {
  if (pView->pReorientContigs_) {
    viewDialog* p = static_cast<viewDialog*>(pView->pReorientContigs_);
    XtPopup(p->widShell_, XtGrabNone);
    if (XtWindow(p->widShell_)) XRaiseWindow(XtDisplay(p->widShell_), XtWindow(p->widShell_));
    return;
  }
  pView->pReorientContigs_ = static_cast<viewDialog*>(new guiReorientContigs(pView));
}

// Runs when a view closes. Every dialog of that view is deleted, except the reorient dialog while
// it is the one restarting the view: that one is cut loose from the view and left open.
void assemblyViewDialogsViewClosing(assemblyView* pView) {
  // A copy, because each delete removes its dialog from the list being walked.
  std::vector<viewDialog*> aDialogs = viewDialog::allDialogs();
  for (viewDialog* p : aDialogs) {
    // Dialogs of other views, and dialogs with no view, are left alone.
    if (p->pView_ != pView) continue;
    if (p == pView->pReorientContigs_ && pView->bReorientContigsRestarting_) {
      p->pView_ = nullptr;
      continue;
    }
    delete p;
  }
  // Both handles are cleared at the end: the dialogs they named are either deleted or no longer
  // belong to this view.
  pView->pReorderContigs_ = nullptr;
  pView->pReorientContigs_ = nullptr;
}
