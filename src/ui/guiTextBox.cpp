/*
 * A top-level window that shows read-only text, searches it without regard to case, and saves it
 * to a file. The constructor builds a form with Dismiss at the bottom, the search field and its
 * buttons above it, and a scrolled text filling the rest. Each button's callback reaches the
 * object through guiRunInCallbackWrapper. Text collects in soText_ and is shown by makeVisible.
 * Searches run on soLowerCaseText_, which the first findFirst fills, and findFirst and findNext
 * share nCurrentPosition_. The object deletes itself on dismiss, later if a save is still asking
 * questions.
 */
#include "guiTextBox.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <cerrno>
#include <cstdio>

#include "guiApp.h"
#include "soFormat.h"
#include "guiUtilities.h"
#include "safeOutputFile.h"

namespace {

void cbDismiss(Widget, XtPointer pClientData, XtPointer) {
  TextBox* p = static_cast<TextBox*>(pClientData);
  guiRunInCallbackWrapper([p] { p->dismiss(); });
}

void cbFindFirst(Widget, XtPointer pClientData, XtPointer) {
  TextBox* p = static_cast<TextBox*>(pClientData);
  guiRunInCallbackWrapper([p] { p->findFirst(); });
}

void cbFindNext(Widget, XtPointer pClientData, XtPointer) {
  TextBox* p = static_cast<TextBox*>(pClientData);
  guiRunInCallbackWrapper([p] { p->findNext(); });
}

void cbSaveToFile(Widget, XtPointer pClientData, XtPointer) {
  TextBox* p = static_cast<TextBox*>(pClientData);
  guiRunInCallbackWrapper([p] { p->saveToFile(); });
}

// The button sits right of left with its bottom aligned to bottomAlign, so Find First, Find Next
// and Save to File line up on the search row.
Widget widButtonRightOf(Widget form, const char* szName, Widget left, Widget bottomAlign) {
  return XtVaCreateManagedWidget(szName, xmPushButtonWidgetClass, form, XmNleftAttachment,
                                 XmATTACH_WIDGET, XmNleftWidget, left, XmNbottomAttachment,
                                 XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, bottomAlign,
                                 XmNtraversalOn, False, nullptr);
}

// Returns the field's text lower-cased, empty when the field gives null, to match the lower-cased
// copy that searches run on; the toolkit's string is freed here.
RWCString soSearchText(Widget widSearch) {
  char* sz = XmTextGetString(widSearch);
  RWCString so(sz ? sz : "");
  if (sz) XtFree(sz);
  so.toLower();
  return so;
}

void ringBell() { XBell(GuiApp::pGetGuiApp()->pGetDisplay(), 0); }

}  // namespace

// Walks back from nPosition counting newlines and returns the character after the sixth, so the
// match shows on the sixth visible line. For example, in "a\nb\nc\nd\ne\nf\ng\nh" position 14
// ('h') finds newlines at 13, 11, 9, 7, 5 and 3, and returns 4 ('c'). With fewer than six newlines
// it returns 0. A position at or past the end is not read.
int nGetTopCharacterForLocation(const RWCString& soText, int nPosition) {
  if (nPosition <= 0) return nPosition;
  int nNewlines = 0;
  const char* sz = soText.data();
  for (int n = nPosition; n > 0; --n) {
    if (n < soText.length() && sz[n] == '\n' && ++nNewlines == 6) return n + 1;
  }
  return 0;
}

TextBox::TextBox(const char* szTitle, int nRows, const RWCString& soText) : soText_(soText) {
  VEK_ASSERT(szTitle);
  widPopupShell_ = XtVaCreatePopupShell(
      szTitle, topLevelShellWidgetClass, GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle,
      szTitle, XmNnoResize, False, XmNautoUnmanage, False, XmNtransient, False,
      XmNdeleteResponse, XmDO_NOTHING, nullptr);
  // The shell's own delete response does nothing, so a window-manager close reaches cbDismiss just
  // as the Dismiss button does.
  handleWindowManagerDelete2(widPopupShell_, cbDismiss, this);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_,
                                        XmNshadowThickness, 0, XmNborderWidth, 0, nullptr);
  Widget dismissButton = XtVaCreateManagedWidget(
      "Dismiss", xmPushButtonWidgetClass, form, XmNbottomAttachment, XmATTACH_FORM,
      XmNbottomOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 40,
      XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 60, XmNtraversalOn, False, nullptr);
  XtAddCallback(dismissButton, XmNactivateCallback, cbDismiss, this);
  Widget label = XtVaCreateManagedWidget(
      "Find (case insensitive):", xmLabelWidgetClass, form, XmNbottomAttachment, XmATTACH_WIDGET,
      XmNbottomWidget, dismissButton, XmNleftAttachment, XmATTACH_FORM, XmNtraversalOn, False,
      nullptr);
  widSearchText_ = XtVaCreateManagedWidget(
      "searchText", xmTextWidgetClass, form, XmNcolumns, static_cast<short>(20), XmNtraversalOn,
      True, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, label, XmNbottomAttachment,
      XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, label, nullptr);
  XtAddCallback(widSearchText_, XmNactivateCallback, cbFindFirst, this);
  Widget findFirstButton = widButtonRightOf(form, "Find First", widSearchText_, label);
  Widget findNextButton = widButtonRightOf(form, "Find Next", findFirstButton, label);
  Widget saveButton = widButtonRightOf(form, "Save to File", findNextButton, label);
  XtAddCallback(findFirstButton, XmNactivateCallback, cbFindFirst, this);
  XtAddCallback(findNextButton, XmNactivateCallback, cbFindNext, this);
  XtAddCallback(saveButton, XmNactivateCallback, cbSaveToFile, this);

  // Fourteen arguments are set below, which fills the array exactly.
  Arg args[14];
  int nArgs = 0;
  XtSetArg(args[nArgs], XmNtopAttachment, XmATTACH_FORM); ++nArgs;
  XtSetArg(args[nArgs], XmNtopOffset, 4); ++nArgs;
  XtSetArg(args[nArgs], XmNleftAttachment, XmATTACH_FORM); ++nArgs;
  XtSetArg(args[nArgs], XmNleftOffset, 4); ++nArgs;
  XtSetArg(args[nArgs], XmNrightAttachment, XmATTACH_FORM); ++nArgs;
  XtSetArg(args[nArgs], XmNrightOffset, 4); ++nArgs;
  XtSetArg(args[nArgs], XmNbottomAttachment, XmATTACH_WIDGET); ++nArgs;
  XtSetArg(args[nArgs], XmNbottomWidget, widSearchText_); ++nArgs;
  XtSetArg(args[nArgs], XmNrows, static_cast<short>(nRows)); ++nArgs;
  XtSetArg(args[nArgs], XmNcolumns, static_cast<short>(80)); ++nArgs;
  XtSetArg(args[nArgs], XmNeditMode, XmMULTI_LINE_EDIT); ++nArgs;
  XtSetArg(args[nArgs], XmNeditable, False); ++nArgs;
  XtSetArg(args[nArgs], XmNcursorPositionVisible, False); ++nArgs;
  XtSetArg(args[nArgs], XmNtraversalOn, False); ++nArgs;
  widText_ = XmCreateScrolledText(form, const_cast<char*>("textBox"), args, nArgs);
  // The scrolled window is what the form places.
  XtVaSetValues(XtParent(widText_), XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 4,
                XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 4, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 4, XmNbottomAttachment, XmATTACH_WIDGET,
                XmNbottomWidget, widSearchText_, nullptr);
  if (!soText_.isNull()) XmTextSetString(widText_, const_cast<char*>(soText_.data()));
  XtManageChild(widText_);
  // A box made with null text stays hidden until makeVisible, so callers can append first.
  if (!soText_.isNull()) XtPopup(widPopupShell_, XtGrabNone);
}

TextBox::~TextBox() {
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

void TextBox::append(const RWCString& soText) { soText_ += soText; }

void TextBox::appendWithArgs(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  soText_ += soFormatV(szFormat, args);
  va_end(args);
}

// Shows soText_ as it stands now, so text appended since the last call appears.
void TextBox::makeVisible() {
  XmTextSetString(widText_, const_cast<char*>(soText_.data()));
  XtPopup(widPopupShell_, XtGrabNone);
}

// Highlights every match and scrolls to the first one. An empty pattern counts as a match at 0
// with nothing highlighted. With no match the bell rings and nCurrentPosition_ is left as it was.
void TextBox::findFirst() {
  const RWCString soSearch = soSearchText(widSearchText_);
  if (soLowerCaseText_.isNull()) soLowerCaseText_ = soText_.returnToLower();
  int nFirst = -1;
  if (soSearch.isNull()) {
    // An empty pattern matches wherever the search starts.
    nFirst = 0;
  } else {
    for (int nPos = soLowerCaseText_.index(soSearch, 0); nPos >= 0;
         nPos = soLowerCaseText_.index(soSearch, static_cast<size_t>(nPos) + 1)) {
      if (nFirst < 0) nFirst = nPos;
      XmTextSetHighlight(widText_, nPos, nPos + soSearch.length(), XmHIGHLIGHT_SELECTED);
    }
  }
  if (nFirst < 0) {
    ringBell();
    return;
  }
  nCurrentPosition_ = nFirst;
  scrollWindowToLocation(nFirst);
}

// Starts one past the current match: after a match at 10, the search begins at 11. A failed search
// sets the position to -1, so the next call starts at 0. Before any findFirst the lower-cased copy
// is null and only the bell rings.
void TextBox::findNext() {
  const int nStart = nCurrentPosition_ + 1;
  const RWCString soSearch = soSearchText(widSearchText_);
  int nFound = -1;
  if (!soLowerCaseText_.isNull()) {
    if (soSearch.isNull())
      nFound = nStart <= soLowerCaseText_.length() ? nStart : -1;
    else
      nFound = soLowerCaseText_.index(soSearch, static_cast<size_t>(nStart));
  }
  nCurrentPosition_ = nFound;
  if (nFound < 0) {
    ringBell();
    return;
  }
  scrollWindowToLocation(nFound);
}

void TextBox::scrollWindowToLocation(int nPosition) {
  XmTextSetTopCharacter(widText_, nGetTopCharacterForLocation(soText_, nPosition));
}

// bSaving_ stays set while the file selector and the overwrite question are up. The guard clears
// it on every way out, exceptions included.
void TextBox::saveToFile() {
  bSaving_ = true;
  struct savingEnds {
    TextBox* p;
    ~savingEnds() { p->bSaving_ = false; }
  } guard{this};
  const RWCString soPath = GuiApp::popupFileSelector("Save info to file", "*.*", "info.txt");
  if (!soPath.isNull()) {
    const FileName filName(soPath.data());
    if (!filName.bFileByThisNameExists() ||
        GuiApp::popupDecisionMessage("File %s exists. Save anyway?", filName.data())) {
      try {
        saveToFile2(filName);
      } catch (SysRequestFailed& e) {
        // Marked as shown because the message is shown here.
        e.bAlreadyShown_ = true;
        popupErrorMessageNoFormat(e.getMessage());
      }
    }
  }
  if (bDismissWhenSaveEnds_) {
    // The window was dismissed while its save waited: go now.
    bSaving_ = false;
    bDismissWhenSaveEnds_ = false;
    // A dismiss came while the save dialogs were up. Deletion waits for a zero timeout because the
    // guard's destructor and the callback wrapper still use this object after this call returns.
    XtAppAddTimeOut(GuiApp::pGetGuiApp()->appGetContext(), 0,
                    [](XtPointer pClientData, XtIntervalId*) {
                      delete static_cast<TextBox*>(pClientData);
                    },
                    this);
  }
}

void TextBox::saveToFile2(const FileName& filName) {
  // The text goes to a temporary file that replaces the target only when
  // all of it was written, so a failed save leaves the old file as it was.
  RWCString soError;
  // The error text given to safeOutputFile names this file and line, then the target path.
  soError += soFormat("File '%s', line %d ", "guiTextBox", __LINE__);
  soError += "Unable to open file ";
  soError += filName;
  soError += " for writing";
  safeOutputFile file(filName.data(), soError.data());
  file.write(soText_.data(), static_cast<size_t>(soText_.length()));
  file.commit();
}

void TextBox::raiseWindow() {
  // XtWindow has no window before the shell is realized, so an unrealized shell is left alone.
  if (XtIsRealized(widPopupShell_))
    XMapRaised(XtDisplay(widPopupShell_), XtWindow(widPopupShell_));
}

// During a save the window is only hidden and flagged, and saveToFile deletes it later. Otherwise
// the object is deleted here, and callers must not use it afterwards.
void TextBox::dismiss() {
  if (bSaving_) {
    bDismissWhenSaveEnds_ = true;
    XtPopdown(widPopupShell_);
    return;
  }
  delete this;
}
