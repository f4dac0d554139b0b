// Loading a generated ace file of 100,000 reads of 700 bases (no phd
// files), beside Biopython's ace parser on the same file in the same run.
// Reports wall time and the process's peak resident size.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "assembly.h"
#include "benchChild.h"
#include "parseAceFile.h"

namespace {

// The generated file holds 100 contigs of 1,000 reads each, 100,000 reads in all, with each read
// 700 bases long and starting 70 bases after the one before it.
const int nContigs = 100;
const int nReadsPerContig = 1000;
const int nReadLength = 700;
const int nReadSpacing = 70;

// Writes a sequence 50 characters to a line and then a blank line to end the block, so 700 bases
// give 14 lines.
void writeLines(FILE* p, const std::string& so) {
  for (size_t n = 0; n < so.size(); n += 50) {
    fwrite(so.data() + n, 1, std::min<size_t>(50, so.size() - n), p);
    fputc('\n', p);
  }
  fputc('\n', p);
}

// The fixed seed makes every run write the same bases, so timings can be compared between runs.
std::string soGenerateAce(const std::string& soDir) {
  const std::string soPath = soDir + "/bench.ace";
  FILE* p = fopen(soPath.c_str(), "w");
  std::mt19937 rng(42);
  const char* szBases = "acgt";
  fprintf(p, "AS %d %d\n\n", nContigs, nContigs * nReadsPerContig);
  // The consensus must reach the end of the last read: 999 * 70 + 700 = 70,630 bases.
  const int nLength = (nReadsPerContig - 1) * nReadSpacing + nReadLength;
  for (int c = 0; c < nContigs; ++c) {
    std::string soCons(nLength, 'a');
    for (char& ch : soCons) ch = szBases[rng() & 3];
    fprintf(p, "CO Contig%d %d %d 0 U\n", c + 1, nLength, nReadsPerContig);
    writeLines(p, soCons);
    fprintf(p, "\nBQ\n");
    std::string soQual;
    for (int n = 0; n < nLength; ++n) {
      soQual += " 40";
      // Breaks the quality line after every 50 values and after the last one, so 70,630 bases give
      // 1,412 full lines and a last line of 30 values.
      if (n % 50 == 49 || n == nLength - 1) {
        soQual += "\n";
        fputs(soQual.c_str(), p);
        soQual.clear();
      }
    }
    fputc('\n', p);
    // Odd reads are named ".r" and marked C, even reads ".f" and U; the padded start is 1-based,
    // so read 3 starts at 211.
    for (int r = 0; r < nReadsPerContig; ++r)
      fprintf(p, "AF c%dr%d.%c %c %d\n", c, r, r % 2 ? 'r' : 'f', r % 2 ? 'C' : 'U', r * nReadSpacing + 1);
    fputc('\n', p);
    for (int r = 0; r < nReadsPerContig; ++r) {
      fprintf(p, "RD c%dr%d.%c %d 0 0\n", c, r, r % 2 ? 'r' : 'f', nReadLength);
      // Each read is an exact slice of the consensus. The last read starts at 69,930 and ends
      // exactly at the consensus end.
      writeLines(p, soCons.substr(size_t(r) * nReadSpacing, nReadLength));
      fprintf(p, "QA 20 680 1 700\nDS CHROMAT_FILE: c%dr%d PHD_FILE: c%dr%d.phd.1 TIME: Thu Mar 19 18:38:28 2008\n\n",
              c, r, c, r);
    }
  }
  fclose(p);
  return soPath;
}

double dSecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void BM_LoadAceFile100kReads(benchmark::State& state) {
  char szDir[] = "/tmp/sorvel-bench-XXXXXX";
  if (!mkdtemp(szDir)) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string soPath = soGenerateAce(szDir);
  // Without phd files the load reads only the ace file, so the time and memory measured belong to
  // parsing it.
  getAceReaderSettingDefaults().bUsePhdFiles_ = false;
  // the load prints progress lines; keep them off the report
  fflush(stdout);
  // fd 1 is saved before stdout is reopened on /dev/null, so that dup2 can bring the terminal back
  // for the report.
  const int nSavedStdout = dup(1);
  FILE* pNull = freopen("/dev/null", "w", stdout);
  (void)pNull;
  double dOurs = 0;
  // Iterations(1) runs this loop once, so dOurs is the time of a single load.
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    Assembly* pAssembly = new Assembly(FileName(soPath.c_str()));
    bool bNotAce = false;
    pAssembly->parseAceFile(FileName(soPath.c_str()), bNotAce);
    dOurs = dSecondsSince(t);
    benchmark::DoNotOptimize(pAssembly->nNumberOfReads_);
    delete pAssembly;
  }
  // Buffered progress text is flushed into /dev/null before fd 1 is restored, so it does not
  // appear in the report.
  fflush(stdout);
  dup2(nSavedStdout, 1);
  close(nSavedStdout);
  struct rusage usage;
  // ru_maxrss is in kilobytes on Linux. It is the peak of this whole process, including the file
  // generation.
  getrusage(RUSAGE_SELF, &usage);
  state.counters["load_s"] = dOurs;
  state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;

  // Biopython reports its own peak resident size (kilobytes)
  const auto t = std::chrono::steady_clock::now();
  const std::string soPython =
      "import sys, resource\nfrom Bio.Sequencing import Ace\nn=0\n"
      "for c in Ace.parse(open(sys.argv[1])): n += len(c.reads)\n"
      "print(n, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)";
  long nBiopythonReads = 0, nBiopythonMaxRss = 0;
  std::string soOutput;
  // If Python or Biopython is missing, or its output does not parse, nBiopythonReads is left at 0.
  if (!bRunProgram({"/usr/bin/python3", "-c", soPython, soPath}, true, &soOutput) ||
      std::sscanf(soOutput.c_str(), "%ld %ld", &nBiopythonReads, &nBiopythonMaxRss) != 2)
    nBiopythonReads = 0;
  const double dBiopython = dSecondsSince(t);
  // The Biopython counters are reported only when the parser found all 100,000 reads. The time
  // includes Python's start-up.
  if (nBiopythonReads == long(nContigs) * nReadsPerContig) {
    state.counters["biopython_s"] = dBiopython;
    state.counters["biopython_peak_rss_MB"] = nBiopythonMaxRss / 1024.0;
  }
  FILE* pSize = fopen(soPath.c_str(), "r");
  fseek(pSize, 0, SEEK_END);
  state.counters["ace_MB"] = ftell(pSize) / 1048576.0;
  fclose(pSize);
  // Removes the generated file together with its temporary directory.
  bRunProgram({"rm", "-rf", szDir});
}
BENCHMARK(BM_LoadAceFile100kReads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
