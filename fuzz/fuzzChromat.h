#ifndef FUZZ_FUZZCHROMAT_H
#define FUZZ_FUZZCHROMAT_H

// What the chromatogram targets share: the input as a read's chromatogram
// in the project's chromat_dir, read by the reader of one kind, then by the
// trace file of a read that names it, as the trace windows get it.

#include <cstdlib>

#include "chromatData.h"
#include "fuzzSupport.h"
#include "locatedFragment.h"
#include "readData.h"
#include "rwUtil.h"
#include "tracefile.h"

template <class F>
void fuzzChromatogram(const uint8_t* pData, size_t nSize, F fnRead) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(true);
  static const bool bHooks = [] {
    installTraceFileHooks();
    return true;
  }();
  (void)bHooks;
  const std::string soPath = soWriteFuzzInput("../chromat_dir/read1", pData, nSize);

  // the reader: a status, a record that holds what it claims, and no more
  // room asked for than 64 times the file (beside the fixed record)
  const unsigned long long ullBefore = chromatBytesAllocated();
  int nStatus = -99;
  ChromatData* p = fnRead(soPath.c_str(), &nStatus);
  if (chromatBytesAllocated() - ullBefore > 64ULL * nSize + 1024) std::abort();
  if (nStatus < -1 || nStatus > 3) std::abort();
  if (p) {
    if (p->numPoints < 0 || p->numBases < 0 || (size_t)p->numPoints > nSize ||
        (size_t)p->numBases > nSize)
      std::abort();
    volatile double dSum = 0;
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < p->numPoints; ++i) dSum = dSum + p->trace[c][i];
    for (int i = 0; i < p->numBases; ++i) dSum = dSum + p->base[i] + p->basePos[i] + p->baseAux[i];
    freeChromatData(p);
  }

  // the trace file of a read whose peaks all lie at the trace's start,
  // complemented for inputs of odd length
  LocatedFragment read(RWCString("read1"), nSize % 2 == 1, nullptr, 1);
  for (char c : {'a', 'c', 'g', 't'}) read.appendNtide(Ntide(c, 30));
  read.soChromatFilename_ = "read1";
  read.createPointPosArray2('b', 4, false);
  for (int i = 0; i < 4; ++i) read.appendPointPos(0);
  runFuzzReader([&] { read.readTraces(false); });
}

#endif
