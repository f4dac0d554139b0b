/*
 * Starts and runs the BAM view's graphical mode. runBamView marks the parameters as graphical and
 * interactive, builds a bamView from the command-line options and calls bamView::doIt. That call
 * reads the BAM files and sets up the X application through guiBamView::doIt. It then reads the
 * references, fills the reference list, optionally opens the problems navigator and enters the
 * event loop, which does not return. The callbacks here recover guiBamView from client data and
 * run inside guiRunInCallbackWrapper. installBamView registers the hooks that bamView uses to ask
 * questions and blink cursors.
 */
#include "guiBamView.h"

#include <Xm/CascadeB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MainW.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "bamView.h"
#include "bvProblemsFile.h"
#include "commandLine.h"
#include "exitSorvel.h"
#include "guiApp.h"
#include "guiBVAlignedReads.h"
#include "guiBVNavigator.h"
#include "guiMainLoop.h"
#include "guiQuestions.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelWindowHooks.h"
#include "vek_exception.h"

namespace {

guiBamView* pStartupWindow(XtPointer p) { return static_cast<guiBamView*>(p); }

// Motif's item_position counts from 1; userDoubleClickedReferenceSequence turns it into an index
// from 0, so the first row becomes 0.
void cbChooseReferenceSequence(Widget, XtPointer p, XtPointer pCallData) {
  guiRunInCallbackWrapper(
      [p, pCallData] { pStartupWindow(p)->userDoubleClickedReferenceSequence(pCallData); });
}

void cbQuitBamView(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pStartupWindow(p)->pBamView_->quitBamView(); });
}

// A child ended: reap it on the event loop.
void cbChildTerminated(XtPointer, int*, XtInputId*) {
  // Runs when the termination descriptor registered in doIt becomes readable; it does nothing if
  // no global bamView exists.
  guiRunInCallbackWrapper([] {
    if (bamView::pGlobalBamView_) bamView::pGlobalBamView_->checkForSorvelTermination();
  });
}

// Installed as GuiApp's blink hook; it does nothing while there is no global SorVel.
void blinkAllCursors(bool bBlinkOn) {
  if (SorVel::pGlobalSorVel_) SorVel::pGlobalSorVel_->blinkAllCursors(bBlinkOn);
}

void blinkBamViewCursors(bamView* pBamView, bool bBlinkOn) { pBamView->blinkAllCursors(bBlinkOn); }

}  // namespace

void guiBamView::doIt() {
  const char* szDisplay = std::getenv("DISPLAY");
  // Stops with a message before any X call when DISPLAY is unset or empty.
  if (!szDisplay || !*szDisplay) {
    std::cerr << "sorvel: the BAM view needs an X display, but DISPLAY is not set.  Set DISPLAY "
                 "or run -findBamProblems."
              << std::endl;
    exitSorvel(1);
  }
  // The name is static because argv's strings must stay valid for GuiApp.
  static char szName[] = "sorvel";
  char* argv[] = {szName, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 0, argv, false);
  XtVaSetValues(pGuiApp->widGetTopLevel(), XmNtitle, "lumrak", nullptr);
  // The new SorVel is linked to this bamView; no local pointer to it is kept.
  SorVel* pSorVel = new SorVel();
  pSorVel->pBamView_ = pBamView_;
  GuiApp::pfnBlinkAllCursors_ = blinkAllCursors;
  pGuiApp->startBlinking();
  createWindow();
  pGuiApp->makeVisible();
  // A negative descriptor means there is nothing to watch, so child terminations are not reaped
  // from the event loop.
  const int fd = bamView::nGetChildTerminationFd();
  if (fd >= 0)
    XtAppAddInput(pGuiApp->appGetContext(), fd, reinterpret_cast<XtPointer>(XtInputReadMask),
                  cbChildTerminated, nullptr);
}

void guiBamView::createWindow() {
  XtPointer pThis = static_cast<XtPointer>(this);
  Widget widTop = GuiApp::pGetGuiApp()->widGetTopLevel();
  widMainWindow_ = XtVaCreateManagedWidget("mainwin", xmMainWindowWidgetClass, widTop,
                                           XmNancestorSensitive, True, nullptr);
  widMenuBar_ = XmCreateMenuBar(widMainWindow_, const_cast<char*>("menubar"), nullptr, 0);
  XtManageChild(widMenuBar_);
  Widget widQuit =
      XtVaCreateManagedWidget("Quit", xmCascadeButtonWidgetClass, widMenuBar_, nullptr);
  XtAddCallback(widQuit, XmNactivateCallback, cbQuitBamView, pThis);
  Widget widForm = XtVaCreateManagedWidget("top form", xmFormWidgetClass, widMainWindow_,
                                           XmNshadowThickness, 0, XmNborderWidth, 0, nullptr);
  Widget widLabel = XtVaCreateManagedWidget(
      "Reference List--double click to view a reference sequence", xmLabelWidgetClass, widForm,
      XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 20, XmNleftAttachment, XmATTACH_FORM,
      XmNleftOffset, 20, nullptr);
  Arg args[2];
  XtSetArg(args[0], XmNselectionPolicy, XmSINGLE_SELECT);
  XtSetArg(args[1], XmNvisibleItemCount, 8);
  widReferenceList_ =
      XmCreateScrolledList(widForm, const_cast<char*>("ReferenceSequenceList"), args, 2);
  XtVaSetValues(XtParent(widReferenceList_), XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, XmNtopAttachment,
                XmATTACH_WIDGET, XmNtopWidget, widLabel, XmNbottomAttachment, XmATTACH_FORM,
                XmNbottomOffset, 20, nullptr);
  XtAddCallback(widReferenceList_, XmNdefaultActionCallback, cbChooseReferenceSequence, pThis);
  XtManageChild(widReferenceList_);
}

void guiBamView::displayListOfReferenceSequences() {
  const RWTValOrderedVector<RWCString>& aNames = pBamView_->aReferenceSequenceNames_;
  std::vector<XmString> aItems;
  for (int n = 0; n < aNames.length(); ++n) {
    aItems.push_back(XmStringCreateLocalized(const_cast<char*>(aNames[static_cast<size_t>(n)].data())));
    recordTestEvent("bv reference " + aNames[static_cast<size_t>(n)]);
  }
  // The visible count is set again together with the items; an empty name list sets a null array
  // and clears the list.
  XtVaSetValues(widReferenceList_, XmNitems, aItems.empty() ? nullptr : aItems.data(),
                XmNitemCount, static_cast<int>(aItems.size()), XmNvisibleItemCount, 8, nullptr);
  for (XmString xms : aItems) XmStringFree(xms);
  recordWidgetPlaceForTests("referenceList", widReferenceList_);
}

void guiBamView::userDoubleClickedReferenceSequence(void* pCallData) {
  const int nPosition = static_cast<XmListCallbackStruct*>(pCallData)->item_position;
  pBamView_->userDoubleClickedReferenceSequence(nPosition - 1);
}

void guiBamView::eventLoop() { runMainLoopForever(*GuiApp::pGetGuiApp()); }

// ---- the mode ----

void bamView::doIt() {
  // The order matters: the termination handler comes first, and the GUI (built in doIt) must exist
  // before the reference names read next can be shown in its list.
  establishHandlerForSorvelTermination();
  readBamFiles();
  pGuiBamView_ = new guiBamView;
  pGuiBamView_->pBamView_ = this;
  pGuiBamView_->doIt();
  readReferenceFOF();
  referenceIDsAndReferenceNames();
  pGuiBamView_->displayListOfReferenceSequences();
  if (!filCustomNavigationFile_.isNull()) {
    // Passing &pGuiBVNavigator_ lets the navigator clear this member when it is deleted.
    pGuiBVNavigator_ = new guiBVNavigator("problems", szBVNavigatorHeading, "", &pGuiBVNavigator_);
    pGuiBVNavigator_->createWindow();
    bv2GotoItemList aItems(1000, "bv2GotoItems");
    aItems.fGrowthFactor_ = 2;
    // aItems holds pointers, so on any failure its entries are destroyed before the exception is
    // rethrown; on success addAGotoList takes the entries over.
    try {
      readProblemsFile(filCustomNavigationFile_, *this, aItems);
    } catch (...) {
      aItems.clearAndDestroy();
      throw;
    }
    pGuiBVNavigator_->addAGotoList(&aItems);
  }
  // Never returns; the X event loop drives everything from here on.
  pGuiBamView_->eventLoop();
}

namespace {

bool bAskYesNo(const RWCString& soQuestion) { return bGuiGetAnswerYesNo(soQuestion); }

}  // namespace

void runBamView(const commandLineOptions& options) {
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bUsingGraphicalInterface_ = true;
  pCP->bInteractive_ = true;
  // Empty option values reach the constructor as empty strings.
  bamView* pBamView = new bamView(options.soValue(eOptBamFile).c_str(),
                                  options.soValue(eOptBamFilesFOF).c_str(),
                                  options.soValue(eOptReferenceFOF).c_str(),
                                  options.soValue(eOptNav).c_str());
  pBamView->doIt();
}

void installBamView() {
  installBVAlignedReadsWindow();
  bamView::pfnAskYesNo_ = bAskYesNo;
  gSorvelWindowHooks.pfnBamViewBlinkAllCursors = blinkBamViewCursors;
}
