#ifndef TRACEFILE_H
#define TRACEFILE_H

// The chromatogram of one read as the trace windows show it: four channels
// of integer trace values (A, C, G, T) and the bases called in the
// chromatogram file itself with their peak positions. Made on first need by
// Fragment::readTraces (through the model's hooks, which
// installTraceFileHooks sets), owned by the read. The constructor finds the
// read's chromatogram (in the chromatogram directory, as a compressed copy,
// or from a fetching program), reads it once and keeps no file name; when no
// chromatogram can be had it makes up traces from the read's bases and
// qualities. Failures throw the system's exceptions.

#include "filename.h"
#include "rwtvalorderedvector.h"
#include "sequence.h"

class Fragment;
struct ChromatData;

class TraceFile {
 public:
  RWTValOrderedVector<unsigned int>* pTraceA_;
  RWTValOrderedVector<unsigned int>* pTraceC_;
  RWTValOrderedVector<unsigned int>* pTraceT_;
  RWTValOrderedVector<unsigned int>* pTraceG_;
  // the bases called in the chromatogram file, with qualities and peak
  // positions; empty for made-up traces
  Sequence seqABICalledBases_;
  int nNumberOfPoints_;
  Fragment* pFragment_;
  int nMinTraceValue_;
  int nMaxTraceValue_;

  // bFlag has no effect.
  TraceFile(Fragment* pFragment, bool bFlag);
  // Made-up traces of the read's bases and qualities, for a read whose
  // chromatogram cannot be read.
  static TraceFile* pMadeUpFor(Fragment* pFragment);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // The path of the chromatogram to read, or an empty name with
  // bMakeFakeTraces set. bRemoveAfterReading: the file is a copy made for
  // this read (uncompressed or fetched); an uncompressed copy lies alone in
  // a private directory, whose name goes to *psoPrivateDirectory (removed
  // with the copy).
  FileName filFindChromat(bool& bRemoveAfterReading, bool& bMakeFakeTraces,
                          RWCString* psoPrivateDirectory = nullptr);
  void createFakeTraces();

 private:
  struct madeUp {};
  TraceFile(Fragment* pFragment, madeUp);

 public:

  // the value of the channel of that letter (A, C, G, T in either case)
  int nGetTraceValue(char cBase, int nPoint) const;
  int nGetNumberOfPoints() const { return nNumberOfPoints_; }

  // the traces and called bases of the opposite strand
  void complementTracesAndABICalledBases();

 private:
  FileName filRunProgramToGetChromat(bool& bRemoveAfterReading);
  void copyChromatogram(ChromatData* pData);
};

// 'N' for '-', every other character unchanged.
char cConvertFromABI(char c);

// Without phd files (-nophd) traces cannot be shown: says so in a message
// box and returns true; otherwise returns false and shows nothing.
bool bErrorMessageIfNoPhd();

// Installs the trace file behind the model's trace-loading hooks.
void installTraceFileHooks();

#endif
