#ifndef GUIQUESTIONS_H
#define GUIQUESTIONS_H

// Questions that return only when they are answered. Each builds its own
// dialog on the main shell and waits in a nested event loop of its own;
// every call keeps its own answer, so a question asked from a callback
// while another waits ends only its own wait.

#include <X11/Intrinsic.h>

#include "rwcstring.h"
#include "rwtvalorderedvector.h"
#include "vekValOrderedVectorOfRWCString.h"

// true for Yes, false for No. The window is titled "Question" unless a
// title is given.
bool bGuiGetAnswerYesNo(const RWCString& soQuestion);
bool bGuiGetAnswerYesNoTitled(const RWCString& soTitle, const RWCString& soQuestion);
bool bGuiGetAnswerYesNoWithCheckBox(const RWCString& soTitle, const RWCString& soQuestion,
                                    const RWCString& soCheckBoxLabel, bool& bCheckBoxSet);
// Index of the pressed button; bCheckBoxSet is written only when a check
// box was shown (a non-empty label).
int nGuiGetAnswerByButton(const RWCString& soTitle, const RWCString& soQuestion,
                          vekValOrderedVectorOfRWCString aButtonLabels,
                          const RWCString& soCheckBoxLabel, bool& bCheckBoxSet);
RWCString soGuiGetAnswerText(const RWCString& soDialogName, const RWCString& soPrompt);
RWCString soGuiGetAnswerTextWithCheckBox(const RWCString& soTitle, const RWCString& soQuestion,
                                         const RWCString& soCheckBoxLabel, bool& bCheckBoxSet);

// true for a key or button press aimed at a window outside the dialog.
bool bInputEventToWrongWindow(XEvent event, Widget dialogShell);

class guiGetAnswerYesNoWithCheckBox {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widCheckBox_ = nullptr;
  Widget widYes_ = nullptr;
  Widget widNo_ = nullptr;
  RWCString soTitle_;
  RWCString soQuestion_;
  RWCString soCheckBoxLabel_;
  bool bAnswer_ = false;
  bool bWaiting_ = false;

  guiGetAnswerYesNoWithCheckBox(const RWCString& soTitle, const RWCString& soQuestion,
                                const RWCString& soCheckBoxLabel);
  ~guiGetAnswerYesNoWithCheckBox();
  bool bDoIt(bool& bCheckBoxSet);
  void userPushedYesNotNo(bool bYes);
};

class guiGetAnswerByButton {
 public:
  int nButtonPushed_ = -1;
  bool bWaiting_ = false;
  Widget widPopupShell_ = nullptr;
  Widget widCheckBox_ = nullptr;
  RWTValOrderedVector<Widget> aButtons_;
  RWCString soTitle_;
  RWCString soQuestion_;
  vekValOrderedVectorOfRWCString aButtonLabels_;
  RWCString soCheckBoxLabel_;

  guiGetAnswerByButton(const RWCString& soTitle, const RWCString& soQuestion,
                       const vekValOrderedVectorOfRWCString& aButtonLabels,
                       const RWCString& soCheckBoxLabel);
  ~guiGetAnswerByButton();
  void doIt(int& nButton, bool& bCheckBoxSet);
  void userPushedButton(Widget w);
  void raiseWindow();
};

class guiGetAnswerWithCheckBox {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widOK_ = nullptr;
  Widget widCheckBox_ = nullptr;
  Widget widAnswer_ = nullptr;
  RWCString soTitle_;
  RWCString soQuestion_;
  RWCString soCheckBoxLabel_;
  bool bCheckBoxSet_ = false;
  RWCString soAnswer_;
  bool bWaiting_ = false;

  guiGetAnswerWithCheckBox(const RWCString& soTitle, const RWCString& soQuestion,
                           const RWCString& soCheckBoxLabel);
  ~guiGetAnswerWithCheckBox();
  void doIt(RWCString& soAnswer, bool& bCheckBoxSet);
  void userClickedOK();
};

#endif
