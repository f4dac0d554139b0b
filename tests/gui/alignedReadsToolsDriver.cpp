// The aligned reads window's tools in one editor process on a private X
// server, on a generated project: a BED and a wig track added through the
// Add Track dialog and drawn above the reads, reads fixed at the top and
// unfixed through the popup menus (real right clicks), a user-defined key
// pressed over a read whose name and project path hold a blank, a quote and
// a ';', and the depth at the cursor against samtools depth on a BAM made
// from the same ace file.
#include <filesystem>
#include <gtest/gtest.h>  // before the X headers, which define None

#include <X11/IntrinsicP.h>
#include <X11/Xutil.h>
#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assembly.h"
#include "baseTables.h"
#include "contig.h"
#include "contigView.h"
#include "contigWin.h"
#include "customTrack.h"
#include "guiApp.h"
#include "guiAssemblySaveHooks.h"
#include "guiAskUserToSelectReadListOptions.h"
#include "guiContigWin.h"
#include "guiModelWindows.h"
#include "guiTopWindow.h"
#include "inProcessGuiSupport.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"

namespace {

using namespace inProcessGui;

std::string soProjectDir;  // holds a blank, a quote and a ';'

// Runs xdotool with the words and waits for it, the events flowing.
void xdotool(std::vector<std::string> aWords, bool bWait = true) {
  runXdotool(std::move(aWords), bWait);
  if (bWait) handlePending();
}

// A real click (or other action) at a pixel of a widget's window.
void mouseAt(Widget w, int x, int y, const std::string& soButton = "1", bool bWait = true) {
  char szWindow[32];
  snprintf(szWindow, sizeof(szWindow), "%lu", static_cast<unsigned long>(XtWindow(w)));
  xdotool({"mousemove", "--window", szWindow, std::to_string(x), std::to_string(y), "click", soButton}, bWait);
}

std::string soRun(const std::string& soCommand) {
  std::string so;
  FILE* p = popen(soCommand.c_str(), "r");
  if (!p) return so;
  char sz[4096];
  size_t n;
  while ((n = fread(sz, 1, sizeof(sz), p)) > 0) so.append(sz, n);
  pclose(p);
  return so;
}

std::string soQuoted(const std::string& so) {
  std::string soOut = "'";
  for (char c : so) soOut += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return soOut + "'";
}

Contig* pContig1() { return SorVel::pGlobalSorVel_->pAssembly_->pGetContigByName("Contig1"); }
GuiContigWin* pGuiOf(ContigWin* p) { return static_cast<GuiContigWin*>(p->pGuiContigWin_); }

// A window on Contig1 centred at a padded position, on the screen.
ContigWin* pOpenWindow(int nPos) {
  ContigWin* pWin = SorVel::pGlobalSorVel_->pPutContigInAContigWin(pContig1(), nPos);
  EXPECT_TRUE(bWaitFor([&] { return bIsViewable(pGuiOf(pWin)->widDrawingArea_); }));
  handlePending();
  return pWin;
}

// The middle of a column on a read line or the consensus, in the drawing
// area's pixels.
int xOfColumn(const ContigWinDisplay* p, int nColumn) {
  return p->nFragmentBasesStartPixelX() + nColumn * p->nCharWidth_ + p->nCharWidth_ / 2;
}

int nHeightOf(Widget w) {
  Dimension n = 0;
  XtVaGetValues(w, XmNheight, &n, nullptr);
  return n;
}

// A right-button press at a pixel of a widget's window, held until the
// popup menu's item of that widget name is up, then released over it, as
// a user chooses from a popup menu.
void chooseFromPopupMenu(Widget w, int x, int y, Widget widMenu, const char* szName) {
  char szWindow[32];
  snprintf(szWindow, sizeof(szWindow), "%lu", static_cast<unsigned long>(XtWindow(w)));
  xdotool({"mousemove", "--window", szWindow, std::to_string(x), std::to_string(y), "mousedown", "3"});
  Widget widItem = nullptr;
  const bool bShown = bWaitFor([&] {
    widItem = XtNameToWidget(widMenu, szName);
    return widItem && bIsViewable(widItem);
  });
  if (!bShown) {
    xdotool({"mouseup", "3"});
    ADD_FAILURE() << szName << " not in the popup menu";
    return;
  }
  const serverPlace item = placeOnServer(widItem);
  xdotool({"mousemove", std::to_string(item.nX + item.nWidth / 2), std::to_string(item.nY + item.nHeight / 2),
           "mouseup", "3"});
}

// Adds a track through the Add Track dialog: the question about the
// contig's reference position answered Yes, the file and sequence typed,
// a height chosen, OK pressed.
void addTrackThroughTheDialog(ContigWin* pWin, const std::string& soFile, const char* szSequence, int nHeight) {
  whenShownUnder(pApp()->widGetTopLevel(), "dialog_popup",
                 [](Widget shell) { clickOn(XtNameToWidget(shell, "dialog.OK"), false); });
  pWin->popupAddTrackWindow();
  Widget shell = nullptr;
  ASSERT_TRUE(
      bWaitFor([&] { return (shell = widFindShellUnder(pApp()->widGetTopLevel(), "Add Track")) != nullptr; }));
  XmTextFieldSetString(XtNameToWidget(shell, "*filename"), const_cast<char*>(soFile.c_str()));
  XmTextFieldSetString(XtNameToWidget(shell, "*sequence"), const_cast<char*>(szSequence));
  XmScaleSetValue(XtNameToWidget(shell, "*trackHeightScale"), nHeight);
  const int nTracks = pWin->aCustomTracks_.length();
  clickOn(XtNameToWidget(shell, "*OK"));
  ASSERT_TRUE(bWaitFor([&] { return pWin->aCustomTracks_.length() == nTracks + 1; }));
  handlePending();
}

// Pixels of the drawing area between two rows that have the colour.
int nPixelsOfColour(Widget w, int nTop, int nBottom, unsigned long ulPixel) {
  Dimension width = 0;
  XtVaGetValues(w, XmNwidth, &width, nullptr);
  XImage* p = XGetImage(XtDisplay(w), XtWindow(w), 0, nTop, width, static_cast<unsigned>(nBottom - nTop + 1),
                        AllPlanes, ZPixmap);
  if (!p) return -1;
  int nCount = 0;
  for (int y = 0; y <= nBottom - nTop; ++y)
    for (int x = 0; x < width; ++x)
      if (XGetPixel(p, x, y) == ulPixel) ++nCount;
  XDestroyImage(p);
  return nCount;
}

TEST(Tracks, ABedAndAWigTrackAreDrawnAboveTheReads) {
  ContigWin* pWin = pOpenWindow(150);
  GuiContigWin* pGui = pGuiOf(pWin);
  const int nBaselineBefore = pGui->nConsensusBaselinePixelY_;
  // Contig1 has no startNumberingConsensus tag: position 1 of the contig is
  // position 1 of the sequence "Contig1" of the files.
  const std::string soBed = soProjectDir + "/genes.bed", soWig = soProjectDir + "/signal.wig";
  std::ofstream(soBed) << "track name=genes itemRgb=On\n"
                          "Contig1\t100\t260\tgeneA\t0\t+\t110\t250\t255,0,0\t3\t30,40,30,\t0,60,130,\n"
                          "Contig1\t140\t230\tgeneB\t800\t-\t150\t220\t0\t2\t20,30,\t0,60,\n";
  std::ofstream wig(soWig);
  wig << "track type=wiggle_0 name=\"coverage\"\nfixedStep chrom=Contig1 start=100 step=2 span=2\n";
  for (int n = 0; n < 80; ++n) wig << (n % 20) * 1.5 << "\n";
  wig.close();
  addTrackThroughTheDialog(pWin, soBed, "Contig1", 60);
  addTrackThroughTheDialog(pWin, soWig, "Contig1", 40);
  EXPECT_EQ(pGui->nTracksAreaHeight_, 100);
  EXPECT_EQ(pGui->nConsensusBaselinePixelY_, nBaselineBefore + 100);
  EXPECT_EQ(pWin->aCustomTracks_[0]->apBedLines_.size(), 2u);
  EXPECT_EQ(pWin->aCustomTracks_[1]->aDataPoints_.size(), 80u);
  pWin->drawBasesAndConsensus(true);
  handlePending();
  // geneA's own colour fills its exons in the BED track's rows, and
  // nowhere below the tracks
  const unsigned long ulRed = ulGetXColorForColorName("#ff0000");
  EXPECT_GT(nPixelsOfColour(pGui->widDrawingArea_, 0, 59, ulRed), 100);
  EXPECT_EQ(nPixelsOfColour(pGui->widDrawingArea_, 100, nHeightOf(pGui->widDrawingArea_) - 1, ulRed), 0);
  screenshot("aligned_reads_bed_and_wig_tracks");

  // a right click in the wig track offers its size and removal and the BED
  // track's features; removal gives the height back
  chooseFromPopupMenu(pGui->widDrawingArea_, xOfColumn(pGui, 10), 80, pGui->widPopupMenu_, "remove track");
  ASSERT_TRUE(bWaitFor([&] { return pWin->aCustomTracks_.length() == 1; }));
  EXPECT_EQ(pGui->nTracksAreaHeight_, 60);
  delete pWin;
  handlePending();
}

TEST(FixedReads, FixingAndUnfixingGrowAndShrinkTheAreaByOneLineEach) {
  ContigWin* pWin = pOpenWindow(150);
  GuiContigWin* pGui = pGuiOf(pWin);
  const int H = pGui->nCharHeight_;
  const int nFrame = nHeightOf(pGui->widFixedReadsFrame_), nDrawing = nHeightOf(pGui->widDrawingArea_);
  // right click on the names of the first two reads, "Fix read ..." each
  for (int nLine = 0; nLine < 2; ++nLine) {
    chooseFromPopupMenu(pGui->widDrawingArea_, pGui->nCharWidth_, pGui->nFragLineToPixelY(nLine) - 3,
                        pGui->widPopupMenu_, "fix read");
    ASSERT_TRUE(bWaitFor([&] { return pWin->aReadsFixedAtTop_.length() == nLine + 1; }));
    handlePending();
    EXPECT_EQ(nHeightOf(pGui->widFixedReadsFrame_), nFrame + (nLine + 1) * H);
    EXPECT_EQ(nHeightOf(pGui->widDrawingArea_), nDrawing - (nLine + 1) * H);
  }
  LocatedFragment* pSecond = pWin->aReadsFixedAtTop_[1];
  screenshot("aligned_reads_two_reads_fixed");
  // the first fixed line's menu unfixes it: the second moves up a line
  chooseFromPopupMenu(pGui->widFixedReadsDrawingArea_, pGui->nCharWidth_, pGui->nFragLineToPixelYOfFixedRead(0) - 3,
                      pGui->widPopupMenuFixedReads_, "unfix read");
  ASSERT_TRUE(bWaitFor([&] { return pWin->aReadsFixedAtTop_.length() == 1; }));
  handlePending();
  EXPECT_EQ(pWin->aReadsFixedAtTop_[0], pSecond);
  EXPECT_EQ(nHeightOf(pGui->widFixedReadsFrame_), nFrame + H);
  EXPECT_EQ(nHeightOf(pGui->widDrawingArea_), nDrawing - H);
  // a left click on a base of the fixed read puts the cursor there
  const int nColumn = pSecond->nGetAlignStart() + 3 - pWin->nLeftEdgeConsensusPosition_;
  if (nColumn >= 0 && nColumn < pWin->nGetDisplayedBasesWide()) {
    mouseAt(pGui->widFixedReadsDrawingArea_, xOfColumn(pGui, nColumn), pGui->nFragLineToPixelYOfFixedRead(0) - 3);
    EXPECT_EQ(pWin->editCursor_.pLocFrag_, pSecond);
  }
  delete pWin;
  handlePending();
}

TEST(UserKeys, AKeyRunsItsProgramWithEachArgumentAsOneWord) {
  ContigWin* pWin = pOpenWindow(150);
  GuiContigWin* pGui = pGuiOf(pWin);
  // A recording script bound to Control-N; a read whose name holds a blank,
  // a quote and a ';' that would run a command through a shell.
  const std::string soScript = soProjectDir + "/record", soRecord = soProjectDir + "/args";
  std::ofstream(soScript) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << soQuoted(soRecord)
                          << "\n";
  chmod(soScript.c_str(), 0755);
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->aProgramsForUserDefinedKeys_[0] = soScript.c_str();
  // the first read line over the window's tenth column
  const int nColumn = 10;
  int nLine = 0;
  LocatedFragment* pRead = nullptr;
  for (; nLine < pWin->nGetDisplayedReadsHigh() && nLine < pWin->pContigView_->nGetNumberOfFragments(); ++nLine) {
    pRead = pWin->pContigView_->pLocatedFragmentGet(nLine);
    const int nPos = pWin->nLeftEdgeConsensusPosition_ + nColumn;
    if (pRead->nGetAlignStart() <= nPos && nPos <= pRead->nGetAlignEnd()) break;
  }
  ASSERT_LT(nLine, pWin->nGetDisplayedReadsHigh());
  pRead->soName_ = "r 1'\";touch canary";
  mouseAt(pGui->widDrawingArea_, xOfColumn(pGui, nColumn), pGui->nFragLineToPixelY(nLine) - 3);
  ASSERT_EQ(pWin->editCursor_.pLocFrag_, pRead);
  const int nPos = pWin->editCursor_.nConsPos_;
  xdotool({"key", "ctrl+n"});
  ASSERT_TRUE(bWaitFor([&] { return !soReadFile(soRecord).empty(); }));
  const Ntide nt = pRead->ntGetFragFromConsPos(nPos);
  const std::string soWanted =
      std::string("argument_for_first_key\n") + pRead->soName_.data() + "\n" +
      std::to_string(pRead->nOrientedUnpaddedFragPosFromConsPos(nPos)) + "\nContig1\n" +
      std::to_string(pContig1()->nUnpaddedIndex(nPos)) + "\n" + std::to_string(nPos) + "\n" + std::string(1, nt.cBase_) +
      "\n" + std::to_string(nt.ucQuality_) + "\n" + soProjectDir + "/edit_dir/sample.fasta.screen.ace.1\na.r.window\n";
  EXPECT_EQ(soReadFile(soRecord), soWanted);
  EXPECT_NE(access("canary", F_OK), 0);
  EXPECT_NE(access((soProjectDir + "/edit_dir/canary").c_str(), F_OK), 0);
  delete pWin;
  handlePending();
}

TEST(ReadList, OptionWordsAreChosenInTheListAndAClosedWindowAddsNothing) {
  ContigWin* pWin = pOpenWindow(150);
  GuiContigWin* pGui = pGuiOf(pWin);
  LocatedFragment* pRead = pWin->pContigView_->pLocatedFragmentGet(0);
  const std::string soList = soProjectDir + "/edit_dir/sample_read_list.txt";
  unlink(soList.c_str());
  // positions 1 and 4 (forward, BigDye) chosen, then OK
  whenShownUnder(pApp()->widGetTopLevel(), "select read list", [](Widget shell) {
    Widget widList = XtNameToWidget(shell, "*scrolled list");
    XmListSelectPos(widList, 1, False);
    XmListSelectPos(widList, 4, False);
    clickOn(XtNameToWidget(shell, "*OK"), false);
  });
  addReadNameToFileWithReadListOptions(pGui, pRead);
  EXPECT_EQ(soReadFile(soList), std::string(pRead->soName_.data()) + " forward BigDye\n");
  EXPECT_TRUE(pRead->bHighlighted_);
  EXPECT_EQ(std::string(sorvelParameters::pGlobalSorvelParameters_->soReadListOptionsLastTime_.data()), "1 4");
  // the window closed while the list waits: nothing is added, and the
  // window is not touched
  whenShownUnder(pApp()->widGetTopLevel(), "select read list", [pWin](Widget shell) {
    delete pWin;
    clickOn(XtNameToWidget(shell, "*OK"), false);
  });
  testing::internal::CaptureStderr();
  addReadNameToFileWithReadListOptions(pGui, pRead);
  handlePending();
  EXPECT_NE(testing::internal::GetCapturedStderr().find(" is no longer in its aligned reads window; its name was not "
                                                         "added"),
            std::string::npos);
  EXPECT_EQ(soReadFile(soList), std::string(pRead->soName_.data()) + " forward BigDye\n");
  pRead->bHighlighted_ = false;
}

// The reads of a contig from the ace file as SAM lines against its padded
// consensus: each read's aligned part matched column by column (a pad of
// the read is a deletion), the rest soft-clipped.
std::string soSamOfContig(const std::string& soAce, const std::string& soContig, int& nLength) {
  std::istringstream in(soReadFile(soAce));
  std::string soLine, soConsensus;
  std::map<std::string, std::pair<bool, int>> aPlaces;  // complemented, start
  std::string soSam, soRead, soBases;
  bool bInContig = false, bInConsensus = false, bInRead = false;
  auto finishRead = [&](int nClipStart, int nClipEnd) {
    const auto place = aPlaces[soRead];
    if (nClipStart < 1 || nClipEnd < nClipStart) return;
    std::string soCigar, soSeq;
    int nSoft = 0;
    for (int i = 1; i < nClipStart; ++i)
      if (soBases[static_cast<size_t>(i - 1)] != '*') ++nSoft, soSeq += soBases[static_cast<size_t>(i - 1)];
    if (nSoft) soCigar += std::to_string(nSoft) + "S";
    char cOp = 0;
    int nRun = 0;
    for (int i = nClipStart; i <= nClipEnd; ++i) {
      const char c = soBases[static_cast<size_t>(i - 1)];
      const char cThis = c == '*' ? 'D' : 'M';
      if (c != '*') soSeq += c;
      if (cThis != cOp && nRun) soCigar += std::to_string(nRun) + cOp, nRun = 0;
      cOp = cThis;
      ++nRun;
    }
    if (nRun) soCigar += std::to_string(nRun) + cOp;
    nSoft = 0;
    for (size_t i = static_cast<size_t>(nClipEnd); i < soBases.size(); ++i)
      if (soBases[i] != '*') ++nSoft, soSeq += soBases[i];
    if (nSoft) soCigar += std::to_string(nSoft) + "S";
    const int nPos = place.second + nClipStart - 1;
    if (nPos < 1) return;
    soSam += soRead + "\t" + (place.first ? "16" : "0") + "\t" + soContig + "\t" + std::to_string(nPos) + "\t60\t" +
             soCigar + "\t*\t0\t0\t" + soSeq + "\t*\n";
  };
  while (std::getline(in, soLine)) {
    std::istringstream words(soLine);
    std::string soKey;
    words >> soKey;
    if (soKey == "CO") {
      std::string soName;
      words >> soName;
      bInContig = soName == soContig;
      bInConsensus = bInContig;
      continue;
    }
    if (!bInContig) continue;
    if (bInConsensus) {
      if (soLine.empty()) {
        if (!soConsensus.empty()) bInConsensus = false;
      } else {
        soConsensus += soLine;
      }
      continue;
    }
    if (soKey == "AF") {
      std::string soName, soStrand;
      int nStart = 0;
      words >> soName >> soStrand >> nStart;
      aPlaces[soName] = {soStrand == "C", nStart};
    } else if (soKey == "RD") {
      words >> soRead;
      soBases.clear();
      bInRead = true;
    } else if (soKey == "QA") {
      int q1, q2, a1, a2;
      words >> q1 >> q2 >> a1 >> a2;
      finishRead(a1, a2);
      bInRead = false;
    } else if (bInRead && !soLine.empty()) {
      soBases += soLine;
    }
  }
  nLength = static_cast<int>(soConsensus.size());
  return soSam;
}

TEST(Depth, TheDepthAtTheCursorIsWhatSamtoolsCountsThere) {
  ASSERT_EQ(system("samtools --version >/dev/null 2>&1"), 0) << "samtools is needed (scripts/setup)";
  ContigWin* pWin = pOpenWindow(150);
  GuiContigWin* pGui = pGuiOf(pWin);
  int nLength = 0;
  const std::string soSam = soSamOfContig(soProjectDir + "/edit_dir/sample.fasta.screen.ace.1", "Contig1", nLength);
  const std::string soBam = soProjectDir + "/reads.bam";
  std::ofstream(soProjectDir + "/reads.sam") << "@SQ\tSN:Contig1\tLN:" << nLength << "\n" << soSam;
  ASSERT_EQ(system(("samtools sort -o " + soQuoted(soBam) + " " + soQuoted(soProjectDir + "/reads.sam") +
                    " 2>/dev/null && samtools index " + soQuoted(soBam))
                       .c_str()),
            0);
  // three columns of the window, each clicked on the consensus, then the
  // Misc menu's item
  for (int nColumn : {5, 20, 33}) {
    mouseAt(pGui->widDrawingArea_, xOfColumn(pGui, nColumn), pGui->nConsensusBaselinePixelY_ - 3);
    ASSERT_TRUE(pWin->editCursor_.pContig_);
    const int nPos = pWin->editCursor_.nConsPos_;
    testing::internal::CaptureStderr();
    XtCallCallbacks(XtNameToWidget(pGui->widMenuBar_, "*Depth of Coverage at Cursor"), XmNactivateCallback, nullptr);
    handlePending();
    const std::string soShown = testing::internal::GetCapturedStderr();
    const std::string soDepth = soRun("samtools depth -a -J -r Contig1:" + std::to_string(nPos) + "-" +
                                      std::to_string(nPos) + " " + soQuoted(soBam) + " | cut -f3");
    ASSERT_FALSE(soDepth.empty());
    EXPECT_NE(soShown.find("depth at cursor is " + std::to_string(std::stoi(soDepth)) + "\n"), std::string::npos)
        << "column " << nPos << ": " << soShown;
    EXPECT_EQ(pGui->soMessageAtBottom_.data(), soShown.substr(soShown.find("depth at cursor"),
                                                              pGui->soMessageAtBottom_.length()));
  }
  screenshot("aligned_reads_depth_at_cursor");
  delete pWin;
  handlePending();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string soHome = inProcessGui::soStartDriver("AlignedReadsTools", 170);
  if (soHome.empty()) return 2;
  std::ofstream(soHome + "/.sorvelrc") << "sorvel.alignedReadsWindowInitialCharsWide: 60\n"
                                          "sorvel.alignedReadsWindowInitialCharsHigh: 20\n";
  soProjectDir = soHome + "/my pro'j;x";
  if (system((std::string(MAKE_SAMPLE_PROJECT) + " --out " + soQuoted(soProjectDir) +
              " --reads 150 --contigs 2 --read-length 300 --depth 12 --no-chromats >/dev/null")
                 .c_str()) != 0)
    return 2;
  if (chdir((soProjectDir + "/edit_dir").c_str()) != 0) return 2;
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  saveTagTypes(sorvelResources::pCurrentResources_);
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;

  installMainWindowMaker();
  installAssemblySaveHooks();
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  GuiApp* pGuiApp = new GuiApp("sorvel", 1, aszArgs, true);
  installModelWindows();
  SorVel* pSorVel = new SorVel();
  pGuiApp->makeVisible();
  pSorVel->openAssemblyFile((soProjectDir + "/edit_dir/sample.fasta.screen.ace.1").c_str());
  if (!bWaitForMainWindow()) return 2;
  const int nResult = inProcessGui::nRunAllTests();
  { std::error_code ecRemove; std::filesystem::remove_all(soHome, ecRemove); }
  return nResult;
}
