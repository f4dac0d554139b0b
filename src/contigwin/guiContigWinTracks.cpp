// The custom tracks drawn in the drawing area of an aligned reads window,
// and the dialogs and report windows that the window's commands open.
#include <Xm/Xm.h>

#include "contigWin.h"
#include "customTrack.h"
#include "guiAddTrack.h"
#include "guiApp.h"
#include "guiColorText.h"
#include "guiContigWin.h"
#include "guiEditTrack.h"
#include "guiGetTagType.h"
#include "guiHighlightReadsWithMotif.h"
#include "guiQuestions.h"

void GuiContigWin::guiCustomTrack_drawTrackSeparatorLineBelow(int nPixelY) {
  // The line runs across the full pixel width of the contig window.
  drawLine(pGuiColorTextConsensusLabel_, 0, nPixelY, nGetContigWindowPixelWidth(), nPixelY);
}

void GuiContigWin::guiCustomTrack_drawTrackName(int t, const RWCString& soName) {
  // The name starts half a character in from the left, with its baseline one character height
  // below t.
  drawString(pGuiColorTextScale_, static_cast<int>(0.5 * nCharWidth_), t + nCharHeight_, soName);
}

void GuiContigWin::guiCustomTrack_warnUser(int nBottomPixelY, const RWCString& soText) {
  drawString(pGuiColorTextScale_, static_cast<int>(0.5 * nCharWidth_), nBottomPixelY - nCharDescent_, soText);
}

void GuiContigWin::guiCustomTrack_drawBedLineName(int t, int r, const RWCString& soName) {
  RWCString so = soName;
  // A name that is too long keeps only its last nRoomForReadNames_ characters. With room 5,
  // "chr1_geneX" becomes "geneX". A room of zero or less leaves the name whole.
  if (nRoomForReadNames_ > 0 && so.length() > nRoomForReadNames_)
    so = RWCString(soName.data() + soName.length() - nRoomForReadNames_);
  drawImageString(pGuiColorTextReadName_, nFragmentNameXPixelPosition(), nTrackRowBaseline(t, r), so);
}

void GuiContigWin::guiCustomTrack_drawStrandArrow(int t, int r, bool bMinus) {
  // Builds the same four-point arrow as the fixed reads, moved to the direction column and the
  // row's baseline.
  if (!window()) return;
  const XPoint* aPoints = bMinus ? aReverseArrowPoints_ : aForwardArrowPoints_;
  XPoint aMoved[4];
  const int nX0 = nDirectionIndicatorPixelX(), nY0 = nTrackRowBaseline(t, r);
  for (int n = 0; n < 4; ++n) {
    aMoved[n].x = static_cast<short>(aPoints[n].x + nX0);
    aMoved[n].y = static_cast<short>(aPoints[n].y + nY0);
  }
  XFillPolygon(pDisplay(), window(), pGuiColorTextDirectionArrow_->gcGet(), aMoved, 4, Convex, CoordModeOrigin);
}

void GuiContigWin::fillTrackBar(int c1, int c2, GuiColorText* pColor, int nTop, int nHeight) {
  // Columns are inclusive. With c1 10, c2 12 and nCharWidth_ 8, the bar is 24 pixels wide. A
  // reversed range, a non-positive height, a missing color or an unrealized window draws nothing.
  if (!window() || !pColor || c2 < c1 || nHeight <= 0) return;
  XFillRectangle(pDisplay(), window(), pColor->gcGet(), nColumnPixelX(c1), nTop,
                 static_cast<unsigned>((c2 - c1 + 1) * nCharWidth_), static_cast<unsigned>(nHeight));
}

void GuiContigWin::guiCustomTrack_drawIntron(int c1, int c2, GuiColorText* pColor, int t, int r) {
  // An intron is a 2-pixel line whose top is 6 pixels above the baseline.
  fillTrackBar(c1, c2, pColor, nTrackRowBaseline(t, r) - 6, 2);
}

void GuiContigWin::guiCustomTrack_drawUntranslated(int c1, int c2, GuiColorText* pColor, int t, int r) {
  // An untranslated part is a 5-pixel bar covering rows baseline-7 to baseline-3, thicker than an
  // intron.
  fillTrackBar(c1, c2, pColor, nTrackRowBaseline(t, r) - 7, 5);
}

void GuiContigWin::guiCustomTrack_drawTranslatedBox(int c1, int c2, GuiColorText* pColor, int t, int r) {
  // A translated part fills the full character cell, from ascent above the baseline to descent
  // below it.
  fillTrackBar(c1, c2, pColor, nTrackRowBaseline(t, r) - nCharAscent_, nCharAscent_ + nCharDescent_ + 1);
}

void GuiContigWin::guiCustomTrack_drawAminoAcid(char cAminoAcid, int c, int t, int r) {
  // One amino acid is drawn in column c on the row's baseline.
  drawString(pGuiColorTextProteinTranslationBED_, nColumnPixelX(c), nTrackRowBaseline(t, r), RWCString(cAminoAcid));
}

void GuiContigWin::guiCustomTrack_drawWigLabel(const RWCString& soValue, int nBaselinePixelY) {
  // Right-aligns the value so it ends where the bases start. "100" with nCharWidth_ 8 and the
  // bases at 200 starts at x 176.
  drawString(pGuiColorTextScale_, nFragmentBasesStartPixelX() - soValue.length() * nCharWidth_, nBaselinePixelY,
             soValue);
}

void GuiContigWin::guiCustomTrack_drawWigSegment(int c1, int c2, int nPixelY) {
  // Ends at the start of column c2+1, so the line covers column c2 in full.
  drawLine(pGuiColorTextScale_, nColumnPixelX(c1), nPixelY, nColumnPixelX(c2 + 1), nPixelY);
}

// ---- dialogs ----

int GuiContigWin::nAskByButton(const RWCString& soTitle, const RWCString& soQuestion,
                               const std::vector<RWCString>& aButtonLabels) {
  // The labels are copied into the container nGuiGetAnswerByButton takes. An empty check box label
  // is passed, and the check box flag that comes back is ignored.
  vekValOrderedVectorOfRWCString aLabels;
  for (const RWCString& so : aButtonLabels) aLabels.append(so);
  bool bCheckBox = false;
  return nGuiGetAnswerByButton(soTitle, soQuestion, aLabels, "", bCheckBox);
}

bool GuiContigWin::bChooseTagType(RWCString& soType) {
  guiGetTagType chooser;
  bool bCancelled = false;
  RWCString soComment, soContigName;
  // The comment and contig name that the chooser fills in are dropped, and only the type is
  // returned.
  chooser.popupBoxAndWaitForUserToSelectTagType(soType, bCancelled, false, tagType::onReadsAndConsensus, false,
                                                soComment, soContigName);
  return !bCancelled;
}

void GuiContigWin::openAddTrackDialog() {
  guiAddTrack* pDialog = new guiAddTrack(this);
  // When createWindow reports false, the dialog is deleted here. Otherwise no pointer to it is
  // kept here.
  if (!pDialog->createWindow()) delete pDialog;
}

void GuiContigWin::openEditTrackDialog(customTrack* pTrack) {
  guiEditTrack* pDialog = new guiEditTrack(this, pTrack);
  // guiEditTrack deletes itself when it is dismissed or when its shell is destroyed with the
  // window.
  pDialog->createWindow();
}

void GuiContigWin::openHighlightReadsWithStringDialog() {
  guiHighlightReadsWithMotif* pDialog = new guiHighlightReadsWithMotif(pContigWin_);
  pDialog->createWindow();
}
