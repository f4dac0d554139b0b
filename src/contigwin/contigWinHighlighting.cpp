// How the reads of an aligned reads window are sorted at the cursor, the
// commands that highlight reads (by a string at the cursor, as mates of
// highlighted reads) and save their names, and the read-list file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "assembly.h"
#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "contigWinDisplay.h"
#include "contigWinSettings.h"
#include "locatedFragment.h"
#include "modelWindows.h"
#include "popupMessages.h"
#include "rwctokenizer.h"
#include "soAddCommas.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "vek_exception.h"

namespace {

// Source name placed in the location text of the errors below.
const char szSource[] = "contigwin.cpp";

RWCString soLocation(int nLine) {
  return RWCString("\n(File '") + szSource + "', line " + RWCString(static_cast<long>(nLine)) + ")";
}

// Null when there is no global SorVel, so every caller checks it before use.
Assembly* pTheAssembly() { return SorVel::pGlobalSorVel_ ? SorVel::pGlobalSorVel_->pAssembly_ : nullptr; }

// The file opened for appending, closed on every path; a failed write or
// close is reported, never passed over.
struct appendFile {
  // Null when nothing is open. close() nulls it before closing, so the destructor never closes the
  // file a second time, even when the close throws.
  FILE* pFile = nullptr;
  RWCString soName;
  ~appendFile() {
    if (pFile) fclose(pFile);
  }
  // A short write throws; the destructor then still closes the file.
  void write(const RWCString& so) {
    if (fwrite(so.data(), 1, static_cast<size_t>(so.length()), pFile) != static_cast<size_t>(so.length()))
      throw SysRequestFailed(("could not write to file " + soName).data(), true);
  }
  void close() {
    FILE* p = pFile;
    pFile = nullptr;
    if (fclose(p) != 0) throw SysRequestFailed(("could not write to file " + soName).data(), true);
  }
};

}  // namespace

// ---- sorting ----

void ContigWin::sortByQualityValuesAtCursor(bool bOn) {
  // The setting is stored even when the cursor is hidden, so later sorts follow it. The reads are
  // re-sorted only while the cursor is visible.
  pContigWinParameters()->soShowReadsAtCursorSortedHow_ = bOn ? "quality" : "none";
  if (!bIsEditCursorVisible() || !pContigView_) return;
  editCursor_.validate();
  if (bOn)
    pContigView_->sortReadsByQualityAtConsPos(editCursor_.nConsPos_);
  else
    pContigView_->sortReads();
  displayHowReadsAreSorted();
  drawBasesAndConsensus(true);
}

// Stores the mode and then re-sorts through the alphabetical-or-strand path, keeping its current
// value.
void ContigWin::sortAtCursorSettingChanged(const RWCString& soHow) {
  pContigWinParameters()->soShowReadsAtCursorSortedHow_ = soHow;
  sortAlphabeticallyOrByStrandChanged(pContigWinParameters()->bShowReadsAlphabetically_);
}

void ContigWin::sortAlphabeticallyOrByStrandChanged(bool bAlphabetical) {
  pContigWinParameters()->bShowReadsAlphabetically_ = bAlphabetical;
  if (pContigView_) {
    const RWCString soHow = pContigWinParameters()->soShowReadsAtCursorSortedHow_;
    // Only the modes "quality", "base" and "bamThenBase" sort at the cursor, and only while it is
    // visible. Any other mode, or a hidden cursor, uses the plain sort.
    const bool bAtCursor = bIsEditCursorVisible() && (soHow == "quality" || soHow == "base" || soHow == "bamThenBase");
    if (bAtCursor) {
      editCursor_.validate();
      pContigView_->maybeSortReadsAtCursor(editCursor_.nConsPos_);
    } else {
      pContigView_->sortReads();
    }
  }
  drawBasesAndConsensus(true);
  displayHowReadsAreSorted();
}

// ---- highlighting ----

void ContigWin::maybeHighlightReadsWithStringAtCursor() {
  // When reads are already highlighted, asks before opening the dialog. The question counts them
  // and names up to the first 5.
  if (!pContig_) return;
  int nHighlighted = 0;
  RWCString soExamples;
  for (int n = 0; n < pContig_->apLocatedFragment_.length(); ++n) {
    const LocatedFragment* p = pContig_->apLocatedFragment_[n];
    if (!p->bHighlighted_) continue;
    if (++nHighlighted <= 5) soExamples += "\n" + p->soName_;
  }
  if (nHighlighted > 0) {
    Contig* pContig = pContig_;
    const bool bYes = bModelGetAnswerYesNo("There are already " + RWCString(static_cast<long>(nHighlighted)) +
                                           " reads highlighted, for example: " + soExamples +
                                           "\n\n\nDo you still want to continue and add more?");
    // The question waits in an event loop of its own: the window may have
    // gone or changed contig meanwhile.
    if (!bYes || !bContigWinIsOpen(this) || pContig_ != pContig) return;
  }
  pGuiContigWin_->openHighlightReadsWithStringDialog();
}

// Highlights every read over the cursor whose non-pad bases, read rightwards from the cursor,
// equal the query. The query is lower-cased and stripped of '*' first. Example: "AC*G" becomes
// "acg", and a read showing a, *, c, g, t from the cursor on gives a, c, g and matches.
void ContigWin::highlightReadsWithStringAtCursor(RWCString& soString) {
  soString.toLower();
  soString.removeSingleCharacterAllOccurrences('*');
  if (!editCursor_.bIsSet() || !pContig_)
    throw InputDataError("The cursor is not set.  You must first set the cursor" + soLocation(__LINE__));
  const int P = editCursor_.nConsPos_;
  int nMatched = 0;
  // Every read over the cursor's column, whether or not the window's view
  // (the columns shown) holds it.
  std::unique_ptr<ContigView> pView(pContig_->pGetContigView(P, P));
  // The temporary view is freed by pView when the function ends, also when it throws.
  for (int n = 0; n < pView->nGetNumberOfFragments(); ++n) {
    LocatedFragment* p = pView->pLocatedFragmentGet(n);
    if (p->nGetAlignStart() > P || p->nGetAlignEnd() < P) continue;
    // A base is taken before the length is compared, so an empty string
    // matches only a read with nothing but pads from the cursor rightwards.
    RWCString soRead;
    for (int C = P; C <= p->nGetAlignEnd(); ++C) {
      const char c = p->ntGetFragFromConsPos(C).cBase_;
      if (c == '*') continue;
      soRead += c;
      // Collection stops as soon as the length is reached. A read whose bases run out earlier
      // yields a shorter string and does not match.
      if (soRead.length() >= soString.length()) break;
    }
    if (soRead == soString) {
      p->bHighlighted_ = true;
      ++nMatched;
    }
  }
  // Redraw without clearing, since only highlights changed.
  drawBasesAndConsensus(false);
  RWCString soMessage = "String " + soString + " matched " + RWCString(static_cast<long>(nMatched)) +
                        " reads at cursor position " + soAddCommas(pContig_->nUnpaddedIndex(P));
  if (nMatched == 0) soMessage += "\nCheck that the cursor is correctly placed.";
  popupInfoMessage(pGuiContigWin_->widTopLevel_, "%s", soMessage.data());
}

// Highlights mates of highlighted reads after up to two questions, about highlighted reads in
// other contigs and about mates that lie in other contigs. Mates are set on the assembly first, so
// the search below can find them.
void ContigWin::highlightMatesOfHighlightedReads() {
  Assembly* pAssembly = pTheAssembly();
  if (!pAssembly || !pContig_) return;
  Contig* pContig = pContig_;
  pAssembly->setReadMates();
  RWTPtrOrderedVector<LocatedFragment> aReadsElsewhere(5, ""), aMatesElsewhere(5, "");
  int nReadsElsewhere = 0, nMatesElsewhere = 0;
  pAssembly->areThereMatesOfHighlightedReadsInOtherContigsEtc(pContig, aReadsElsewhere, nReadsElsewhere,
                                                              aMatesElsewhere, nMatesElsewhere);
  // One line per read: its name and its contig's name.
  auto soList = [](const RWTPtrOrderedVector<LocatedFragment>& a) {
    RWCString so;
    for (int n = 0; n < a.length(); ++n) so += "\n" + a[static_cast<size_t>(n)]->soName_ + " in " +
                                           a[static_cast<size_t>(n)]->pContig_->soGetName();
    return so;
  };
  if (nReadsElsewhere > 0 &&
      !bModelGetAnswerYesNo("There are " + RWCString(static_cast<long>(nReadsElsewhere)) +
                            " highlighted reads in other contigs, such as:" + soList(aReadsElsewhere) +
                            "\nTheir mates will be highlighted, too.\nDo you want to continue?"))
    return;
  bool bJustThisContig = false;
  if (nMatesElsewhere > 0) {
    // When the first question was asked, the window and contig are checked again before this
    // window shows the second question.
    if (nReadsElsewhere > 0 && (!bContigWinIsOpen(this) || pContig_ != pContig)) return;
    const int nButton = pGuiContigWin_->nAskByButton(
        "Mates in Other Contigs",
        "There are " + RWCString(static_cast<long>(nMatesElsewhere)) +
            " mate(s) in other contigs of highlighted reads in this contig such as: " + soList(aMatesElsewhere) +
            "\nDo you want to highlight mates in:\n",
        {"all contigs", "just this contig", "cancel"});
    // Button 0 means all contigs and button 1 just this contig; any other answer cancels.
    if (nButton != 0 && nButton != 1) return;
    bJustThisContig = nButton == 1;
  }
  // The questions wait in event loops of their own: the contig may have
  // gone meanwhile.
  if (!bContigWinIsOpen(this) || pContig_ != pContig) return;
  pAssembly->highlightMatesOfHighlightedReads(pContig, bJustThisContig);
  // Every window is refreshed, because mates in other contigs may have been highlighted too.
  SorVel::pGlobalSorVel_->refreshAllContigWins();
}

// Appends the names of highlighted reads, one per line, from one contig or from every contig of
// the assembly, and returns the count. With neither a contig nor an assembly the file is still
// opened and closed, and 0 is returned.
int nAppendHighlightedReadNames(const RWCString& soFile, Assembly* pAssembly, Contig* pJustThisContig) {
  appendFile file;
  file.soName = soFile;
  file.pFile = fopen(soFile.data(), "a");
  // A failed open is reported with the errno text and the source location.
  if (!file.pFile)
    throw InputDataError("could not open file " + soFile + " due to error " + soGetErrno() + soLocation(__LINE__));
  int nWritten = 0;
  auto writeContig = [&](Contig* pContig) {
    for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
      const LocatedFragment* p = pContig->apLocatedFragment_[n];
      if (!p->bHighlighted_) continue;
      file.write(p->soName_ + "\n");
      ++nWritten;
    }
  };
  if (pJustThisContig)
    writeContig(pJustThisContig);
  else if (pAssembly)
    for (int n = 0; n < pAssembly->nNumContigs(); ++n) writeContig(pAssembly->pGetContig(n));
  // Closing explicitly makes a failed flush throw here instead of being lost in the destructor.
  file.close();
  return nWritten;
}

// ---- the read-list file ----

void ContigWin::addReadNameToReadListFile(LocatedFragment* pLocFrag, const RWCString* pOptions) {
  // Does nothing without an assembly or a read.
  Assembly* pAssembly = pTheAssembly();
  if (!pAssembly || !pLocFrag) return;
  const RWCString soFile = pAssembly->filGetReadListFilename();
  appendFile file;
  file.soName = soFile;
  file.pFile = fopen(soFile.data(), "a");
  if (!file.pFile) throw SysRequestFailed(("unable to open file " + soFile + " for append\n").data(), true);
  // The line is the read name, or the read name, one space and the options.
  file.write(pOptions ? pLocFrag->soName_ + " " + *pOptions + "\n" : pLocFrag->soName_ + "\n");
  file.close();
  // The read is highlighted only after the line was written and closed; a write failure leaves it
  // unhighlighted.
  pLocFrag->bHighlighted_ = true;
  drawBasesAndConsensus(false);
}

// Splits the setting into words; the loop ends at the first null token.
std::vector<RWCString> aReadListOptionWords() {
  std::vector<RWCString> a;
  RWCTokenizer next(pContigWinParameters()->soListOfOptionalWordsToSaveInListOfReadNames_);
  for (RWCString so = next(); !so.isNull(); so = next()) a.push_back(so);
  return a;
}

// Turns 1-based positions into the chosen words and echoes the positions used. Out-of-range
// positions are skipped, and duplicates are kept. Example: words x, y, z and positions 2, 5, 1
// give "y x" and "2 1".
void chooseReadListOptions(const std::vector<RWCString>& aWords, const std::vector<int>& aChosenPositions,
                           RWCString& soOptions, RWCString& soChosenPositions) {
  soOptions = "";
  soChosenPositions = "";
  for (size_t n = 0; n < aChosenPositions.size(); ++n) {
    const int nPosition = aChosenPositions[n];
    if (nPosition < 1 || nPosition > static_cast<int>(aWords.size())) continue;
    // A separator goes before every accepted entry except the first.
    if (!soChosenPositions.isNull()) {
      soOptions += " ";
      soChosenPositions += " ";
    }
    soOptions += aWords[static_cast<size_t>(nPosition - 1)];
    soChosenPositions += RWCString(static_cast<long>(nPosition));
  }
}
