// Building a contig, converting every position both ways and extracting its
// consensus, at two sizes (100 kb with 10,000 reads and 1 Mb with 100,000
// reads) to show that the cost grows linearly.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "contigView.h"

namespace {

// Every read copies this many consecutive consensus columns, so build needs more columns than this
// to get a positive step between read starts.
const int nReadLength = 300;

// The reads are handed to the contig as raw pointers but owned here; members are destroyed in
// reverse order, so the reads go before the contig.
struct builtContig {
  std::unique_ptr<Contig> pContig;
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
};

// A consensus of nColumns columns with a pad every 25th column, and nReads
// reads spread evenly along it, every third one complemented.
void build(builtContig& b, int nColumns, int nReads) {
  static const char szBases[] = "acgt";
  std::string sConsensus(nColumns, 'a');
  // Column i (from 0) is a pad when i % 25 == 24, else the base at (i * 7 + i / 3) % 4: i = 1
  // gives 't', i = 2 gives 'g', i = 24 gives '*'. 100,000 columns hold 4,000 pads.
  for (int i = 0; i < nColumns; ++i) sConsensus[i] = (i % 25 == 24) ? '*' : szBases[(i * 7 + i / 3) % 4];
  b.pContig.reset(new Contig((char*)"Contig1", nReads, 0, false, nullptr));
  RWCString so(sConsensus.c_str());
  b.pContig->setSequence(so);
  b.pContig->setUnpaddedPositionsArray();
  b.aReads.clear();
  b.aReads.reserve(nReads);
  // With 100,000 columns and 10,000 reads the step is 99,700 / 10,000 = 9, so starts run 1, 10,
  // 19, ... up to 89,992, whose read ends at column 90,291; the 1 Mb case also steps by 9.
  const long lStep = (long)(nColumns - nReadLength) / nReads;
  for (int n = 0; n < nReads; ++n) {
    const int nStart = (int)(1 + n * lStep);
    // Reads 0, 3, 6, ... are the complemented ones.
    auto* p = new LocatedFragment(RWCString((std::string("read") + std::to_string(n)).c_str()), n % 3 == 0,
                                  b.pContig.get(), nStart);
    // nStart is 1-based, hence the -1; the read's bases are exactly the consensus columns it
    // covers, pads included.
    RWCString soRead(sConsensus.substr(nStart - 1, nReadLength).c_str());
    p->setSequence(soRead);
    p->nQualityClipStart_ = p->nAlignClipStart_ = nStart;
    p->nQualityClipEnd_ = p->nAlignClipEnd_ = p->nGetAlignEnd();
    b.aReads.emplace_back(p);
    b.pContig->addLocatedFragment(p);
  }
  // The padded positions array is set only after every read has been added and the read lists
  // fixed.
  b.pContig->fixReadLists();
  b.pContig->setPaddedPositionsArray();
}

void BM_BuildContig(benchmark::State& state) {
  setComplementBaseTable();
  for (auto _ : state) {
    builtContig b;
    build(b, (int)state.range(0), (int)state.range(1));
    benchmark::DoNotOptimize(b.pContig->nGetUnpaddedSeqLength());
  }
  state.SetComplexityN(state.range(0));
}

void BM_ConvertEveryPositionBothWays(benchmark::State& state) {
  setComplementBaseTable();
  builtContig b;
  build(b, (int)state.range(0), (int)state.range(1));
  Contig& c = *b.pContig;
  for (auto _ : state) {
    long lSum = 0;
    const int L = c.nGetPaddedSeqLength();
    // Every padded position is converted to unpadded and every unpadded one back, so one pass
    // makes L + U calls.
    for (int p = 1; p <= L; ++p) lSum += c.nUnpaddedIndex(p);
    const int U = c.nGetUnpaddedSeqLength();
    for (int u = 1; u <= U; ++u) lSum += c.nPaddedIndex(u);
    benchmark::DoNotOptimize(lSum);
  }
  state.SetComplexityN(state.range(0));
}

void BM_ExtractConsensus(benchmark::State& state) {
  setComplementBaseTable();
  builtContig b;
  build(b, (int)state.range(0), (int)state.range(1));
  Contig& c = *b.pContig;
  for (auto _ : state) {
    RWCString soPadded, soUnpadded, soComplemented;
    c.getPartOfConsensus(1, c.nGetPaddedSeqLength(), soPadded);
    c.getPartOfUnpaddedConsensus(1, c.nGetUnpaddedSeqLength(), soUnpadded, false, true);
    // Only the single last column is asked for complemented.
    c.getPartOfComplementedConsensus(c.nGetPaddedSeqLength(), c.nGetPaddedSeqLength(), soComplemented);
    benchmark::DoNotOptimize(soUnpadded.length() + soPadded.length() + soComplemented.length());
  }
  state.SetComplexityN(state.range(0));
}

// Views of a window's width, as made on every scroll, along the whole contig.
void BM_ViewsAlongContig(benchmark::State& state) {
  setComplementBaseTable();
  builtContig b;
  build(b, (int)state.range(0), (int)state.range(1));
  Contig& c = *b.pContig;
  for (auto _ : state) {
    long lReads = 0;
    // Views 100 columns wide start every 1,000 columns while they fit: 1, 1,001, ..., 99,001, so
    // 100 views at 100 kb and 1,000 at 1 Mb.
    for (int p = 1; p + 100 <= c.nGetPaddedSeqLength(); p += 1000) {
      ContigView* pView = c.pGetContigView(p, p + 99);
      lReads += pView->nGetNumberOfFragments();
      delete pView;
    }
    benchmark::DoNotOptimize(lReads);
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_BuildContig)->Args({100000, 10000})->Args({1000000, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertEveryPositionBothWays)->Args({100000, 10000})->Args({1000000, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractConsensus)->Args({100000, 10000})->Args({1000000, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewsAlongContig)->Args({100000, 10000})->Args({1000000, 100000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
