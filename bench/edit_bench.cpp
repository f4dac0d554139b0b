// Edits through the edit road, each written and flushed to the journal, on
// a generated project of 100,000 reads; and the replay of that journal into
// a freshly loaded assembly. Each measurement runs in a child process (the
// load is not timed); 1,000 and 10,000 edits show whether the cost per edit
// stays the same.
//
//   edit_bench [--reads N] [google benchmark options]
//
// The project is the one the load and save benchmark makes (made here when
// missing) under /tmp.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "applyEditHistory.h"
#include "assembly.h"
#include "baseTables.h"
#include "benchChild.h"
#include "contig.h"
#include "editConsensus.h"
#include "editReadBases.h"
#include "editReadQualities.h"
#include "editTags.h"
#include "locatedFragment.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"
#include "tag.h"
#include "tagType.h"
#include "tagTypes.h"
#include "tracefile.h"

namespace {

std::string soProgramDir;
long nReads = 100000;

std::string soProjectDir() { return soBenchProjectDir(nReads); }
std::string soEditDir() { return soProjectDir() + "/edit_dir"; }
const char szAce[] = "sample.fasta.screen.ace.1";
std::string soJournal() { return soEditDir() + "/" + szAce + ".wrk"; }


// The parameter object, the tag types and the application object, then the
// project's assembly.
void loadProject() {
  if (chdir(soEditDir().c_str()) != 0) throw 1;
  static sorvelResources record;
  for (int i = 0; aszFallbackSorvelResources[i]; ++i)
    sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
  record.filShowReadsInAlignedReadsWindowOrderedByThisFile_ = "/nonexistent-dir/readOrder.txt";
  setComplementBaseTable();
  setNumberFromBaseTable();
  setNotACGTTable();
  sorvelParameters::pfnIsAValidTagType_ = bIsARegisteredTagType;
  new sorvelParameters(&record);
  saveTagTypes(&record);
  // as the program does: the replay loads each edited read's traces
  installTraceFileHooks();
  new SorVel();
  SorVel::pGlobalSorVel_->openAssemblyFile(szAce);
}

// The nEdits edits: read bases, read qualities, consensus bases, read tags
// with comments and an undo now and then, spread over all contigs.
void makeEdits(long nEdits) {
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  SorVel* pSorVel = SorVel::pGlobalSorVel_;
  for (long n = 0; n < nEdits; ++n) {
    Contig* pContig = pAssembly->pGetContig(int(n % pAssembly->nNumContigs()));
    const int nReadsHere = pContig->nGetNumberOfFragsInContig();
    LocatedFragment* pRead = pContig->apLocatedFragment_[int((n * 7919) % nReadsHere)];
    int nPos = pRead->nGetAlignStart() + pRead->length() / 2;
    if (nPos < 1) nPos = 1;
    if (nPos > pContig->length() - 5) nPos = pContig->length() - 5;
    switch (n % 10) {
      case 0:
      case 1:
        pSorVel->doEditAction(new EditOverstrike(pRead, nPos, Ntide("acgt"[n % 4], 99)), true);
        break;
      case 2:
      case 3:
        pSorVel->doEditAction(new editMakeLowQuality(pRead, nPos, nPos + 4), true);
        break;
      case 4:
        pSorVel->doEditAction(new editChangeToNs(pRead, nPos, nPos + 2), true);
        break;
      case 5:
      case 6:
        pSorVel->doEditAction(new editOverstrikeConsensus(pContig, nPos, "acgt"[n % 4], true), true);
        break;
      case 7:
        pSorVel->doEditAction(new editMakeHighQuality(pRead, nPos, nPos + 3), true);
        break;
      case 8:
        pSorVel->doEditAction(
            new editAddReadTag(new tag(pRead, nullptr, "comment", nPos, nPos + 2, true, "a\nnote", "sorvel", "", false)),
            true);
        break;
      default:
        pSorVel->undoLastEditAction(true);
    }
  }
}

void report(benchmark::State& state, const childResult& r, long nEdits) {
  if (!r.bOk) {
    state.SkipWithError("the measured process failed");
    return;
  }
  state.SetIterationTime(r.dWallSeconds);
  state.counters["edits"] = double(nEdits);
  state.counters["us_per_edit"] = r.dWallSeconds * 1e6 / double(nEdits);
  state.counters["peak_MB"] = r.dPeakMB;
}

void BM_EditsWithJournal(benchmark::State& state) {
  const long nEdits = state.range(0);
  for (auto _ : state) {
    unlink(soJournal().c_str());
    report(state, runInChild([nEdits] {
             loadProject();
             const auto t = std::chrono::steady_clock::now();
             makeEdits(nEdits);
             return dSecondsSince(t);
           }),
           nEdits);
  }
}

// Replays the journal that the edits of the same count wrote.
void BM_ReplayOfTheJournal(benchmark::State& state) {
  const long nEdits = state.range(0);
  for (auto _ : state) {
    unlink(soJournal().c_str());
    runInChild([nEdits] {
      loadProject();
      makeEdits(nEdits);
      return 0.0;
    });
    report(state, runInChild([] {
             loadProject();
             const auto t = std::chrono::steady_clock::now();
             applyEditHistory(szAce);
             return dSecondsSince(t);
           }),
           nEdits);
  }
  unlink(soJournal().c_str());
}

BENCHMARK(BM_EditsWithJournal)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayOfTheJournal)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return nRunBenchmarks(argc, argv, soProgramDir, nReads); }
