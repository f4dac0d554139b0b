// Loading and saving a generated project of 100,000 reads (ace file and phd
// ball), beside Biopython's parse of the same ace file. Each measurement
// runs in a child process, so that its wall time and peak memory are its
// own: the child's resident-set peak comes back through wait4.
//
//   load_save_bench [--reads N] [google benchmark options]
//
// The project is made once with the sample project generator (found beside
// this program in the build tree) under /tmp and kept for later runs.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "assembly.h"
#include "benchChild.h"
#include "baseTables.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"
#include "sorvelSettingsTable.h"
#include "tagType.h"

namespace {

std::string soProgramDir;
long nReads = 100000;

std::string soProjectDir() { return soBenchProjectDir(nReads); }
std::string soEditDir() { return soProjectDir() + "/edit_dir"; }
const char szAce[] = "sample.fasta.screen.ace.1";


void makeParameters() {
  static sorvelResources record;
  for (int i = 0; aszFallbackSorvelResources[i]; ++i)
    sorvelResources::parseResourceLine(&record, RWCString(aszFallbackSorvelResources[i]), true, false);
  record.filShowReadsInAlignedReadsWindowOrderedByThisFile_ = "/nonexistent-dir/readOrder.txt";
  setComplementBaseTable();
  sorvelParameters::pfnIsAValidTagType_ = [](const RWCString&) { return true; };
  new sorvelParameters(&record);
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = true;
  getTagHooks().pfnIsAValidTagType = [](const RWCString&) { return true; };
}

void report(benchmark::State& state, const childResult& r) {
  if (!r.bOk) {
    state.SkipWithError("the measured process failed");
    return;
  }
  state.SetIterationTime(r.dWallSeconds);
  state.counters["peak_MB"] = r.dPeakMB;
  state.counters["reads"] = double(nReads);
}

void BM_LoadAceAndPhdBall(benchmark::State& state) {
  for (auto _ : state)
    report(state, runInChild([] {
             if (chdir(soEditDir().c_str()) != 0) throw 1;
             makeParameters();
             const auto t = std::chrono::steady_clock::now();
             Assembly* p = new Assembly(szAce, true, false);
             benchmark::DoNotOptimize(p);
             return dSecondsSince(t);
           }));
}

// The ace file alone (as under -nophd), the same work as Biopython's parse.
void BM_LoadAceOnly(benchmark::State& state) {
  for (auto _ : state)
    report(state, runInChild([] {
             if (chdir(soEditDir().c_str()) != 0) throw 1;
             makeParameters();
             sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;
             const auto t = std::chrono::steady_clock::now();
             Assembly* p = new Assembly(szAce, true, false);
             benchmark::DoNotOptimize(p);
             return dSecondsSince(t);
           }));
}

// The time is that of the save alone; the peak is that of load and save.
void BM_SaveAfterLoad(benchmark::State& state) {
  for (auto _ : state)
    report(state, runInChild([] {
             if (chdir(soEditDir().c_str()) != 0) throw 1;
             makeParameters();
             Assembly* p = new Assembly(szAce, true, false);
             const auto t = std::chrono::steady_clock::now();
             p->saveToFile("bench-saved.ace", false);
             const double d = dSecondsSince(t);
             unlink("bench-saved.ace");
             return d;
           }));
}

void BM_BiopythonAceParse(benchmark::State& state) {
  for (auto _ : state)
    report(state, runInChild([] {
             const std::string soAce = soEditDir() + "/" + szAce;
             execl("/usr/bin/python3", "python3", "-c",
                   "import sys\nfrom Bio.Sequencing import Ace\n"
                   "n = sum(len(c.reads) for c in Ace.parse(open(sys.argv[1])))\n"
                   "sys.exit(0 if n else 1)\n",
                   soAce.c_str(), (char*)nullptr);
             _exit(4);
             return -1.0;
           }));
}

BENCHMARK(BM_LoadAceAndPhdBall)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAceOnly)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterLoad)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BiopythonAceParse)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return nRunBenchmarks(argc, argv, soProgramDir, nReads); }
