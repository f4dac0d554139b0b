/*
 * Builds and runs the Primer Picking Preferences window: a scrolled form of number fields, two-way
 * choices and three file fields, filled from the global parameters' current primer preferences
 * when the window opens. The constructor stores the number fields, the first toggle of each choice
 * and the file fields in member arrays indexed like the value record's arrays. userPushedOKButton
 * reads them back through those same indexes into a fresh record and hands it to
 * bApplyPrimerPreferences. Cancel, the window manager's close and a successful apply all end in
 * delete, whose destructor pops down and destroys the shell, so the object must be made with new
 * and not touched after either button.
 */
#include "guiSetPrimerPickingPreferences.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <string>

#include "assembly.h"
#include "contig.h"
#include "guiApp.h"
#include "guiUtilities.h"
#include "popupMessages.h"
#include "rwtvalvector.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Apply & Dismiss: p is the dialog given at registration, and the assertion checks that the call
// came from this dialog's own OK button before the work runs inside guiRunInCallbackWrapper.
void cbOKButton(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] {
    auto* pDialog = static_cast<guiSetPrimerPickingPreferences*>(p);
    VEK_ASSERT_AT(w == pDialog->widOKButton_, "guiSetPrimerPickingPreferences", __LINE__);
    pDialog->userPushedOKButton();
  });
}

// Serves both Cancel and the window manager's close; deleting the dialog pops down and destroys
// its shell, and nothing is applied.
void cbCancelButton(Widget, XtPointer p, XtPointer) {
  if (p) delete static_cast<guiSetPrimerPickingPreferences*>(p);
}

// Return in a text field goes on to the next field.
void cbNextTabGroup(Widget w, XtPointer, XtPointer) { XmProcessTraversal(w, XmTRAVERSE_NEXT_TAB_GROUP); }

// XmTextFieldGetString returns an allocated copy, which is freed here once copied; a null result
// reads as an empty string.
std::string sTextOf(Widget w) {
  char* sz = XmTextFieldGetString(w);
  std::string s = sz ? sz : "";
  XtFree(sz);
  return s;
}

// The contigs' problem positions depend on the "OK to choose" choices.
void clearAllContigProblemArrays() {
  // With no assembly loaded there is nothing to clear. Each contig's array is deleted and its
  // pointer set to null, so no stale array stays reachable through the contig.
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  if (!pAssembly) return;
  for (int n = 0; n < pAssembly->nNumContigs(); ++n) {
    Contig* pContig = pAssembly->pGetContig(n);
    delete pContig->pProblemsArray_;
    pContig->pProblemsArray_ = nullptr;
  }
}

}  // namespace

guiSetPrimerPickingPreferences::guiSetPrimerPickingPreferences() {
  Widget widTop = GuiApp::pGetGuiApp()->widGetTopLevel();
  // XmDO_NOTHING keeps the shell from acting on the window manager's close by itself; that close
  // is routed to cbCancelButton below, so it deletes the dialog just as Cancel does.
  widPopupShell_ = XtVaCreatePopupShell("Primer Picking Preferences", topLevelShellWidgetClass, widTop, XmNtitle,
                                        "Primer Picking Preferences", XmNnoResize, False, XmNautoUnmanage, False,
                                        XmNtransient, False, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbCancelButton, this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                        XmNborderWidth, 0, nullptr);
  // The buttons sit along the form's bottom edge, 10 pixels up, placed by position: with the
  // form's default fraction base of 100, OK spans 4% to 16% of the width and Cancel 84% to 96%.
  // Traversal is off, so keyboard focus stays among the fields.
  widOKButton_ = XtVaCreateManagedWidget("Apply & Dismiss", xmPushButtonWidgetClass, form, XmNbottomAttachment,
                                         XmATTACH_FORM, XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION,
                                         XmNleftPosition, 4, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition,
                                         16, XmNtraversalOn, False, nullptr);
  XtAddCallback(widOKButton_, XmNactivateCallback, cbOKButton, this);
  widCancelButton_ = XtVaCreateManagedWidget(
      "Cancel", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 84, XmNrightAttachment, XmATTACH_POSITION,
      XmNrightPosition, 96, XmNtraversalOn, False, nullptr);
  XtAddCallback(widCancelButton_, XmNactivateCallback, cbCancelButton, this);
  // The scrolled window fills the form above the buttons, 20 pixels clear of them; XmAUTOMATIC
  // lets it scroll the inner form when that is larger than the window.
  Widget widScrolled = XtVaCreateManagedWidget(
      "scrolled", xmScrolledWindowWidgetClass, form, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widOKButton_,
      XmNbottomOffset, 20, XmNscrollingPolicy, XmAUTOMATIC, XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
  // sizes in the application font's average character width and line height
  const int nCharWidth = std::max(GuiApp::pGetGuiApp()->nGetFontWidth(), 1);
  // Both sizes are clamped to at least 1, so a font reporting zero still gives a nonzero window.
  const int nLineHeight = std::max(GuiApp::pGetGuiApp()->nGetFontHeight(), 1);
  Widget inner = XtVaCreateManagedWidget("form", xmFormWidgetClass, widScrolled, XmNwidth,
                                         static_cast<Dimension>(80 * nCharWidth), nullptr);
  // The current values, read once; every field and toggle below starts from these.
  const primerPreferenceValues v = currentPrimerPreferences(sorvelParameters::pGlobalSorvelParameters_);
  // from the bottom up: the three files, then the rows above them
  static const char* const aszFileNames[nPrimerPreferenceFiles] = {
      "filename of file containing bad templates", "full pathname of file of sequences used to screen primers",
      "full pathname of file of sequences used to screen primers"};
  // The widget the next field is attached above: null for the first field, which goes on the inner
  // form's bottom edge, then each previous label.
  Widget widBelow = nullptr;
  // Built from the last file index down to 0, so each file's label sits on its field and the next
  // field sits 20 pixels above that label; file 0 ends up on top.
  for (int n = nPrimerPreferenceFiles - 1; n >= 0; --n) {
    // rows 31, 30, 29: the clone file, the subclone file, the bad templates
    const int nFile = n == 2 ? 2 : n == 1 ? 1 : 0;
    Widget widField = XtVaCreateManagedWidget(aszFileNames[nFile], xmTextFieldWidgetClass, inner, XmNleftAttachment,
                                              XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
    if (widBelow)
      XtVaSetValues(widField, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widBelow, XmNbottomOffset, 20,
                    nullptr);
    else
      XtVaSetValues(widField, XmNbottomAttachment, XmATTACH_FORM, nullptr);
    XmTextFieldSetString(widField, const_cast<char*>(v.asFile[nFile].c_str()));
    XtAddCallback(widField, XmNactivateCallback, cbNextTabGroup, nullptr);
    XmString xms = XmStringCreateLtoR(const_cast<char*>(aszPrimerPreferenceFileLabels[nFile]),
                                      const_cast<char*>(XmSTRING_DEFAULT_CHARSET));
    Widget widLabel = XtVaCreateManagedWidget(
        nFile == 0 ? "File in edit_dir of Templates that you do not the primer picker to choose:" : "file label",
        xmLabelWidgetClass, inner, XmNlabelString, xms, XmNalignment, XmALIGNMENT_BEGINNING, XmNleftAttachment,
        XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
        widField, nullptr);
    XmStringFree(xms);
    // Stored under the same index as v.asFile, which userPushedOKButton reads back.
    awidFiles_[nFile] = widField;
    widBelow = widLabel;
  }
  // One column of equally sized rows (XmPACK_COLUMN), from the form's top down to 20 pixels above
  // the topmost file label: the numbers first, then the choices.
  Widget widRows = XtVaCreateManagedWidget("rowcol", xmRowColumnWidgetClass, inner, XmNorientation, XmVERTICAL,
                                           XmNnumColumns, 1, XmNpacking, XmPACK_COLUMN, XmNtopAttachment, XmATTACH_FORM,
                                           XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                           XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widBelow,
                                           XmNbottomOffset, 20, nullptr);
  for (int n = 0; n < nPrimerPreferenceNumbers; ++n) {
    Widget widRow = XtVaCreateManagedWidget("form", xmFormWidgetClass, widRows, XmNshadowThickness, 0, nullptr);
    XtVaCreateManagedWidget(aszPrimerPreferenceNumberLabels[n], xmLabelWidgetClass, widRow, XmNleftAttachment,
                            XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 70,
                            XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNalignment,
                            XmALIGNMENT_END, nullptr);
    // The label is right-aligned up to 70% of the row, and the field runs from 80% to the edge.
    awidNumbers_[n] = XtVaCreateManagedWidget(aszPrimerPreferenceNumberLabels[n], xmTextFieldWidgetClass, widRow,
                                              XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 80,
                                              XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM,
                                              XmNbottomAttachment, XmATTACH_FORM, nullptr);
    XmTextFieldSetString(awidNumbers_[n], const_cast<char*>(v.asNumber[n].c_str()));
    XtAddCallback(awidNumbers_[n], XmNactivateCallback, cbNextTabGroup, nullptr);
  }
  for (int n = 0; n < nPrimerPreferenceChoices; ++n) {
    Widget widRow = XtVaCreateManagedWidget("form", xmFormWidgetClass, widRows, XmNshadowThickness, 0, nullptr);
    XtVaCreateManagedWidget(aszPrimerPreferenceChoiceLabels[n], xmLabelWidgetClass, widRow, XmNleftAttachment,
                            XmATTACH_FORM, XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 60,
                            XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNalignment,
                            XmALIGNMENT_END, nullptr);
    // A radio box keeps exactly one of its two toggles set, so the first toggle's state alone
    // gives the choice: set means abChoice is true. The box is created unmanaged and managed once
    // both toggles are in.
    Widget widRadio = XmCreateRadioBox(widRow, const_cast<char*>("radio"), nullptr, 0);
    XtVaSetValues(widRadio, XmNorientation, XmHORIZONTAL, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 70,
                  XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                  XmATTACH_FORM, XmNshadowThickness, 0, XmNborderWidth, 0, XmNmarginWidth, 0, XmNmarginHeight, 0,
                  nullptr);
    awidFirstToggles_[n] = XtVaCreateManagedWidget(aszPrimerPreferenceChoiceToggles[n][0], xmToggleButtonWidgetClass,
                                                   widRadio, XmNset, v.abChoice[n], nullptr);
    XtVaCreateManagedWidget(aszPrimerPreferenceChoiceToggles[n][1], xmToggleButtonWidgetClass, widRadio, XmNset,
                            !v.abChoice[n], nullptr);
    XtManageChild(widRadio);
  }
  // The visible area is 84 average characters wide, a little more than the inner form's 80, and 40
  // lines high. XtGrabNone leaves the other windows usable while this one is open.
  XtVaSetValues(widScrolled, XmNwidth, static_cast<Dimension>(84 * nCharWidth), XmNheight,
                static_cast<Dimension>(40 * nLineHeight), nullptr);
  XtPopup(widPopupShell_, XtGrabNone);
}

// A dialog without a shell has nothing to take down.
guiSetPrimerPickingPreferences::~guiSetPrimerPickingPreferences() {
  if (!widPopupShell_) return;
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

// Every field is read back into a fresh record through the same indexes the constructor filled.
void guiSetPrimerPickingPreferences::userPushedOKButton() {
  primerPreferenceValues v;
  for (int n = 0; n < nPrimerPreferenceNumbers; ++n) v.asNumber[n] = sTextOf(awidNumbers_[n]);
  for (int n = 0; n < nPrimerPreferenceChoices; ++n) v.abChoice[n] = XmToggleButtonGetState(awidFirstToggles_[n]);
  for (int n = 0; n < nPrimerPreferenceFiles; ++n) v.asFile[n] = sTextOf(awidFiles_[n]);
  std::string sError;
  bool bProblemsChanged = false;
  const bool bApplied = bApplyPrimerPreferences(v, sorvelParameters::pGlobalSorvelParameters_, sError, bProblemsChanged);
  // This runs before the result is checked, whenever bApplyPrimerPreferences reports a changed
  // choice.
  if (bProblemsChanged) clearAllContigProblemArrays();
  // On refusal the dialog stays open with the typed values, so they can be corrected and applied
  // again.
  if (!bApplied) {
    popupErrorMessage("%s", sError.c_str());
    return;
  }
  // Reached only after a successful apply; nothing of the object is used after this.
  delete this;
}
