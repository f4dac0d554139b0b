/*
 * Builds and shows the General Preferences window. It has one row per entry of
 * aGeneralPreferenceRows, filled from currentGeneralPreferences of the global parameters: a text
 * field for text rows, a two-toggle radio box for choice rows, and a light-background button
 * placed before row 22. aRowWidgets_ gets one widget per row in order, and bApplyNewPreferences
 * reads them back by the same index into values for bApplyGeneralPreferences, whose redraw
 * callback goes to the global SorVel. Apply keeps the window open, Apply & Dismiss deletes it only
 * on success, and Cancel or a close deletes it without applying.
 */
#include "guiSetGeneralPreferences.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <string>

#include "generalPreferences.h"
#include "guiApp.h"
#include "guiUtilities.h"
#include "popupMessages.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

guiSetGeneralPreferences* pDialog(XtPointer p) { return static_cast<guiSetGeneralPreferences*>(p); }

// Checks that the callback came from this dialog's own button before applying.
void cbOKButton(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] {
    VEK_ASSERT_AT(w == pDialog(p)->widOKButton_, "guiSetGeneralPreferences", __LINE__);
    pDialog(p)->userPushedOKButton();
  });
}
void cbApplyButton(Widget w, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([w, p] {
    VEK_ASSERT_AT(w == pDialog(p)->widApplyButton_, "guiSetGeneralPreferences", __LINE__);
    pDialog(p)->userPushedApplyButton();
  });
}
// Cancel and the window manager's close both delete the dialog with nothing applied.
void cbCancelButton(Widget, XtPointer p, XtPointer) {
  if (p) delete pDialog(p);
}
// Takes effect at once, apart from Apply, and is not one of the applied rows.
void cbLightBackgroundPushButton(Widget, XtPointer, XtPointer) {
  guiRunInCallbackWrapper([] { GuiApp::pGetGuiApp()->changeDefaultToLightBackground(); });
}
// Enter in a field moves focus to the next tab group instead of applying.
void cbNextTabGroup(Widget w, XtPointer, XtPointer) { XmProcessTraversal(w, XmTRAVERSE_NEXT_TAB_GROUP); }

// Bottom-row button, 10 pixels right of widLeft or of the form's edge. Traversal is off, so Tab
// skips it.
Widget widButton(Widget form, const char* szName, Widget widLeft, XtCallbackProc pfn, void* p) {
  Widget w = XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM,
                                     XmNbottomOffset, 10, XmNtraversalOn, False, nullptr);
  if (widLeft)
    XtVaSetValues(w, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, widLeft, XmNleftOffset, 10, nullptr);
  else
    XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, nullptr);
  XtAddCallback(w, XmNactivateCallback, pfn, p);
  return w;
}

// A label named by its own text unless a name is given; "\n" breaks it.
Widget widLabel(Widget widRow, const char* szText, int nRight, const char* szName = nullptr) {
  XmString xms = XmStringCreateLtoR(const_cast<char*>(szText), const_cast<char*>(XmSTRING_DEFAULT_CHARSET));
  // Right-aligned text ending at nRight per cent of the row's width.
  Widget w = XtVaCreateManagedWidget(szName ? szName : szText, xmLabelWidgetClass, widRow, XmNlabelString, xms,
                                     XmNalignment,
                                     XmALIGNMENT_END, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                                     XmATTACH_POSITION, XmNrightPosition, nRight, XmNtopAttachment, XmATTACH_FORM,
                                     XmNbottomAttachment, XmATTACH_FORM, nullptr);
  XmStringFree(xms);
  return w;
}

}  // namespace

guiSetGeneralPreferences::guiSetGeneralPreferences() {
  widPopupShell_ = XtVaCreatePopupShell("General Preferences", topLevelShellWidgetClass,
                                        GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle, "General Preferences",
                                        XmNtransient, False, XmNnoResize, False, XmNdeleteResponse, XmDO_NOTHING,
                                        nullptr);
  // The window manager's close goes to cbCancelButton; XmDO_NOTHING keeps Motif from hiding or
  // destroying the shell itself.
  handleWindowManagerDelete2(widPopupShell_, cbCancelButton, this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                        XmNborderWidth, 0, nullptr);
  // The buttons run left to right as Apply & Dismiss, Apply, Cancel; the scrolled rows sit 20
  // pixels above them.
  widOKButton_ = widButton(form, "Apply & Dismiss", nullptr, cbOKButton, this);
  widApplyButton_ = widButton(form, "Apply", widOKButton_, cbApplyButton, this);
  widCancelButton_ = widButton(form, "Cancel", widApplyButton_, cbCancelButton, this);
  Widget widScrolled = XtVaCreateManagedWidget(
      "scrolled", xmScrolledWindowWidgetClass, form, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, widOKButton_,
      XmNbottomOffset, 20, XmNscrollingPolicy, XmAUTOMATIC, XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
  Widget widRows = XtVaCreateManagedWidget("rowcol", xmRowColumnWidgetClass, widScrolled, XmNorientation, XmVERTICAL,
                                           XmNnumColumns, 1, XmNpacking, XmPACK_COLUMN, nullptr);
  const generalPreferenceValues v = currentGeneralPreferences(sorvelParameters::pGlobalSorvelParameters_);
  const std::vector<generalPreferenceRow>& aRows = aGeneralPreferenceRows();
  for (size_t n = 0; n < aRows.size(); ++n) {
    const generalPreferenceRow& row = aRows[n];
    // The extra background row adds nothing to aRowWidgets_, so its indices stay equal to those of
    // aRows and v.
    if (row.nRow == 22) {
      // the background switch stands before the read-name row
      Widget widBackground = XtVaCreateManagedWidget("form", xmFormWidgetClass, widRows, XmNshadowThickness, 0, nullptr);
      widLabel(widBackground,
               "Make light background in Aligned Reads Windows and Traces Windows.\n(You must restart sorvel "
               "if you want to change back.)",
               70, "label");
      Widget widDo = XtVaCreateManagedWidget("Do it now", xmPushButtonWidgetClass, widBackground, XmNleftAttachment,
                                             XmATTACH_POSITION, XmNleftPosition, 80, XmNrightAttachment, XmATTACH_FORM,
                                             nullptr);
      XtAddCallback(widDo, XmNactivateCallback, cbLightBackgroundPushButton, this);
    }
    Widget widRow = XtVaCreateManagedWidget("form", xmFormWidgetClass, widRows, XmNshadowThickness, 0, nullptr);
    // An empty field name marks a choice row.
    if (*row.szFieldName) {
      widLabel(widRow, row.szLabel, 70);
      Widget w = XtVaCreateManagedWidget(row.szFieldName, xmTextFieldWidgetClass, widRow, XmNcolumns, 8,
                                         XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 80, XmNrightAttachment,
                                         XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                                         XmATTACH_FORM, nullptr);
      XmTextFieldSetString(w, const_cast<char*>(v[n].c_str()));
      XtAddCallback(w, XmNactivateCallback, cbNextTabGroup, nullptr);
      aRowWidgets_.push_back(w);
    } else {
      widLabel(widRow, row.szLabel, 60);
      Widget widRadio = XmCreateRadioBox(widRow, const_cast<char*>("radio"), nullptr, 0);
      XtVaSetValues(widRadio, XmNorientation, XmHORIZONTAL, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 70,
                    XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                    XmATTACH_FORM, XmNshadowThickness, 0, XmNborderWidth, 0, XmNmarginWidth, 0, XmNmarginHeight, 0,
                    nullptr);
      // "1" sets the first toggle; any other value sets the second.
      const bool bFirst = v[n] == "1";
      Widget widFirst = XtVaCreateManagedWidget(row.szFirstToggle, xmToggleButtonWidgetClass, widRadio, XmNset,
                                                bFirst, nullptr);
      XtVaCreateManagedWidget(row.szSecondToggle, xmToggleButtonWidgetClass, widRadio, XmNset, !bFirst, nullptr);
      XtManageChild(widRadio);
      // Only the first toggle is kept; its state is read back as "1" or "0".
      aRowWidgets_.push_back(widFirst);
    }
  }
  // 80 average characters of the application's font by 40 lines
  const GuiApp* pApp = GuiApp::pGetGuiApp();
  // For example, a font 7 wide and 15 high gives 560 by 600 pixels; max with 1 keeps both sizes
  // non-zero.
  XtVaSetValues(widScrolled, XmNwidth, static_cast<Dimension>(80 * std::max(pApp->nGetFontWidth(), 1)), XmNheight,
                static_cast<Dimension>(40 * std::max(pApp->nGetFontHeight(), 1)), nullptr);
  XtPopup(widPopupShell_, XtGrabNone);
}

guiSetGeneralPreferences::~guiSetGeneralPreferences() {
  if (!widPopupShell_) return;
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

// Rebuilds the values in row order, in the same shape currentGeneralPreferences returns.
bool guiSetGeneralPreferences::bApplyNewPreferences() {
  const std::vector<generalPreferenceRow>& aRows = aGeneralPreferenceRows();
  generalPreferenceValues v;
  for (size_t n = 0; n < aRows.size(); ++n) {
    if (*aRows[n].szFieldName) {
      char* sz = XmTextFieldGetString(aRowWidgets_[n]);
      v.push_back(sz ? sz : "");
      XtFree(sz);
    } else {
      v.push_back(XmToggleButtonGetState(aRowWidgets_[n]) ? "1" : "0");
    }
  }
  std::string sError;
  // a changed row shows in the windows at once, before the next row is read
  const bool bApplied =
      bApplyGeneralPreferences(v, sorvelParameters::pGlobalSorvelParameters_, sError, [](bool bNewReadOrder) {
        SorVel* pSorVel = SorVel::pGlobalSorVel_;
        // Without a global SorVel no window is redrawn, but the value is still stored.
        if (!pSorVel) return;
        if (bNewReadOrder) pSorVel->getNewContigViewsForAllContigWins();
        pSorVel->refreshAllContigWinsAndAllTeditors();
      });
  // Shows only the first refusal; the rows before it stay applied.
  if (!bApplied) popupErrorMessage("%s", sError.c_str());
  return bApplied;
}

void guiSetGeneralPreferences::userPushedOKButton() {
  // On a refusal the window stays open with the user's entries.
  if (bApplyNewPreferences()) delete this;
}
