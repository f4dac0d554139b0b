// The edit-history journal read back into an assembly at start-up, as the
// replay does: the input is the journal of the small edit fixture. Every
// edit it applies is undone again afterwards (undo is exact), so that each
// input meets the assembly as loaded. An edit that the assembly refuses
// (a position off a read: a bounds error or a failed check of the edit) is
// a reported outcome of the replay, as in the program, not a finding.
#include "applyEditHistory.h"
#include "assembly.h"
#include "fuzzSupport.h"
#include "sorvel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  static SorVel* pSorVel = nullptr;
  if (!pSorVel) {
    setFuzzUsePhdFiles(false);
    writeFuzzFile("edits.ace", soFileOfTestData("edits.ace"));
    pSorVel = new SorVel();
    pSorVel->openAssemblyFile(soFuzzPath("edits.ace").c_str());
  }
  soWriteFuzzInput("edits.ace.wrk", pData, nSize);
  try {
    applyEditHistory(soFuzzPath("edits.ace").c_str());
  } catch (const ExceptionBase&) {
  }
  while (pSorVel->pGetLastEditAction()) pSorVel->undoLastEditAction(false);
  pSorVel->disallowUndos();
  return 0;
}
