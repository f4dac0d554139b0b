// A trace window of four panes without a display: the master pane is
// scrolled through 200 positions, one column at a time, and at each step
// every pane is aligned to it and redrawn (traces, called bases, scale,
// consensus and editable rows). Reported: the time of one such redraw of
// the whole window. Reads of 900 bases with peaks 12 points apart, made-up
// traces at them, 800-pixel panes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "contig.h"
#include "headlessTraceDisplay.h"
#include "locatedFragment.h"

namespace {

struct fourPaneWindow {
  std::unique_ptr<Contig> pContig;
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
  ContigWin* pWin = nullptr;
  TedWin* pMaster = nullptr;
};

fourPaneWindow& getWindow() {
  static fourPaneWindow w;
  if (w.pWin) return w;
  setUpHeadlessTraceWindows();
  std::string sConsensus(2000, 'a');
  for (size_t i = 0; i < sConsensus.size(); ++i) sConsensus[i] = "acgt"[(i * 7 + i / 3) % 4];
  for (size_t i = 40; i < sConsensus.size(); i += 53) sConsensus[i] = '*';
  w.pContig.reset(new Contig((char*)"Contig1", 4, 0, false, nullptr));
  RWCString so(sConsensus.c_str());
  w.pContig->setSequence(so);
  for (int n = 1; n <= w.pContig->length(); ++n) (*w.pContig)[n].ucQuality_ = 40;
  w.pContig->updateFirstAndLastDisplayableContigPos();
  w.pContig->setUnpaddedPositionsArray();
  for (int r = 0; r < 4; ++r) {
    const int nStart = 1 + 50 * r;
    auto* p = new LocatedFragment(RWCString(("read" + std::to_string(r)).c_str()), r == 3, w.pContig.get(), nStart);
    RWCString soRead(sConsensus.substr(static_cast<size_t>(nStart - 1), 900).c_str());
    p->setSequence(soRead);
    for (int k = 1; k <= p->length(); ++k) (*p)[k].ucQuality_ = static_cast<unsigned char>(20 + k % 30);
    p->nQualityClipStart_ = p->nAlignClipStart_ = nStart;
    p->nQualityClipEnd_ = p->nAlignClipEnd_ = p->nGetAlignEnd();
    p->nTraceArrayMinIndex_ = 0;
    p->nTraceArrayMaxIndex_ = 12 * (p->length() + 1);
    p->bPHDHasTraceArrayIndexes_ = true;
    p->createPointPosArray2('b', static_cast<unsigned long>(p->length()), false);
    for (int k = 1; k <= p->length(); ++k) p->appendPointPos(k * (12 + r));
    p->nTraceArrayMaxIndex_ = (12 + r) * (p->length() + 1);
    w.aReads.emplace_back(p);
    w.pContig->addLocatedFragment(p);
  }
  w.pContig->updateFirstAndLastDisplayableContigPos();
  w.pContig->fixReadLists();
  w.pWin = new ContigWin();
  w.pWin->pContig_ = w.pContig.get();
  w.pWin->initializeContigWinForNewContig(400, true);
  for (auto& p : w.aReads) w.pWin->popupTracesByConsensusPosition(p.get(), 400);
  w.pMaster = w.pWin->pTeditor_->dapTedWins_[3];
  for (int n = 0; n < 4; ++n) pHeadlessPane(w.pWin->pTeditor_->dapTedWins_[static_cast<size_t>(n)])->bRecording_ = false;
  pHeadless(w.pWin)->bRecording_ = false;
  return w;
}

// One iteration: the master scrolled one column on (through 200 columns and
// back to the start), the other three aligned to it, all four redrawn.
void BM_FourPaneRedrawWhileScrolling(benchmark::State& state) {
  fourPaneWindow& w = getWindow();
  int nStep = 0;
  long nDrawCalls = 0;
  for (int n = 0; n < 4; ++n) pHeadlessPane(w.pWin->pTeditor_->dapTedWins_[static_cast<size_t>(n)])->nCalls_ = 0;
  for (auto _ : state) {
    w.pMaster->scrollToConsPosAndRefresh(300 + nStep);
    nStep = (nStep + 1) % 200;
  }
  for (int n = 0; n < 4; ++n) nDrawCalls += pHeadlessPane(w.pWin->pTeditor_->dapTedWins_[static_cast<size_t>(n)])->nCalls_;
  state.counters["drawCallsPerRedraw"] = static_cast<double>(nDrawCalls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FourPaneRedrawWhileScrolling)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
