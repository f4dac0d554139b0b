// The assembly view of the 100,000-read sample project (100 contigs in 10
// scaffolds, mate pairs of three libraries, tags, and the sequence matches
// the trindle stand-in finds among all contigs, with a planted 2 kb
// repeat): building the view and its first full drawing, one zoom step (each
// a full redraw with recalculation), one horizontal scroll step, and one
// pointer motion. The view runs without a display, as in the tests: drawing
// calls are counted, not sent.
//
// The project and its ".aview" file are made once under /tmp with the
// sample project generator and the sequence-match script (found beside this
// program in the build tree) and kept for later runs. Loading the assembly
// is not measured; the first view also builds the templates, which later
// views reuse, so it is measured on its own first.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assembly.h"
#include "assemblyView.h"
#include "assemblyViewDisplay.h"
#include "baseTables.h"
#include "headlessDisplay.h"
#include "modelWindows.h"

namespace {

std::string soProgramDir;

// A screen layer that only counts the drawing calls.
class countingDisplay : public assemblyViewDisplay {
 public:
  long nCalls_ = 0;
  explicit countingDisplay(assemblyView* pView) : assemblyViewDisplay(pView) {}
  GuiColorText* pMakeColor(const RWCString& soForeground, const RWCString& soBackground) override {
    return pMakeHeadlessColor(soForeground, soBackground);
  }
  int nGetDrawingAreaWidth() const override { return 1000; }
  int nGetDrawingAreaHeight() const override { return 800; }
  void popUp() override {}
  void showBusy(bool) override {}
  void windowComplete() override {}
  void raiseWindow() override {}
  void setMessageLine(const RWCString&) override {}
  void setHorizontalScrollBar(const viewScrollBar&, bool) override {}
  void setVerticalScrollBar(const viewScrollBar&, bool) override {}
  void setMenuItemLabel(eViewMenuItem, const RWCString&) override {}
  RWCString soGetContigNameField() override { return ""; }
  void showClickPopupMenu() override {}
  void waitUntilVisibleAndSleep(int) override {}
  void flush() override {}
  void showDocumentation(const RWCString&, int) override {}
  void clearDrawingArea() override { ++nCalls_; }
  void fillRectangle(GuiColorText*, bool, int, int, int, int) override { ++nCalls_; }
  void drawRectangle(GuiColorText*, int, int, int, int) override { ++nCalls_; }
  void drawLine(GuiColorText*, int, int, int, int) override { ++nCalls_; }
  void drawLines(GuiColorText*, const std::vector<viewPoint>& a) override { nCalls_ += 1 + static_cast<long>(a.size()) / 100; }
  void fillPolygon(GuiColorText*, const std::vector<viewPoint>&) override { ++nCalls_; }
  void drawImageString(GuiColorText*, bool, int, int, const RWCString&) override { ++nCalls_; }
  void drawString(GuiColorText*, int, int, const RWCString&) override { ++nCalls_; }
};

Assembly* pProject() {
  static Assembly* p = nullptr;
  if (p) return p;
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  setErrorRateFromQuality();
  setUpHeadlessWindows();
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->bUsePhdFiles_ = true;
  pCP->pOutput_ = fopen("/dev/null", "w");
  getModelWindowHooks().pfnPopupNavigator = [](gotoList* pList, const navigatorRequest&) -> void* {
    deleteGotoListAndItems(pList);
    return nullptr;
  };
  assemblyView::pfnMakeAssemblyViewDisplay_ = [](assemblyView* pView) -> assemblyViewDisplay* {
    return new countingDisplay(pView);
  };
  const std::string soDir = "/tmp/sorvel-assembly-view-bench-100000";
  const std::string soAce = "sample.fasta.screen.ace.1";
  struct stat st;
  if (stat((soDir + "/edit_dir/" + soAce + ".aview").c_str(), &st) != 0) {
    const std::string soMake = soProgramDir + "/../tools/make-sample-project/make-sample-project --out '" + soDir +
                               "' --reads 100000 --contigs 100 --scaffolds 10 --library libA:2000:200 "
                               "--library libB:4000:400 --library libC:8000:800 --inconsistent-pairs 5 "
                               "--planted-repeat 2000 --no-chromats >/dev/null";
    if (std::system(soMake.c_str()) != 0) return nullptr;
    const std::string soMatches = "cd '" + soDir + "/edit_dir' && SORVEL_HOME= '" + soProgramDir +
                                  "/../bin/findSequenceMatchesForSorvel.perl' \"$PWD/" + soAce +
                                  "\" -minmatch 30 -minscore 60";
    if (std::system(soMatches.c_str()) != 0) return nullptr;
  }
  if (chdir((soDir + "/edit_dir").c_str()) != 0) return nullptr;
  p = new Assembly(soAce.c_str(), true, false);
  SorVel::pGlobalSorVel_->pAssembly_ = p;
  pCP->pListOfLibraries_ = nullptr;
  return p;
}

void BM_FirstViewOfTheProject(benchmark::State& state) {
  Assembly* pAssembly = pProject();
  if (!pAssembly) {
    state.SkipWithError("could not make the project");
    return;
  }
  for (auto _ : state) {
    assemblyView* pView = assemblyView::pOpenNewAssemblyView(pAssembly);
    state.counters["drawingCalls"] = static_cast<double>(static_cast<countingDisplay*>(pView->pDisplay_)->nCalls_);
    state.counters["matches"] = pView->aSeqMatches_.length();
    state.counters["pairGlyphs"] = pView->aArrayOfFwdRevPairTriangles_.length() + pView->aArrayOfFwdRevPairLines_.length();
    delete pView;
  }
}
// the templates are built by the first one only
BENCHMARK(BM_FirstViewOfTheProject)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BuildAndDrawTheView(benchmark::State& state) {
  Assembly* pAssembly = pProject();
  if (!pAssembly) {
    state.SkipWithError("could not make the project");
    return;
  }
  for (auto _ : state) delete assemblyView::pOpenNewAssemblyView(pAssembly);
}
BENCHMARK(BM_BuildAndDrawTheView)->Unit(benchmark::kMillisecond);

// One zoom step: in until the view refuses, then back to the start.
void BM_ZoomStep(benchmark::State& state) {
  Assembly* pAssembly = pProject();
  if (!pAssembly) {
    state.SkipWithError("could not make the project");
    return;
  }
  assemblyView* pView = assemblyView::pOpenNewAssemblyView(pAssembly);
  const double F = sorvelParameters::pGlobalSorvelParameters_->dAssemblyViewZoomFactor_;
  int nSteps = 0;
  for (auto _ : state) {
    if (pView->nLongestScaffoldLength_ * pView->dPixelsPerBase_ * F > 32000.0)
      pView->userZoomed(3);
    else
      pView->userZoomed(1);
    ++nSteps;
  }
  state.counters["pixelsPerBaseAtEnd"] = pView->dPixelsPerBase_;
  delete pView;
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

// One horizontal scroll of a tenth of the window, zoomed in six steps.
void BM_ScrollStep(benchmark::State& state) {
  Assembly* pAssembly = pProject();
  if (!pAssembly) {
    state.SkipWithError("could not make the project");
    return;
  }
  assemblyView* pView = assemblyView::pOpenNewAssemblyView(pAssembly);
  for (int n = 0; n < 6; ++n) pView->userZoomed(1);
  const int nStep = static_cast<int>(100 / pView->dPixelsPerBase_);
  int nPosition = 0;
  for (auto _ : state) {
    nPosition += nStep;
    if (nPosition > pView->nLongestScaffoldLength_) nPosition = 0;
    pView->horizontalScrollBarMoved(nPosition);
  }
  delete pView;
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

// One pointer motion over the rows: the highlighting and the message line.
void BM_PointerMotion(benchmark::State& state) {
  Assembly* pAssembly = pProject();
  if (!pAssembly) {
    state.SkipWithError("could not make the project");
    return;
  }
  assemblyView* pView = assemblyView::pOpenNewAssemblyView(pAssembly);
  int n = 0;
  for (auto _ : state) {
    n = (n + 37) % (1000 * 800);
    pView->pointerMoved(n % 1000, n / 1000);
  }
  delete pView;
}
BENCHMARK(BM_PointerMotion)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string soSelf = argc > 0 ? argv[0] : ".";
  char szReal[4096];
  soProgramDir = realpath(soSelf.c_str(), szReal) ? std::string(szReal) : soSelf;
  soProgramDir = soProgramDir.substr(0, soProgramDir.rfind('/'));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
