#ifndef CUSTOMTRACK_H
#define CUSTOMTRACK_H

// A custom data track of an aligned reads window: gene models and other
// annotation from a BED file, or a signal from a wig file of the fixedStep
// kind, in the coordinates of a reference sequence. The window stacks its
// tracks above the scale; each track maps the reference positions of its
// file to the contig's unpadded positions with the one offset it was made
// with, so that what is drawn and what navigation finds agree whatever the
// numbering setting says later.

#include <memory>
#include <vector>

#include "filename.h"
#include "rwcstring.h"

class ContigWin;
class ContigWinDisplay;
class Contig;
class GuiColorText;
class customTrack;

// One wig value: the reference positions it covers and the value.
struct dataPoint {
  int nStart_ = 0;
  int nEnd_ = 0;
  float fValue_ = 0;
};

// One block (exon) of a BED line: its offset from the line's 0-based start
// and its length.
struct bedBlock {
  int nStart_ = 0;
  int nSize_ = 0;
};

// One BED line kept by a track (1-based, inclusive reference positions).
class bedLine {
 public:
  int nStart_ = 0;
  int nEnd_ = 0;
  RWCString soName_;
  int nScore_ = 0;
  char cStrand_ = ' ';  // ' ' none, 't' plus, 'b' minus
  int nThickStart_ = 0;
  int nThickEnd_ = 0;
  bool bThickEndPresent_ = false;
  std::vector<bedBlock> aBedBlock_;
  GuiColorText* pGuiColorText_ = nullptr;
  // A colour of the line's own (from its itemRgb column), freed with it;
  // otherwise the record belongs to the track.
  std::unique_ptr<GuiColorText, void (*)(GuiColorText*)> pOwnColor_{nullptr, nullptr};
  customTrack* pCustomTrack_ = nullptr;
  int nRow_ = 0;  // the row it was last drawn in
  RWCString soText_;

  // Drawing of the shown part f..l (reference positions).
  void drawThyself(int nFirst, int nLast);
  void drawExonsAndIntrons(int nFirst, int nLast);
  void drawExon(int nFirst, int nLast, int& nTranslatedSoFar, int nThickStart, int nThickEnd);
  void drawIntron(int nFirst, int nLast);
  void drawUntranslated(int nFirst, int nLast);
  void drawTranslated(int nFirst, int nLast, int& nTranslatedSoFar);
  void drawAminoAcidTranslation(int nFirst, int nLast);
};

// Makes the colour records of the tracks: by the two colour names, and from
// an RGB triple. Installed by the editor (and by the headless windows of
// the tests); with none installed the records are null, which only the
// drawing would use.
struct trackColorMakers {
  GuiColorText* (*pfnByName)(const RWCString& soForeground, const RWCString& soBackground) = nullptr;
  GuiColorText* (*pfnByRGB)(int nRed, int nGreen, int nBlue) = nullptr;
  void (*pfnFree)(GuiColorText*) = nullptr;
};
trackColorMakers& getTrackColorMakers();

class customTrack {
 public:
  enum { nBED = 1, nWigFixedStep = 2 };

  int nTrackHeight_;
  RWCString soTrackName_;
  FileName filTrackFile_;
  RWCString soSequenceName_;
  int nReferenceStart_;
  int nReferenceEnd_;
  int nTopPixelY_ = 0;
  int nBottomPixelY_ = 0;
  ContigWinDisplay* pGuiContigWin_;
  int nTrackType_ = 0;
  int nWigStep_ = 0;
  int nWigSpan_ = 0;
  int nWigStart_ = 0;
  bool bUseScore_ = false;
  bool bItemRgbOn_ = false;
  int nLongestBedLine_ = 0;
  std::vector<dataPoint> aDataPoints_;  // ordered by nStart_
  std::vector<std::unique_ptr<bedLine>> apBedLines_;  // sorted by nStart_
  std::vector<GuiColorText*> apGuiColorTextForScore_;
  GuiColorText* pDefaultGuiColorText_ = nullptr;

  customTrack(int nTrackHeight, ContigWinDisplay* pGuiContigWin, const FileName& filTrackFile,
              const RWCString& soSequenceName, int nReferenceStart, int nReferenceEnd);
  ~customTrack();
  customTrack(const customTrack&) = delete;
  customTrack& operator=(const customTrack&) = delete;

  // ---- colours ----
  // The nine greys by score band (higher scores darker), made on first use.
  GuiColorText* pGetGuiColorTextForScore(int nScore);
  GuiColorText* pGetDefaultGuiColorText();
  void setGuiColorTextForScore();
  // Which of the nine bands (0..8) a score falls in.
  static int nScoreBand(int nScore);

  // ---- positions ----
  // The reference position of an unpadded consensus position and back: the
  // contig's first unpadded base is at nReferenceStart_.
  int nReferenceFromUnpadded(int nUnpadded) const;
  int nUnpaddedFromReference(int nReference) const;
  // The padded consensus position of a reference position, also past the
  // contig's ends (no table lookup there).
  int nPaddedFromReference(int nReference) const;
  // The reference range the window shows (false without a contig).
  bool bGetShownReferenceRange(int& nRefLeft, int& nRefRight) const;
  // The window column of a reference position.
  int nColumnOfReference(int nReference) const;

  // ---- drawing ----
  void drawOneCustomTrack();
  void drawOneCustomTrackBED();
  void drawOneCustomTrackWig();
  void warnUserMoreBedLines();
  // The first BED line that may reach a reference position (none: -1).
  int nFirstCandidateBedLine(int nReference) const;

  // ---- splice sites (reference positions): a line's thick start and end,
  // and the first and last position of each block ----
  int nGetNextSpliceSite(int nRefPos, bool& bNoneFound) const;
  int nGetPrevSpliceSite(int nRefPos, bool& bNoneFound) const;

  ContigWin* pGetContigWin() const;
  Contig* pGetContig() const;
};

// The position in the track file's sequence of the contig's first unpadded
// base: under the user-defined numbering setting, the contig's own start
// number (from its startNumberingConsensus tag) counts.
int nReferencePositionOfContigStart(Contig* pContig);
// The sequence name the Add Track dialog proposes: the contig's name up to
// its first "_", or the whole name.
RWCString soProposedSequenceName(const RWCString& soContigName);

#endif
