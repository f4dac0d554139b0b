/*
 * Lets the user type a colour name and, at Apply, make it the colour for bases that disagree with
 * the consensus and for the bars of all tag types. The constructor builds and pops up the shell at
 * once. Apply and Return in the text field both run userPushedApply. Dismiss and the window
 * manager's close both delete the object, and its destructor pops the shell down and destroys it.
 * Apply first checks that the colour can be allocated, then updates the global default, builds two
 * new colour modes, switches this window to one of them, points all tag types at one shared colour
 * object and redraws.
 */
#include "guiChangeColor.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <memory>

#include "colorDefaults.h"
#include "colorMode.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "guiApp.h"
#include "guiColorText.h"
#include "guiUtilities.h"
#include "tagTypes.h"

namespace {

// Client data is always the dialog's this pointer, as registered in the constructor.
guiChangeColor* pDialog(XtPointer p) { return static_cast<guiChangeColor*>(p); }

void cbApply(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { pDialog(p)->userPushedApply(); });
}

// Dismiss and the window manager's close both come here, and the object is gone afterwards.
void cbDismiss(Widget, XtPointer p, XtPointer) {
  guiRunInCallbackWrapper([p] { delete pDialog(p); });
}

}  // namespace

guiChangeColor::guiChangeColor(ContigWin* pContigWin) : pContigWin_(pContigWin) {
  widPopupShell_ = XtVaCreatePopupShell("change color", topLevelShellWidgetClass,
                                        pContigWin->pGuiContigWin_->widTopLevel_, XmNdeleteResponse, XmDO_NOTHING,
                                        nullptr);
  handleWindowManagerDelete2(widPopupShell_, cbDismiss, this);
  Widget widForm = XtVaCreateManagedWidget("form", xmFormWidgetClass, widPopupShell_, XmNshadowThickness, 0,
                                           XmNborderWidth, 0, XmNnoResize, False, XmNautoUnmanage, False, nullptr);
  Widget widApply = XtVaCreateManagedWidget(
      "Apply", xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNtopOffset, 10, XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 20, XmNrightAttachment,
      XmATTACH_POSITION, XmNrightPosition, 40, XmNtraversalOn, True, nullptr);
  XtAddCallback(widApply, XmNactivateCallback, cbApply, this);
  Widget widDismiss = XtVaCreateManagedWidget(
      "Dismiss", xmPushButtonWidgetClass, widForm, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10,
      XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 60, XmNrightAttachment, XmATTACH_POSITION,
      XmNrightPosition, 80, XmNtraversalOn, False, nullptr);
  XtAddCallback(widDismiss, XmNactivateCallback, cbDismiss, this);
  Widget widLabel = XtVaCreateManagedWidget("Enter color:", xmLabelWidgetClass, widForm, XmNtopAttachment,
                                            XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
  widColorText_ = XtVaCreateManagedWidget(
      "color", xmTextWidgetClass, widForm, XmNtraversalOn, True, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
      XmATTACH_WIDGET, XmNleftWidget, widLabel, XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment,
      XmATTACH_WIDGET, XmNbottomWidget, widApply, nullptr);
  // Return in the colour field applies, just as the Apply button does.
  XtAddCallback(widColorText_, XmNactivateCallback, cbApply, this);
  // The user types the colour at once; Return applies it.
  XtVaSetValues(widForm, XmNinitialFocus, widColorText_, nullptr);
  XtPopup(widPopupShell_, XtGrabNone);
}

guiChangeColor::~guiChangeColor() {
  XtPopdown(widPopupShell_);
  XtDestroyWidget(widPopupShell_);
}

// A null string from Motif counts as empty.
void guiChangeColor::userPushedApply() {
  char* sz = XmTextGetString(widColorText_);
  const RWCString soColor(sz ? sz : "");
  XtFree(sz);
  // The colour is allocated first: a name the X server does not know is
  // refused here, before any mode or tag type takes it.
  std::unique_ptr<GuiColorText> pTagColor(new GuiColorText("black", soColor));
  try {
    pTagColor->finishInit();
  } catch (ExceptionBase& e) {
    popupErrorMessage2(widPopupShell_, "%s", e.szGetMessage());
    e.bAlreadyShown_ = true;
    // Rethrown with bAlreadyShown_ set, so a catcher that checks the flag does not show the
    // message twice; nothing global has changed yet.
    throw;
  }
  // The global default is changed before the two modes are rebuilt below.
  ColorDefaults::pGlobalColorDefaults_->soColorMeansQualityDisagree_ = soColor;
  colorModes& modes = getColorModes();
  // The old modes stay: windows that use them keep working.
  modes.pColorMeansQualityAndTags_ = new ColorMeansQualityAndTags(modes.pfnMakeColorRecord_);
  modes.pColorMeansQuality_ = new ColorMeansQuality(modes.pfnMakeColorRecord_);
  // Only this window switches mode; other windows keep the mode objects they hold.
  pContigWin_->pColorMode_ = modes.pColorMeansQualityAndTags_;
  // From here no unique_ptr owns the colour object: one instance is shared by every tag type.
  GuiColorText* pShared = pTagColor.release();
  // Without a global tag types object, only the modes change.
  if (tagTypes* pTypes = tagTypes::pGlobalTagTypes_)
    for (int n = 0; n < pTypes->dapTagTypes_.length(); ++n) pTypes->dapTagTypes_[n]->pGuiColorText_ = pShared;
  pContigWin_->drawBasesAndConsensus(true);
}
