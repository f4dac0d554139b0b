#ifndef GUICHANGECOLOR_H
#define GUICHANGECOLOR_H

// The "change color" dialog of an aligned reads window: a colour name for
// the bases that disagree with the consensus (quality modes) and for every
// tag bar. It stays open until Dismiss.

#include <X11/Intrinsic.h>

class ContigWin;

class guiChangeColor {
 public:
  Widget widColorText_ = nullptr;
  Widget widPopupShell_ = nullptr;
  ContigWin* pContigWin_;

  explicit guiChangeColor(ContigWin* pContigWin);
  ~guiChangeColor();
  guiChangeColor(const guiChangeColor&) = delete;
  guiChangeColor& operator=(const guiChangeColor&) = delete;

  // Takes the colour only when the X server can allocate it; otherwise
  // refuses it with a message and changes nothing.
  void userPushedApply();
};

#endif
