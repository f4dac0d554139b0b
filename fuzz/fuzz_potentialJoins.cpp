// The comparison program's output for one pair of contig ends, read as the
// search for potential joins reads it: its ALIGNMENT lines become matches
// between the two contigs of the small test assembly. Output naming other
// sequences than the two ends compared ends the search with its check
// "soQueryName == soContig1Name" (or the subject's): an expected outcome
// here, as the program never hands the comparison other files.
#include <cstdlib>
#include <string>

#include "assembly.h"
#include "contig.h"
#include "contigEndPair.h"
#include "contigEndPairJoins.h"
#include "fuzzSupport.h"
#include "vek_exception.h"
#include "seqMatch.h"

namespace {

Assembly* pSmallAssembly() {
  static Assembly* pAssembly = [] {
    writeFuzzFile("joins.ace", soFileOfTestData("small.ace"));
    return new Assembly(soFuzzPath("joins.ace").c_str(), false, true);
  }();
  return pAssembly;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(false);
  Assembly* pAssembly = nullptr;
  runFuzzReader([&] { pAssembly = pSmallAssembly(); });
  if (!pAssembly || pAssembly->nNumContigs() < 2) std::abort();
  contigEndPair pair(pAssembly->pGetContig(0), pAssembly->pGetContig(1), nRightGap, nLeftGap);
  pair.nUnpaddedStartOfEnd_[0] = 1;
  pair.nUnpaddedStartOfEnd_[1] = 1;
  pair.soTrindleOutputFile_ = soWriteFuzzInput("joins.trindle", pData, nSize).c_str();
  RWTPtrOrderedVector<seqMatch> aMatches;
  try {
    runFuzzReader([&] { parseTrindleOutputToFindPotentialJoins(&pair, aMatches); });
  } catch (const ProgramLogicError& e) {
    const std::string soMessage = e.szGetMessage();
    if (soMessage.find("soQueryName == soContig1Name") == std::string::npos &&
        soMessage.find("soSubjectName == soContig2Name") == std::string::npos)
      throw;
  }
  aMatches.clearAndDestroy();
  return 0;
}
