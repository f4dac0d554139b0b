// The assembly view's commands: finding a contig by name (its label
// flashes), the digest switch, the clone-end marks, the templates left out
// by file, and the documentation.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "assembly.h"
#include "fopenForReading.h"
#include "assemblyView.h"
#include "clScaffold.h"
#include "contig.h"
#include "filename.h"
#include "popupMessages.h"
#include "rwcregexp.h"
#include "soFormat.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

const char szSource[] = "assemblyView";

sorvelParameters* pCP() { return sorvelParameters::pGlobalSorvelParameters_; }

}  // namespace

void assemblyView::findContig() { findContigByName(pDisplay_->soGetContigNameField()); }

// The name is trimmed of outer whitespace and looked up case-insensitively; each failure pops an
// error and stops. A bar wholly outside the window after clipping ends the call silently. If the
// label row is off screen, the view scrolls and y is worked out again from the scrolled layout.
void assemblyView::findContigByName(const RWCString& soText) {
  RWCString soName = soText;
  soName.stripAllWhitespaceExceptInternal();
  Widget widParent = pDisplay_->widTopLevel_;
  Contig* pContig = pAssembly_->pGetContigByVariousNamesCaseInsensitive(soName);
  if (!pContig) {
    popupErrorMessage2(widParent, "Could not find contig %s", soName.data());
    return;
  }
  const int s = nGetScaffoldForContig(pContig);
  if (s == -1) {
    popupErrorMessage2(widParent, "Could not find %s in assembly view", soName.data());
    return;
  }
  const int nIndex = aScaffolds_[s]->aContigs_.indexByPointers(pContig);
  // A scaffold found by nGetScaffoldForContig must list the contig, or the assertion throws.
  if (nIndex < 0) throwFailedAssertion(szSource, __LINE__, "bFound");
  const int nWidth = nGetAssemblyViewWindowWidth();
  int nBarLeft = 0, nBarRight = 0;
  getContigBarSpan(nIndex, s, nBarLeft, nBarRight);
  const int l = std::max(0, nBarLeft);
  const int r = std::min(nWidth - 1, nBarRight);
  if (l > r) return;
  const int S = nPixelsAboveContigBar_, ch = nGetCharHeight(), cw = nGetCharWidth();
  int y = nGetTopOfScaffold(s) + S + 2 * ch + 8;
  if (y < 0 || y > nGetAssemblyViewWindowHeight()) {
    programScrollVertically(y + nVerticalScrollPosition_ - (2 * (S + ch) + 15));
    y = nGetTopOfScaffold(s) + S + 2 * ch + 8;
  }
  // the label as it fits the bar; a name left out there flashes whole,
  // within the window
  const RWCString soWholeLabel = soGetContigLabel(pContig);
  const RWCString soFitted = soLabelThatFits(soWholeLabel, r - l - 1, cw);
  // A null result from soLabelThatFits is taken as no fit; then the whole label flashes.
  const RWCString soLabel = soFitted.isNull() ? soWholeLabel : soFitted;
  int x = (l + r) / 2 - (cw * soLabel.length()) / 2;
  // A whole label is kept inside the window. With a width of 800, a character width of 8 and 20
  // characters, x is held between 0 and 640.
  if (soFitted.isNull()) x = std::max(0, std::min(x, nWidth - cw * static_cast<int>(soLabel.length())));
  RWCString soEvent;
  // The flash is recorded as an event with its label and position before it is drawn.
  soEvent += soFormat("flash %s at %d %d", soLabel.data(), x, y);
  recordAssemblyViewEvent(soEvent);
  // Flashes twice: the label is drawn with the flag true, then false, with a one-unit pause after
  // each.
  for (int n = 0; n < 2; ++n) {
    pDisplay_->drawImageString(pGuiColorTextContigNames_, true, x, y, soLabel);
    pDisplay_->waitUntilVisibleAndSleep(1);
    pDisplay_->drawImageString(pGuiColorTextContigNames_, false, x, y, soLabel);
    pDisplay_->waitUntilVisibleAndSleep(1);
  }
}

void assemblyView::userPushedDigestCutSites() {
  // The menu label names what the next push will do, and the whole view is redrawn.
  bShowRestrictionDigestCutSites_ = !bShowRestrictionDigestCutSites_;
  pDisplay_->setMenuItemLabel(eDigestFragmentsItem,
                              bShowRestrictionDigestCutSites_ ? "Hide Digest Cut Sites" : "Digest Cut Sites");
  drawEverything(false, true);
}

void assemblyView::drawCloneEnds() {
  RWTPtrOrderedVector<tag> aTags(0, "assemblyView::drawCloneEnds aTags");
  pAssembly_->lookForCloneEndTags3(&aTags);
  for (int n = 0; n < aTags.length(); ++n) drawCloneEndTag(aTags[n]);
}

void assemblyView::drawCloneEndTag(tag* pTag) {
  Contig* pContig = pTag->pGetContig();
  const int s = nGetScaffoldForContig(pContig);
  if (s == -1) return;
  // The tag's padded start becomes an unpadded consensus position, then a scaffold position.
  const int p = pContig->nGetScaffoldPosFromUnpaddedConsPos(pContig->nUnpaddedIndex(pTag->nPaddedConsPosStart_));
  const bool bArrowRight = pTag->soMiscData_ == "->";
  // A "->" tag points right in the contig; a complemented contig flips it, so "->" on a
  // complemented contig points left.
  const bool bPointsRight = bArrowRight != pContig->bComplementedInScaffold_;
  guiDrawCloneEndTag(s, p, bPointsRight);
}

void assemblyView::guiDrawCloneEndTag(int nScaffold, int nScaffoldPos, bool bPointsRight) {
  const int x = nGetPixelXFromScaffoldPos(nScaffold, nScaffoldPos);
  const int nTop = nGetTopOfScaffold(nScaffold) + nPixelsAboveContigBar_;
  // The mark is a triangle from the top of the contig bar down 2 character heights plus 14 pixels.
  // Its apex sits 5 pixels toward the pointing side, at mid-height.
  const int nBottom = nTop + 2 * nGetCharHeight() + 14;
  const std::vector<viewPoint> aPoints = {viewPointClipped(x, nTop),
                                          viewPointClipped(bPointsRight ? x + 5 : x - 5, (nTop + nBottom) / 2),
                                          viewPointClipped(x, nBottom)};
  pDisplay_->fillPolygon(pGuiColorTextCloneEnd_, aPoints);
}

// A missing file is reported on stderr only; when the file exists, reading is followed by marking
// the templates.
void assemblyView::readFileOfTemplatesToNotShowIfItExists() {
  const FileName filName = pCP()->filAssemblyViewFileOfTemplatesToNotShow_;
  if (filName.bFileByThisNameExists()) {
    fprintf(stderr, "reading file %s\n", filName.data());
    readFileOfTemplatesToNotShow(filName);
    markFwdRevPairsForThoseNotToShow();
  } else {
    fprintf(stderr, "not reading file %s because can't find it--that's ok\n", filName.data());
  }
}

void assemblyView::readFileOfTemplatesToNotShow(const FileName& filName) {
  if (filName.bIsWhitespace()) {
    // no file is named: there is no file to tell of
    popupInfoOrErrorMessageNoFormat(pDisplay_ ? pDisplay_->widTopLevel_ : nullptr, true,
                                    "No file of templates not to show is named: "
                                    "sorvel.assemblyViewFileOfTemplatesToNotShow is empty",
                                    false);
    return;
  }
  FILE* pFile = fopenForReading(filName.data());
  if (!pFile) {
    // errno is saved at once, since the calls that build the message may change it.
    const int nError = errno;
    RWCString soMessage = "could not open file " + filName + " because of error: " + strerror(nError) + " or ";
    soMessage += RWCString(static_cast<long>(nError));
    popupInfoOrErrorMessageNoFormat(pDisplay_ ? pDisplay_->widTopLevel_ : nullptr, true, soMessage, false);
    return;
  }
  // The list is replaced, not extended. The file name is kept for the line-numbered reports in
  // markFwdRevPairsForThoseNotToShow.
  aTemplatesToNotShow_ = RWTValOrderedVector<RWCString>(0, "assemblyView::aTemplatesToNotShow_");
  filTemplatesToNotShow_ = filName;
  // chunks of at most 999 characters; a line end ends a chunk
  char szPiece[1000];
  while (fgets(szPiece, sizeof(szPiece), pFile)) {
    RWCString so(szPiece);
    // All whitespace is removed, internal included, so "ab c" becomes "abc" and a blank line gives
    // an empty entry.
    so.stripAllWhitespaceIncludingInternal();
    aTemplatesToNotShow_.append(so);
  }
  fclose(pFile);
}

void assemblyView::markFwdRevPairsForThoseNotToShow() {
  templatesSortedByName& aTemplates = pAssembly_->apTemplatesSortedByName_;
  // Every flag is cleared first, so the current list alone decides which pairs are hidden.
  for (int n = 0; n < aTemplates.length(); ++n) aTemplates[n]->bDoNotShowFwdRevPair_ = false;
  for (int e = 0; e < aTemplatesToNotShow_.length(); ++e) {
    const RWCString& soEntry = aTemplatesToNotShow_[e];
    if (!soEntry.bContainsChar('*')) {
      // An entry without '*' must equal a template name exactly; a successor that differs is
      // reported on stderr.
      const int n = aTemplates.nFindIndexOfMatchOrSuccessor2(soEntry);
      if (n >= 0 && aTemplates[n]->soTemplateName_ == soEntry)
        aTemplates[n]->bDoNotShowFwdRevPair_ = true;
      else
        fprintf(stderr, "could not find template %s in assembly but it was in the file\n", soEntry.data());
      continue;
    }
    // an entry that gives no pattern is reported and passed over
    std::unique_ptr<RWCRegexp> pRegexp(pNewPatternOfLineOrNull(soEntry, filTemplatesToNotShow_, e + 1));
    if (!pRegexp) continue;
    for (int n = 0; n < aTemplates.length(); ++n)
      if (aTemplates[n]->soTemplateName_.bContains(*pRegexp)) aTemplates[n]->bDoNotShowFwdRevPair_ = true;
  }
}

// Returns the offset of an "ASSEMBLY VIEW" heading whose line starts with a section number and
// ')', or -1 if there is none. "7.2) ASSEMBLY VIEW" matches; "see ASSEMBLY VIEW" does not. Only
// occurrences after a line end past the text's first character are tested.
int nFindAssemblyViewHeadingInDocumentation(const RWCString& soText) {
  const RWCString soHeading = "ASSEMBLY VIEW";
  RWCRegexp regexp("^[0-9]+\\.?[0-9]*\\)$");
  for (int nAt = soText.index(soHeading); nAt >= 0; nAt = soText.index(soHeading, nAt + 1)) {
    int nLineEnd = nAt - 1;
    while (nLineEnd >= 0 && soText[nLineEnd] != '\n') --nLineEnd;
    if (nLineEnd <= 0) continue;
    RWCString soBefore = soText(nLineEnd + 1, nAt - nLineEnd - 1);
    soBefore.stripTrailingWhitespaceFast();
    if (soBefore.bContains(regexp)) return nAt;
  }
  return -1;
}

void assemblyView::showDocumentationForAssemblyView() {
  const RWCString soText = pCP()->soGetDocumentation();
  const int nAt = nFindAssemblyViewHeadingInDocumentation(soText);
  // The offset is passed on even when it is -1, and the missing heading is then reported.
  pDisplay_->showDocumentation(soText, nAt);
  if (nAt < 0) popupErrorMessage2(pDisplay_->widTopLevel_, "Internal program error finding ASSEMBLY VIEW in documentation.");
}
