// Loading and saving a generated project of 100,000 reads (ace file and phd
// ball), beside Biopython's parse of the same ace file and an I/O floor.
// Each measurement runs in a child process, so that its wall time and peak
// memory are its own: the child's resident-set peak comes back through
// wait4. Loading and saving use the machine's hardware threads, or as many
// as SORVEL_THREADS says; the OneThread measurements use one.
//
//   load_save_bench [--reads N] [google benchmark options]
//   load_save_bench [--reads N] --paired ROUNDS
//
// With --paired the measurements run one after another in each round, so
// that the machine's load falls on all of them alike, and the medians of
// their times, peaks and per-round ratios are printed.
//
// The project is made once with the sample project generator (found beside
// this program in the build tree) under /tmp and kept for later runs.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "assembly.h"
#include "benchChild.h"
#include "benchParameters.h"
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


void makeParameters() { pMakeBenchParameters(); }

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
double dLoadAceOnly() {
  if (chdir(soEditDir().c_str()) != 0) throw 1;
  makeParameters();
  sorvelParameters::pGlobalSorvelParameters_->bUsePhdFiles_ = false;
  const auto t = std::chrono::steady_clock::now();
  Assembly* p = new Assembly(szAce, true, false);
  benchmark::DoNotOptimize(p);
  return dSecondsSince(t);
}

void BM_LoadAceOnly(benchmark::State& state) {
  for (auto _ : state) report(state, runInChild(dLoadAceOnly));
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

// Load and save, one after the other, as a batch run does.
double dLoadAndSave() {
  if (chdir(soEditDir().c_str()) != 0) throw 1;
  makeParameters();
  const auto t = std::chrono::steady_clock::now();
  Assembly* p = new Assembly(szAce, true, false);
  p->saveToFile("bench-saved.ace", false);
  const double d = dSecondsSince(t);
  unlink("bench-saved.ace");
  return d;
}

void BM_LoadAndSave(benchmark::State& state) {
  for (auto _ : state) report(state, runInChild(dLoadAndSave));
}

void BM_LoadAndSaveOneThread(benchmark::State& state) {
  for (auto _ : state)
    report(state, runInChild([] {
             setenv("SORVEL_THREADS", "1", 1);
             return dLoadAndSave();
           }));
}

// The I/O floor: the ace file and the phd ball read with read() into a
// buffer of 1 MB, then a file of the ace file's bytes written and synced
// once (fsync) and removed, all on one thread.
double dIoFloor() {
             const std::string aFiles[] = {soEditDir() + "/" + szAce, soProjectDir() + "/phdball_dir/phd.ball.1"};
             const auto t = std::chrono::steady_clock::now();
             std::vector<char> aBuffer(1 << 20);
             std::string sAce;
             for (const std::string& soFile : aFiles) {
               const int nFd = open(soFile.c_str(), O_RDONLY);
               if (nFd < 0) throw 1;
               for (ssize_t n; (n = read(nFd, aBuffer.data(), aBuffer.size())) > 0;)
                 if (&soFile == &aFiles[0]) sAce.append(aBuffer.data(), size_t(n));
               close(nFd);
             }
             const std::string soOut = soEditDir() + "/bench-floor.ace";
             const int nOut = open(soOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             if (nOut < 0) throw 1;
             for (size_t nDone = 0; nDone < sAce.size();) {
               const ssize_t n = write(nOut, sAce.data() + nDone, std::min<size_t>(aBuffer.size(), sAce.size() - nDone));
               if (n <= 0) throw 1;
               nDone += size_t(n);
             }
             if (fsync(nOut) != 0 || close(nOut) != 0) throw 1;
             const double d = dSecondsSince(t);
             unlink(soOut.c_str());
             return d;
           }

void BM_IoFloor(benchmark::State& state) {
  for (auto _ : state) report(state, runInChild(dIoFloor));
}

double dBiopythonAceParse() {
             const std::string soAce = soEditDir() + "/" + szAce;
             execl("/usr/bin/python3", "python3", "-c",
                   "import sys\nfrom Bio.Sequencing import Ace\n"
                   "n = sum(len(c.reads) for c in Ace.parse(open(sys.argv[1])))\n"
                   "sys.exit(0 if n else 1)\n",
                   soAce.c_str(), (char*)nullptr);
             _exit(4);
             return -1.0;
           }

void BM_BiopythonAceParse(benchmark::State& state) {
  for (auto _ : state) report(state, runInChild(dBiopythonAceParse));
}

double dMedian(std::vector<double> a) {
  std::sort(a.begin(), a.end());
  const size_t n = a.size();
  return n % 2 ? a[n / 2] : (a[n / 2 - 1] + a[n / 2]) / 2;
}

// Each measurement once a round, in turn, nRounds times; then the medians
// of the times and peaks, and of the ratios of each round's times.
int nRunPaired(int nRounds) {
  auto onThreads = [](const char* szThreads) {
    return [szThreads] {
      if (szThreads)
        setenv("SORVEL_THREADS", szThreads, 1);
      else
        unsetenv("SORVEL_THREADS");
      return dLoadAndSave();
    };
  };
  struct measure {
    const char* szName;
    std::function<double()> fnWork;
    std::vector<double> aSeconds, aPeakMB;
  };
  std::vector<measure> aMeasures = {{"io_floor", dIoFloor, {}, {}},
                                    {"load_save", onThreads(nullptr), {}, {}},
                                    {"load_save_1_thread", onThreads("1"), {}, {}},
                                    {"load_save_2_threads", onThreads("2"), {}, {}},
                                    {"load_ace_only", dLoadAceOnly, {}, {}},
                                    {"biopython_ace_parse", dBiopythonAceParse, {}, {}}};
  for (int nRound = 0; nRound < nRounds; ++nRound)
    for (measure& m : aMeasures) {
      const childResult r = runInChild(m.fnWork);
      if (!r.bOk) {
        std::fprintf(stderr, "%s failed\n", m.szName);
        return 1;
      }
      m.aSeconds.push_back(r.dWallSeconds);
      m.aPeakMB.push_back(r.dPeakMB);
    }
  std::printf("%ld reads, %d rounds, nproc %ld\n", nReads, nRounds, sysconf(_SC_NPROCESSORS_ONLN));
  for (const measure& m : aMeasures)
    std::printf("%-22s median %8.3f s  peak %8.1f MB\n", m.szName, dMedian(m.aSeconds), dMedian(m.aPeakMB));
  auto ratio = [&](const char* szLabel, size_t nA, size_t nB) {
    std::vector<double> a;
    for (int n = 0; n < nRounds; ++n) a.push_back(aMeasures[nA].aSeconds[n] / aMeasures[nB].aSeconds[n]);
    std::printf("%-40s %6.2fx\n", szLabel, dMedian(a));
  };
  ratio("load+save / I/O floor", 1, 0);
  ratio("load+save / Biopython parse", 1, 5);
  ratio("load ace only / Biopython parse", 4, 5);
  ratio("load+save 2 threads / 1 thread", 3, 2);
  ratio("load+save all threads / 1 thread", 1, 2);
  return 0;
}

BENCHMARK(BM_LoadAceAndPhdBall)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAceOnly)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterLoad)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSave)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveOneThread)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IoFloor)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BiopythonAceParse)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--paired") == 0) {
      startAgainWithHugePageHeapsIfUseful(argv);  // as the program does when it starts
      growHeapsInLargeSteps();
      const std::string soSelf = argv[0];
      soProgramDir = soSelf.find('/') == std::string::npos ? "." : soSelf.substr(0, soSelf.rfind('/'));
      for (int k = 1; k + 1 < argc; ++k)
        if (std::strcmp(argv[k], "--reads") == 0) nReads = std::atol(argv[k + 1]);
      const int nRounds = std::atoi(argv[i + 1]);
      if (nRounds < 1 || !bMakeBenchProjectIfNecessary(soProgramDir, nReads)) return 1;
      return nRunPaired(nRounds);
    }
  return nRunBenchmarks(argc, argv, soProgramDir, nReads);
}
