// Reading 1,000 chromatograms of real size: the generator's SCF files of
// 700-base reads and copies of the two real ABI files, by readData and, in
// the same run, by io_lib's trace_dump (one process per file, its output
// thrown away). The counter per_file_us is the time of one file.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "readData.h"

namespace {

// The count every benchmark checks aFiles() against; nAbiCopies of them are ABI copies and the
// rest come from the generator.
const int nFiles = 1000;
const int nAbiCopies = 100;  // of each real ABI file's turn, alternating

// Starts aArgv as a child process, with the program looked up on PATH, and waits for it. Returns
// the child's exit status, or -1 when it did not exit normally. With bQuiet the child's stdout and
// stderr go to /dev/null, which is how trace_dump's output is thrown away.
int nRun(const std::vector<std::string>& aArgv, bool bQuiet) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (bQuiet) {
      const int nNull = open("/dev/null", O_WRONLY);
      dup2(nNull, 1);
      dup2(nNull, 2);
    }
    std::vector<char*> ap;
    for (const std::string& so : aArgv) ap.push_back(const_cast<char*>(so.c_str()));
    ap.push_back(nullptr);
    execvp(ap[0], ap.data());
    // Reached only when execvp fails, so the caller sees status 127. _exit keeps the child from
    // running the parent's atexit handlers, which include the directory removal registered in
    // aFiles().
    _exit(127);
  }
  int nStatus = 0;
  waitpid(pid, &nStatus, 0);
  return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// Copies one file byte for byte; true only when both streams are still good afterwards.
bool bCopy(const std::string& soFrom, const std::string& soTo) {
  std::ifstream is(soFrom, std::ios::binary);
  std::ofstream os(soTo, std::ios::binary);
  os << is.rdbuf();
  return is.good() && os.good();
}

// The 1,000 files, made once: SCF files from the generator, then copies of
// the real ABI files.
const std::vector<std::string>& aFiles() {
  // A static local set by a lambda is built on the first call only; later calls return the same
  // vector. Any failure returns a shorter list, which the benchmarks detect by its size not being
  // nFiles.
  static std::vector<std::string> a = [] {
    std::vector<std::string> aPaths;
    char szDir[] = "/tmp/sorvelChromatBenchXXXXXX";
    if (!mkdtemp(szDir)) return aPaths;
    const std::string soDir = szDir;
    // With nFiles 1000 and nAbiCopies 100 the generator is asked for 900 reads.
    const int nScf = nFiles - nAbiCopies;
    if (nRun({MAKE_SAMPLE_PROJECT, "--out", soDir, "--reads", std::to_string(nScf), "--contigs",
              "10", "--chromats"},
             true) != 0)
      return aPaths;
    const std::string soChromats = soDir + "/chromat_dir";
    // Every entry of chromat_dir not starting with a dot is taken; sorting keeps the read order
    // the same from run to run.
    if (DIR* p = opendir(soChromats.c_str())) {
      while (dirent* e = readdir(p))
        if (e->d_name[0] != '.') aPaths.push_back(soChromats + "/" + e->d_name);
      closedir(p);
    }
    std::sort(aPaths.begin(), aPaths.end());
    const std::string aszReal[2] = {std::string(SORVEL_REALDATA) + "/abi/310.ab1",
                                    std::string(SORVEL_REALDATA) + "/abi/3730.ab1"};
    // Even n copies 310.ab1 and odd n copies 3730.ab1, 50 each. A failed copy is left out, which
    // makes the size check fail.
    for (int n = 0; n < nAbiCopies; ++n) {
      const std::string so = soDir + "/copy" + std::to_string(n) + ".ab1";
      if (bCopy(aszReal[n % 2], so)) aPaths.push_back(so);
    }
    fprintf(stderr, "chromatogram files: %zu in %s\n", aPaths.size(), soDir.c_str());
    // Static so the capture-less atexit lambda can name the directory, which is removed when the
    // process exits.
    static std::string soMade = soDir;
    atexit([] { nRun({"rm", "-rf", soMade}, true); });
    return aPaths;
  }();
  return a;
}

// per_file_us divides the wall time of all iterations by every file read, e.g. 2.5 s over 1,000
// reads gives 2500.
void report(benchmark::State& state, size_t nRead, double dSeconds) {
  state.SetItemsProcessed((int64_t)nRead);
  state.counters["files"] = (double)aFiles().size();
  state.counters["per_file_us"] = dSeconds * 1e6 / (double)nRead;
}

// Seconds on the steady clock; only differences between two calls mean anything.
double dNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_readData(benchmark::State& state) {
  const std::vector<std::string>& a = aFiles();
  if (a.size() != (size_t)nFiles) {
    state.SkipWithError("the files could not be made");
    return;
  }
  size_t nRead = 0;
  long long llPoints = 0;
  const double dStart = dNow();
  for (auto _ : state) {
    for (const std::string& so : a) {
      int nStatus = 0;
      ChromatData* p = readData(so.c_str(), &nStatus);
      // A null result or a nonzero status ends the benchmark at the first unreadable file.
      if (!p || nStatus != 0) {
        state.SkipWithError(("could not read " + so).c_str());
        return;
      }
      llPoints += p->numPoints;
      freeChromatData(p);
      ++nRead;
    }
  }
  state.counters["points_per_file"] = (double)llPoints / (double)nRead;
  report(state, nRead, dNow() - dStart);
}
BENCHMARK(BM_readData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ioLibTraceDump(benchmark::State& state) {
  const std::vector<std::string>& a = aFiles();
  // Probes trace_dump on the first file before timing. If it is not installed, execvp fails, nRun
  // returns 127 and the benchmark is skipped.
  if (a.size() != (size_t)nFiles || nRun({"trace_dump", a[0]}, true) != 0) {
    state.SkipWithError("trace_dump (Debian staden-io-lib-utils) cannot be run");
    return;
  }
  size_t nRead = 0;
  const double dStart = dNow();
  for (auto _ : state) {
    for (const std::string& so : a) {
      // The exit status is ignored, and the time includes one process start per file.
      nRun({"trace_dump", so}, true);
      ++nRead;
    }
  }
  report(state, nRead, dNow() - dStart);
}
// Iterations(1) because each pass forks 1,000 processes.
BENCHMARK(BM_ioLibTraceDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
