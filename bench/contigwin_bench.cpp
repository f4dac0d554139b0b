// An aligned reads window without a display on a contig of 1 Mb holding
// 100,000 reads of 700 bases (depth about 70): at 1,000 random positions it
// takes the view of the shown stretch, sorts it at the cursor and decides
// everything it draws. Reported: the mean and 99th percentile per view.
// The second benchmark fills the same views with the look-back of the
// setting's maximum read length, as the window did before the longest-read
// bound, to show what that bound saves.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "contigView.h"
#include "headlessDisplay.h"
#include "tag.h"

namespace {

const int nColumns = 1000000;
const int nReads = 100000;
const int nReadLength = 700;

struct bigContig {
  std::unique_ptr<Contig> pContig;
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
};

// A consensus with a pad in every 25th column and reads at random starts,
// every third one complemented, each with a few disagreeing bases, a
// low-quality start and a tag.
bigContig& getBigContig() {
  static bigContig b;
  if (b.pContig) return b;
  setUpHeadlessWindows();
  std::mt19937 rng(11);
  static const char szBases[] = "acgt";
  std::string sConsensus(nColumns, 'a');
  for (int i = 0; i < nColumns; ++i) sConsensus[i] = (i % 25 == 24) ? '*' : szBases[rng() % 4];
  b.pContig.reset(new Contig((char*)"Contig1", nReads, 0, false, nullptr));
  RWCString so(sConsensus.c_str());
  b.pContig->setSequence(so);
  for (int n = 1; n <= nColumns; ++n) (*b.pContig)[n].ucQuality_ = (unsigned char)(20 + n % 60);
  std::vector<int> aStarts(nReads);
  for (int& n : aStarts) n = 1 + (int)(rng() % (nColumns - nReadLength));
  for (int n = 0; n < nReads; ++n) {
    const int nStart = aStarts[n];
    auto* p = new LocatedFragment(RWCString(("read" + std::to_string(n)).c_str()), n % 3 == 0, b.pContig.get(),
                                  nStart);
    std::string sRead = sConsensus.substr(nStart - 1, nReadLength);
    for (int k = 0; k < 3; ++k) sRead[rng() % nReadLength] = 'c';
    RWCString soRead(sRead.c_str());
    p->setSequence(soRead);
    for (int k = 1; k <= p->length(); ++k) (*p)[k].ucQuality_ = (unsigned char)(k < 40 ? 10 : 45);
    p->nQualityClipStart_ = nStart + 40;
    p->nAlignClipStart_ = nStart + 20;
    p->nQualityClipEnd_ = p->nAlignClipEnd_ = p->nGetAlignEnd() - 30;
    p->addTag(new tag(p, nullptr, "comment", nStart + 100, nStart + 110, true, "", "sorvel", "10/01/01 00:00:00", false));
    b.aReads.emplace_back(p);
    b.pContig->addLocatedFragment(p);
  }
  b.pContig->updateFirstAndLastDisplayableContigPos();
  b.pContig->setUnpaddedPositionsArray();
  b.pContig->fixReadLists();
  return b;
}

std::vector<int> aRandomPositions(int n) {
  std::mt19937 rng(5);
  std::vector<int> a(n);
  for (int& nPos : a) nPos = 1 + (int)(rng() % nColumns);
  return a;
}

void report(benchmark::State& state, std::vector<double>& aMicroseconds) {
  std::sort(aMicroseconds.begin(), aMicroseconds.end());
  double dSum = 0;
  for (double d : aMicroseconds) dSum += d;
  state.counters["mean_us"] = dSum / aMicroseconds.size();
  state.counters["p99_us"] = aMicroseconds[aMicroseconds.size() * 99 / 100];
}

// View, sort at the cursor and drawing decisions, as a navigator or the
// remote Scroll command moves the window.
void BM_WindowAtRandomPositions(benchmark::State& state) {
  bigContig& b = getBigContig();
  headlessDisplay::nInitialWidth_ = 1200;  // 110 columns
  headlessDisplay::nInitialHeight_ = 800;  // 48 read lines
  ContigWin* pWin = new ContigWin();
  pHeadless(pWin)->bRecording_ = false;
  pWin->pContig_ = b.pContig.get();
  pWin->initializeContigWinForNewContig(nColumns / 2, true);
  const std::vector<int> aPositions = aRandomPositions(1000);
  std::vector<double> aMicroseconds;
  long nCalls = 0, nViewReads = 0;
  for (auto _ : state) {
    aMicroseconds.clear();
    for (int nPos : aPositions) {
      if ((*b.pContig)[nPos].bIsPad()) ++nPos;
      const auto t0 = std::chrono::steady_clock::now();
      pWin->scrollToConsensusPosInCenterAndSetCursorOnConsensus(nPos);
      const auto t1 = std::chrono::steady_clock::now();
      aMicroseconds.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      nViewReads += pWin->pContigView_->nGetNumberOfFragments();
    }
    nCalls += pHeadless(pWin)->nCalls_;
  }
  report(state, aMicroseconds);
  state.counters["reads_per_view"] = (double)nViewReads / (state.iterations() * aPositions.size());
  state.counters["draw_calls_per_view"] = (double)nCalls / (state.iterations() * aPositions.size());
  delete pWin;
}
BENCHMARK(BM_WindowAtRandomPositions)->Unit(benchmark::kMillisecond)->Iterations(3);

// Filling and sorting only, with the look-back of the longest read, and
// with that of the setting's 10,000 positions.
void BM_ViewFill(benchmark::State& state) {
  bigContig& b = getBigContig();
  const int nSavedLongest = b.pContig->nLongestReadInLeftEndList_;
  if (state.range(0) != 0) b.pContig->nLongestReadInLeftEndList_ = 10000;
  const std::vector<int> aPositions = aRandomPositions(1000);
  std::vector<double> aMicroseconds;
  for (auto _ : state) {
    aMicroseconds.clear();
    for (int nPos : aPositions) {
      const auto t0 = std::chrono::steady_clock::now();
      std::unique_ptr<ContigView> pView(b.pContig->pGetContigView(nPos, nPos + 110));
      pView->sortReadsByQualityAtConsPos(nPos + 55);
      const auto t1 = std::chrono::steady_clock::now();
      aMicroseconds.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
  }
  b.pContig->nLongestReadInLeftEndList_ = nSavedLongest;
  report(state, aMicroseconds);
}
BENCHMARK(BM_ViewFill)->Arg(0)->Arg(1)->ArgNames({"lookBackOfSetting"})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
