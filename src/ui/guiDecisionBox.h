#ifndef GUIDECISIONBOX_H
#define GUIDECISIONBOX_H

// An OK/Cancel question that blocks the whole application until it is
// answered. The message is written to the box as to an output stream;
// makeVisible shows it and waits; then the owner reads the button.

#include <X11/Intrinsic.h>

#include <sstream>

class DecisionBox : public std::ostringstream {
 public:
  static const int nothingPressedYet = 0;
  static const int nOKPressed = 1;
  static const int nCancelPressed = 2;

  Widget widDialog_ = nullptr;
  bool bWaiting_ = false;
  int whichButton_ = nothingPressedYet;

  DecisionBox(const char* szMessage, const char* szOKLabel, const char* szCancelLabel);
  ~DecisionBox() override;
  DecisionBox(const DecisionBox&) = delete;
  DecisionBox& operator=(const DecisionBox&) = delete;

  void makeVisible();
  int nGetWhichButton() const;
};

#endif
