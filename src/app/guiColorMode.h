#ifndef GUICOLORMODE_H
#define GUICOLORMODE_H

// How the aligned reads window colours the bases of a read: by agreement
// with the consensus, by quality, or by whether the base was edited (the
// last two also with tags drawn). One object of each mode lives in the X
// application object; each answers, for a read and a padded consensus
// position, the colour record to draw the base with.

#include "guiColorText.h"

class GuiApp;
class LocatedFragment;
class Contig;

class ColorMode {
 public:
  GuiColorText* pGuiColorTextCursor_;

  ColorMode();
  virtual GuiColorText* pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) = 0;
  virtual GuiColorText* pGuiColorTextGetForeground(LocatedFragment* pLocFrag, int nConsPos) = 0;
  GuiColorText* pGuiColorTextCursorGet() const { return pGuiColorTextCursor_; }

 protected:
  ~ColorMode() = default;  // the objects live for the process
};

class ColorMeansMatch : public ColorMode {
 public:
  GuiColorText* pSame_;
  GuiColorText* pDifferent_;
  GuiColorText* pConsensus_;
  GuiColorText* pLowQualConsensus_;
  GuiColorText* pClippedEnds_;

  ColorMeansMatch();
  GuiColorText* pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) override;
  GuiColorText* pGuiColorTextGetForeground(LocatedFragment* pLocFrag, int nConsPos) override;
};

class ColorMeansQuality : public ColorMode {
 public:
  static const int nBands = 9;  // 0-4, 5-9, ..., 35-39, 40-97
  GuiColorText* apDisagree_[nBands];
  GuiColorText* apAgree_[nBands];
  GuiColorText* pDisagree98_;
  GuiColorText* pDisagree99_;
  GuiColorText* pAgree98_;
  GuiColorText* pAgree99_;
  GuiColorText* apConsensus_[nBands + 2];  // the nine bands, 98, 99 and above

  ColorMeansQuality();
  GuiColorText* pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) override;
  GuiColorText* pGuiColorTextGetForeground(LocatedFragment* pLocFrag, int nConsPos) override;
  GuiColorText* pGetGuiColorTextForConsensus(Contig* pContig, int nConsPos);
  GuiColorText* pGuiColorTextGetBackgroundAgree(int nQuality);
};

class ColorMeansEdited : public ColorMode {
 public:
  GuiColorText* pDisagreeUnedited_;
  GuiColorText* pDisagree98_;
  GuiColorText* pDisagree99_;
  GuiColorText* pAgreeUnedited_;
  GuiColorText* pAgree98_;
  GuiColorText* pAgree99_;

  ColorMeansEdited();
  GuiColorText* pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) override;
  GuiColorText* pGuiColorTextGetForeground(LocatedFragment* pLocFrag, int nConsPos) override;
};

class ColorMeansQualityAndTags : public ColorMeansQuality {};
class ColorMeansEditedAndTags : public ColorMeansEdited {};

// The quality band of a quality: 0..8 for 0-4 ... 40-97, 9 for 98, 10 for
// 99 and above.
int nGetQualityBand(int nQuality);

// True when the base of the read at the padded consensus position is drawn
// dimmed (outside its high-quality or aligned segment, as the settings say).
bool bBaseIsDimmed(const LocatedFragment* pLocFrag, int nConsPos);

// Makes the five colour modes of the application object.
void makeColorModes(GuiApp* pGuiApp);

#endif
