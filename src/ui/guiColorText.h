#ifndef GUICOLORTEXT_H
#define GUICOLORTEXT_H

// A foreground and background colour with the two graphics contexts drawn
// with them (foreground on background, and reversed). Colours are given by
// name or as one RGB triple; they are allocated on first use, so a record
// that is never drawn never touches the X server.

#include <X11/Xlib.h>

#include "rwcstring.h"

class GuiColorText {
 public:
  XFontStruct* pFont_ = nullptr;  // null: the editor font, filled in on first use
  bool bInitialized_ = false;
  RWCString soForegroundColorName_;
  RWCString soBackgroundColorName_;
  XGCValues xgcValues_{};
  unsigned long ulValueMask_ = 0;
  unsigned short usRed_ = 0;
  unsigned short usGreen_ = 0;
  unsigned short usBlue_ = 0;
  GC gc_ = nullptr;
  GC gcReverse_ = nullptr;

  GuiColorText(const RWCString& soForeground, const RWCString& soBackground);
  GuiColorText(XFontStruct* pFont, const RWCString& soForeground, const RWCString& soBackground,
               const XGCValues& xgcValues, unsigned long ulValueMask);
  GuiColorText(int nRed, int nGreen, int nBlue);
  // Frees the graphics contexts (the colours stay allocated, as other
  // records may share the same cells).
  ~GuiColorText();
  GuiColorText(const GuiColorText&) = delete;
  GuiColorText& operator=(const GuiColorText&) = delete;

  void finishInit();
  GC gcGet() {
    finishInit();
    return gc_;
  }
  GC gcGetReverse() {
    finishInit();
    return gcReverse_;
  }
  void changeLineWidth(int nWidth);
};

// A new record of the two colour names (the maker the colour modes and the
// tag types are given in the editor).
GuiColorText* pMakeGuiColorText(const RWCString& soForeground, const RWCString& soBackground);

#endif
