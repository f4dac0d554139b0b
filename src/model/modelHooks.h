#ifndef MODELHOOKS_H
#define MODELHOOKS_H

// Calls from the sequence and contig model into layers above it (the
// assembly, the windows, the chromatogram reader). Those layers install the
// hooks at start-up; with no hook installed the call does nothing (or, for
// traces, refuses with a clear message).

class Assembly;
class Contig;
class Fragment;
class TraceFile;

struct modelHooks {
  // the assembly: changed flag, stale read index, removal of a contig
  void (*pfnSetAssemblyChanged)(Assembly*) = nullptr;
  void (*pfnSetAssemblyReadIndexStale)(Assembly*) = nullptr;
  void (*pfnRemoveContigFromAssembly)(Assembly*, Contig*) = nullptr;
  // the application: close every window that shows a contig being destroyed
  void (*pfnDeleteAllWindowsForContig)(Contig*) = nullptr;

  // chromatogram traces of a read
  TraceFile* (*pfnMakeTraceFile)(Fragment*, bool) = nullptr;  // may throw ExceptionBase
  void (*pfnDeleteTraceFile)(TraceFile*) = nullptr;
  int (*pfnGetNumberOfPoints)(TraceFile*) = nullptr;
  void (*pfnComplementTraces)(TraceFile*) = nullptr;
  // the sum of the four channels' values at one trace sample; a sample
  // outside the traces throws the channel vector's bounds error
  long long (*pfnGetSumOfTraceChannelsAtPoint)(TraceFile*, int nPoint) = nullptr;
};

modelHooks& getModelHooks();

#endif
