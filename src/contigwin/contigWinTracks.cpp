// The custom tracks of an aligned reads window: adding, laying out,
// removing and drawing them, and the dialogs that change them.
#include <algorithm>

#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "customTrack.h"
#include "popupMessages.h"

void ContigWin::popupAddTrackWindow() { pGuiContigWin_->openAddTrackDialog(); }

// The new track goes below the existing ones: its top is the current height of the tracks area and
// its bottom is one pixel above the new height. For example, an area 40 pixels high and a 30-pixel
// track give rows 40..69, and the area becomes 70 high. The consensus baseline is then moved down,
// and everything is redrawn.
void ContigWin::addTrack(customTrack* pTrack) {
  ContigWinDisplay* pDisplay = pGuiContigWin_;
  pTrack->nTopPixelY_ = pDisplay->nTracksAreaHeight_;
  pTrack->nBottomPixelY_ = pDisplay->nTracksAreaHeight_ + pTrack->nTrackHeight_ - 1;
  aCustomTracks_.append(pTrack);
  pDisplay->nTracksAreaHeight_ += pTrack->nTrackHeight_;
  pDisplay->setConsensusBaselinePixelY(pContigWinParameters()->nShowProteinTranslation_);
  drawBasesAndConsensus(true);
}

// Restacks every track from y = 0 in list order, so it can be used after any height changes. For
// example, heights 30 and 20 give rows 0..29 and 30..49, and an area 50 pixels high.
void ContigWin::recalculateCustomTrackPositions() {
  int y = 0;
  for (int n = 0; n < aCustomTracks_.length(); ++n) {
    customTrack* p = aCustomTracks_[static_cast<size_t>(n)];
    p->nTopPixelY_ = y;
    y += p->nTrackHeight_;
    p->nBottomPixelY_ = y - 1;
  }
  pGuiContigWin_->nTracksAreaHeight_ = y;
  pGuiContigWin_->setConsensusBaselinePixelY(pContigWinParameters()->nShowProteinTranslation_);
}

void ContigWin::removeTrackJustMessage() {
  popupInfoMessage(pGuiContigWin_->widTopLevel_, "%s",
                   "to remove a track, point to the track, hold down the right mouse button, and release on "
                   "\"remove track\"");
}

// The window owns the track and deletes it here. Only the tracks after it move up, each by its
// height. nTrack must be a valid index; unlike editTrack, nothing here checks it.
void ContigWin::removeTrackReally(int nTrack) {
  customTrack* pTrack = aCustomTracks_.removeAt(static_cast<size_t>(nTrack));
  const int nHeight = pTrack->nTrackHeight_;
  pGuiContigWin_->nTracksAreaHeight_ -= nHeight;
  delete pTrack;
  for (int n = nTrack; n < aCustomTracks_.length(); ++n) {
    customTrack* p = aCustomTracks_[static_cast<size_t>(n)];
    p->nTopPixelY_ -= nHeight;
    p->nBottomPixelY_ -= nHeight;
  }
  pGuiContigWin_->setConsensusBaselinePixelY(pContigWinParameters()->nShowProteinTranslation_);
  drawBasesAndConsensus(true);
}

void ContigWin::editTrack(int nTrack) {
  // An index outside the list is ignored.
  if (nTrack < 0 || nTrack >= aCustomTracks_.length()) return;
  pGuiContigWin_->openEditTrackDialog(aCustomTracks_[static_cast<size_t>(nTrack)]);
}

// Drawn in list order, which is also their order from top to bottom.
void ContigWin::drawCustomTracks() {
  for (int n = 0; n < aCustomTracks_.length(); ++n) aCustomTracks_[static_cast<size_t>(n)]->drawOneCustomTrack();
}
