#include "guiFileSelector.h"

#include <X11/IntrinsicP.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/Protocols.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <memory>

#include "guiApp.h"
#include "guiShellPolicy.h"
#include "soFormat.h"
#include "guiUtilities.h"

namespace {

// The path of a selection box's callback, or false when it has none.
bool bGetSelectedPath(XtPointer pCallData, RWCString& soPath) {
  XmFileSelectionBoxCallbackStruct* pCbs =
      static_cast<XmFileSelectionBoxCallbackStruct*>(pCallData);
  char* szPath = nullptr;
  if (!pCbs || !pCbs->value ||
      !XmStringGetLtoR(pCbs->value, const_cast<char*>(XmSTRING_DEFAULT_CHARSET), &szPath) ||
      !szPath)
    return false;
  soPath = szPath;
  XtFree(szPath);
  return true;
}

void fsbCbOk(Widget, XtPointer pClientData, XtPointer pCallData) {
  FileSelector* p = static_cast<FileSelector*>(pClientData);
  XtUnmanageChild(p->widDialog_);
  XFlush(XtDisplay(p->widDialog_));
  // A value that cannot be read ends the wait as a Cancel would.
  RWCString soPath;
  p->soFilePath_ = bGetSelectedPath(pCallData, soPath) ? soPath : RWCString();
  p->bWaiting_ = false;
}

void fsbCbCancel(Widget, XtPointer pClientData, XtPointer) {
  FileSelector* p = static_cast<FileSelector*>(pClientData);
  XtUnmanageChild(p->widDialog_);
  p->soFilePath_ = "";
  p->bWaiting_ = false;
}

void messageFsbCbOk(Widget, XtPointer pClientData, XtPointer pCallData) {
  messageAndFileSelector* p = static_cast<messageAndFileSelector*>(pClientData);
  guiRunInCallbackWrapper([p, pCallData] {
    RWCString soPath;
    const bool bConverted = bGetSelectedPath(pCallData, soPath);
    VEK_ASSERT(bConverted);
    XtPopdown(p->widPopupShell_);
    p->soFilePath_ = soPath;
    p->bWaiting_ = false;
  });
}

void messageFsbCbCancel(Widget, XtPointer pClientData, XtPointer) {
  messageAndFileSelector* p = static_cast<messageAndFileSelector*>(pClientData);
  XtPopdown(p->widPopupShell_);
  p->bWaiting_ = false;
}

void setXmStringResource(Widget w, const char* szResource, const char* szText) {
  XmString xms = XmStringCreateSimple(const_cast<char*>(szText));
  XtVaSetValues(w, szResource, xms, nullptr);
  XmStringFree(xms);
}

}  // namespace

// The width of the file choosers: a path of about 90 characters shows whole.
const int nFileSelectorWidth = 640;

FileSelector::FileSelector() {
  // wide enough for a long path in the selection and filter fields (Motif
  // would make it about 230 pixels wide and cut them)
  Arg args[2];
  XtSetArg(args[0], XmNwidth, static_cast<Dimension>(nFileSelectorWidth));
  XtSetArg(args[1], XmNresizePolicy, XmRESIZE_GROW);
  widDialog_ = XmCreateFileSelectionDialog(GuiApp::pGetGuiApp()->widGetTopLevel(),
                                           const_cast<char*>("FileSelector"), args, 2);
  XtUnmanageChild(XmFileSelectionBoxGetChild(widDialog_, XmDIALOG_HELP_BUTTON));
  XtAddCallback(widDialog_, XmNokCallback, fsbCbOk, this);
  XtAddCallback(widDialog_, XmNcancelCallback, fsbCbCancel, this);
  // The window manager's close request is a Cancel.
  Widget shell = XtParent(widDialog_);
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Atom atomDelete = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, atomDelete, fsbCbCancel, this);
  XtVaSetValues(widDialog_, XmNdefaultPosition, False, nullptr);
  XtAddCallback(shell, XtNpopupCallback, cbPlaceOverWindow, this);
}

FileSelector::~FileSelector() {
  forgetConcernedWindow();
  XtDestroyWidget(XtParent(widDialog_));
}

RWCString FileSelector::popUpAndGetFilePath(const char* szTitle, const char* szDirMask,
                                            const char* szSelection) {
  VEK_ASSERT(szTitle && szDirMask);
  setTitleString(szTitle);
  setDirMask(szDirMask);
  if (szSelection) setDirSpec(szSelection);
  soFilePath_ = "";
  placeOverTheWindowAskedFrom();
  XtManageChild(widDialog_);
  bWaiting_ = true;
  guiWaitWhile(bWaiting_);
  return soFilePath_;
}

namespace {

// A window the chooser is the transient of is going while the chooser
// waits: the chooser passes to the window the user acted in, or the main
// window, so that it is never the transient of a window that is gone.
void cbConcernedWindowGoing(Widget concerned, XtPointer pClientData, XtPointer) {
  FileSelector* p = static_cast<FileSelector*>(pClientData);
  if (p->widConcerned_ != concerned) return;
  p->widConcerned_ = nullptr;
  Widget shell = XtParent(p->widDialog_);
  if (shell->core.being_destroyed) return;
  Widget next = widShellToShowMessageOver(nullptr, false);
  if (!next || next == concerned || next == shell) next = GuiApp::pGetGuiApp()->widGetTopLevel();
  XtVaSetValues(shell, XmNtransientFor, next, nullptr);
  if (next != GuiApp::pGetGuiApp()->widGetTopLevel()) {
    p->widConcerned_ = next;
    XtAddCallback(next, XmNdestroyCallback, cbConcernedWindowGoing, p);
  }
}

}  // namespace

// Over the middle of the window the user asked from, as its transient: the
// window manager keeps it over that window, also when that window is
// clicked (a chooser of the main window went under the window it was
// asked from at the first click there).
void FileSelector::placeOverTheWindowAskedFrom() {
  Widget shell = XtParent(widDialog_);
  Widget concerned = widShellToShowMessageOver(nullptr);
  if (!concerned || concerned == shell) return;
  forgetConcernedWindow();
  XtVaSetValues(shell, XmNtransientFor, concerned, nullptr);
  if (concerned != GuiApp::pGetGuiApp()->widGetTopLevel()) {
    widConcerned_ = concerned;
    XtAddCallback(concerned, XmNdestroyCallback, cbConcernedWindowGoing, this);
  }
  widPlaceOver_ = concerned;
}

// As it goes up, with its size known: over the middle of the window it was
// asked from, wholly on the screen.
void FileSelector::cbPlaceOverWindow(Widget shell, XtPointer pClientData, XtPointer) {
  FileSelector* p = static_cast<FileSelector*>(pClientData);
  Widget concerned = p->widPlaceOver_;
  p->widPlaceOver_ = nullptr;
  if (!concerned || concerned->core.being_destroyed || !XtIsRealized(concerned)) return;
  Dimension nWidth = 0, nHeight = 0, nConcernedWidth = 0, nConcernedHeight = 0;
  XtVaGetValues(shell, XmNwidth, &nWidth, XmNheight, &nHeight, nullptr);
  XtVaGetValues(concerned, XmNwidth, &nConcernedWidth, XmNheight, &nConcernedHeight, nullptr);
  int nX = 0, nY = 0;
  getPlaceOnScreen(concerned, nX, nY);
  const ShellPlace placed =
      placeOnScreen({nX + (int(nConcernedWidth) - int(nWidth)) / 2, nY + (int(nConcernedHeight) - int(nHeight)) / 2,
                     int(nWidth), int(nHeight)},
                    WidthOfScreen(XtScreen(shell)), HeightOfScreen(XtScreen(shell)));
  XtVaSetValues(shell, XmNx, static_cast<Position>(placed.nX), XmNy, static_cast<Position>(placed.nY), nullptr);
}

void FileSelector::forgetConcernedWindow() {
  if (widConcerned_ && !widConcerned_->core.being_destroyed)
    XtRemoveCallback(widConcerned_, XmNdestroyCallback, cbConcernedWindowGoing, this);
  widConcerned_ = nullptr;
}

void FileSelector::setTitleString(const char* szTitle) {
  VEK_ASSERT(szTitle);
  setXmStringResource(widDialog_, XmNdialogTitle, szTitle);
  setXmStringResource(widDialog_, XmNselectionLabelString, szTitle);
}

void FileSelector::setDirMask(const char* szDirMask) {
  VEK_ASSERT(szDirMask);
  setXmStringResource(widDialog_, XmNdirMask, szDirMask);
}

void FileSelector::setDirSpec(const char* szSelection) {
  setXmStringResource(widDialog_, XmNdirSpec, szSelection);
}

messageAndFileSelector::messageAndFileSelector(const char* szDirMask, const char*,
                                               const RWCString& soMessage) {
  // titled by what it asks for: the message's first line
  RWCString soTitle(soMessage);
  const int nLineEnd = soTitle.index("\n");
  if (nLineEnd >= 0) soTitle = RWCString(soTitle.data(), size_t(nLineEnd));
  while (soTitle.length() > 0 && (soTitle[soTitle.length() - 1] == ':' || soTitle[soTitle.length() - 1] == ' '))
    soTitle = RWCString(soTitle.data(), size_t(soTitle.length() - 1));
  if (soTitle.isNull()) soTitle = "Choose a File";
  widPopupShell_ = XtVaCreatePopupShell("sorvel", topLevelShellWidgetClass,
                                        GuiApp::pGetGuiApp()->widGetTopLevel(), XmNtitle, soTitle.data(),
                                        XmNdeleteResponse, XmDO_NOTHING, XmNwidth,
                                        static_cast<Dimension>(nFileSelectorWidth + 8), nullptr);
  handleWindowManagerDelete(widPopupShell_);
  Widget mainWindow = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widPopupShell_,
                                              XmNancestorSensitive, True, nullptr);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, mainWindow,
                                        XmNshadowThickness, 0, XmNborderWidth, 0, nullptr);
  XmString xmsMessage = xmsMakeMultiLine(soMessage);
  Widget label = XtVaCreateManagedWidget(
      "Fragment List", xmLabelWidgetClass, form, XmNlabelString, xmsMessage, XmNtopAttachment,
      XmATTACH_FORM, XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
      XmNalignment, XmALIGNMENT_BEGINNING, nullptr);
  XmStringFree(xmsMessage);
  Arg args[1];
  XtSetArg(args[0], XmNcursorPositionVisible, False);
  widFileSelectionBox_ =
      XmCreateFileSelectionBox(form, const_cast<char*>("FileDialog"), args, 1);
  XtVaSetValues(widFileSelectionBox_, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, label,
                XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 4,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 4, XmNbottomAttachment,
                XmATTACH_FORM, nullptr);
  XtUnmanageChild(XmFileSelectionBoxGetChild(widFileSelectionBox_, XmDIALOG_HELP_BUTTON));
  XtAddCallback(widFileSelectionBox_, XmNokCallback, messageFsbCbOk, this);
  XtAddCallback(widFileSelectionBox_, XmNcancelCallback, messageFsbCbCancel, this);
  XtManageChild(widFileSelectionBox_);
  VEK_ASSERT(szDirMask);
  setDirMask(szDirMask);
}

messageAndFileSelector::~messageAndFileSelector() { XtDestroyWidget(widPopupShell_); }

RWCString messageAndFileSelector::filePopupAndGetFilename() {
  soFilePath_ = "";
  // over the window the user asked from, as its transient
  makeTransientFor(widPopupShell_, widShellToShowMessageOver(nullptr));
  XtPopup(widPopupShell_, XtGrabNone);
  bWaiting_ = true;
  guiWaitWhile(bWaiting_);
  return soFilePath_;
}

void messageAndFileSelector::setDirMask(const char* szDirMask) {
  VEK_ASSERT(szDirMask);
  setXmStringResource(widFileSelectionBox_, XmNdirMask, szDirMask);
}

void messageAndFileSelector::setDirSpec(const char* szSelection) {
  setXmStringResource(widFileSelectionBox_, XmNdirSpec, szSelection);
}

RWCString filePopupAndGetFilename(const char* szDirMask, const char* szSecond,
                                  const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  const RWCString soMessage = soFormatV(szFormat, args);
  va_end(args);
  std::unique_ptr<messageAndFileSelector> pSelector(
      new messageAndFileSelector(szDirMask, szSecond, soMessage));
  return pSelector->filePopupAndGetFilename();
}
