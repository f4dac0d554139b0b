// The same redraw as trace_window_bench, through the Motif layer on a real
// X server (run it under Xvfb: tests/gui/run_with_xvfb.sh): a generated
// project with SCF chromatograms, four panes of reads over one position,
// the master scrolled through 200 columns; each step waits until the server
// has carried out the drawing (XSync). Without a display it says so and
// ends.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "assembly.h"
#include "benchChild.h"
#include "baseTables.h"
#include "contig.h"
#include "contigWin.h"
#include "guiApp.h"
#include "guiContigWin.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "tagTypes.h"
#include "teditor.h"
#include "tedwin.h"
#include "tracefile.h"

namespace {

TedWin* pMaster = nullptr;
int nStartPos = 0;

bool bSetUp() {
  char szDir[] = "/tmp/sorvelTraceBenchXXXXXX";
  if (!mkdtemp(szDir)) return false;
  const std::string soProject = std::string(szDir) + "/p";
  if (!bRunProgram({MAKE_SAMPLE_PROJECT, "--out", soProject, "--reads", "60", "--contigs", "1",
                    "--read-length", "700", "--depth", "8"},
                   true))
    return false;
  setenv("HOME", szDir, 1);
  setenv("SORVEL_HOME", szDir, 1);
  unsetenv("SORVEL_PARAMETERS");
  if (chdir((soProject + "/edit_dir").c_str()) != 0) return false;
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  installTraceFileHooks();
  sorvelResources::getSorvelResources();
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  installContigWins();
  saveTagTypes(sorvelResources::pCurrentResources_);
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = true;
  static char szProgram[] = "sorvel";
  char* aszArgs[] = {szProgram, nullptr};
  new GuiApp("sorvel", 1, aszArgs, false);
  SorVel* pSorVel = new SorVel();
  pSorVel->openAssemblyFile("sample.fasta.screen.ace.1");
  Contig* pContig = pSorVel->pAssembly_->pGetContig(0);
  // a position that at least four reads cover, 300 columns into the contig
  const int nPos = 300;
  ContigWin* pWin = pSorVel->pPutContigInAContigWin(pContig, nPos);
  int nPanes = 0;
  for (int n = 0; n < pContig->nGetNumberOfFragsInContig() && nPanes < 4; ++n) {
    LocatedFragment* p = pContig->pLocatedFragmentGet(n);
    if (p->nGetAlignStart() + 100 > nPos || p->nGetAlignEnd() < nPos + 300) continue;
    pWin->popupTracesByConsensusPosition(p, nPos);
    ++nPanes;
  }
  if (nPanes < 4 || !pWin->pTeditor_) return false;
  pMaster = pWin->pTeditor_->dapTedWins_[3];
  nStartPos = nPos;
  XSync(GuiApp::pGetGuiApp()->pGetDisplay(), False);
  XtAppContext app = GuiApp::pGetGuiApp()->appGetContext();
  while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
  return true;
}

void BM_FourPaneRedrawWhileScrollingOnX(benchmark::State& state) {
  Display* pDisplay = GuiApp::pGetGuiApp()->pGetDisplay();
  int nStep = 0;
  for (auto _ : state) {
    pMaster->scrollToConsPosAndRefresh(nStartPos + nStep);
    XSync(pDisplay, False);
    nStep = (nStep + 1) % 200;
  }
}
BENCHMARK(BM_FourPaneRedrawWhileScrollingOnX)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) {
    std::printf("trace_window_x_bench needs an X display (run it under tests/gui/run_with_xvfb.sh)\n");
    return 0;
  }
  if (!bSetUp()) {
    std::printf("trace_window_x_bench: the project or its four panes could not be set up\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::fflush(stdout);
  _exit(0);
}
