#ifndef COLORMODE_H
#define COLORMODE_H

// How the aligned reads window colours the bases of a read: by agreement
// with the consensus, by quality, or by whether the base was edited (the
// last two also with tags drawn). One object of each mode lives for the
// process (the X application object reaches them by the same names); each
// answers, for a read and a padded consensus position, the colour record to
// draw the base with. The decisions need no X library: the records are made
// by the maker the modes are built with, and only compared here.

#include "rwcstring.h"

class GuiColorText;
class LocatedFragment;
class Contig;

// Makes the colour record of a foreground and a background colour name.
typedef GuiColorText* (*colorRecordMaker)(const RWCString& soForeground, const RWCString& soBackground);

class ColorMode {
 public:
  GuiColorText* pGuiColorTextCursor_;

  explicit ColorMode(colorRecordMaker pfnMake);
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

  explicit ColorMeansMatch(colorRecordMaker pfnMake);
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

  explicit ColorMeansQuality(colorRecordMaker pfnMake);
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

  explicit ColorMeansEdited(colorRecordMaker pfnMake);
  GuiColorText* pGuiColorTextGet(LocatedFragment* pLocFrag, int nConsPos) override;
  GuiColorText* pGuiColorTextGetForeground(LocatedFragment* pLocFrag, int nConsPos) override;
};

class ColorMeansQualityAndTags : public ColorMeansQuality {
 public:
  using ColorMeansQuality::ColorMeansQuality;
};
class ColorMeansEditedAndTags : public ColorMeansEdited {
 public:
  using ColorMeansEdited::ColorMeansEdited;
};

// The five modes of the process and the maker their records came from
// (the "change color" dialog builds new quality modes with it).
struct colorModes {
  ColorMeansMatch* pColorMeansMatch_ = nullptr;
  ColorMeansQuality* pColorMeansQuality_ = nullptr;
  ColorMeansEdited* pColorMeansEdited_ = nullptr;
  ColorMeansQualityAndTags* pColorMeansQualityAndTags_ = nullptr;
  ColorMeansEditedAndTags* pColorMeansEditedAndTags_ = nullptr;
  colorRecordMaker pfnMakeColorRecord_ = nullptr;
};
colorModes& getColorModes();

// The quality band of a quality: 0..8 for 0-4 ... 40-97, 9 for 98, 10 for
// 99 and above.
int nGetQualityBand(int nQuality);

// True when the base of the read at the padded consensus position is drawn
// dimmed (outside its high-quality or aligned segment, as the settings say).
bool bBaseIsDimmed(const LocatedFragment* pLocFrag, int nConsPos);

// Makes the process's colour-defaults record from the settings record in
// force (the built-in names without one).
class ColorDefaults;
class sorvelResources;
ColorDefaults* pMakeColorDefaults(sorvelResources* pResources);

// Makes the five colour modes from the colour defaults, once.
void makeColorModes(colorRecordMaker pfnMake);

#endif
