// A primer screening file (FASTA of vector sequences), read, indexed with
// the reverse complement of every sequence and searched for one primer, as
// a primer picking screens against it.
#include <vector>

#include "baseTables.h"
#include "fuzzSupport.h"
#include "primerScreening.h"
#include "primerType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soFile = soWriteFuzzInput("screen.seq", pData, nSize);
  runFuzzReader([&] {
    std::vector<primerScreenSequence> aSequences;
    RWCString soError;
    if (!bReadPrimerScreenSequences(soFile.c_str(), aSequences, soError)) return;
    std::vector<contigMatchTablesStruct*> aTables;
    makeVectorLookupTables(aTables, aSequences);
    char szPrimer[] = "gggcccaaacgtacgtac";
    primerType primer;
    primer.pBases_ = szPrimer;
    primer.nPrimerLength_ = 18;
    primer.n3Prime4MerCode_ = n4MerCode(szPrimer + 14);
    setPrimerFalseMatchScoreArray(&primer);
    for (size_t n = 0; n < aTables.size(); ++n) compareOnePrimerAndOneSequence(&primer, aTables[n], (int)n, false);
    for (contigMatchTablesStruct* pTable : aTables) {
      freeMatchLookupTable(pTable);
      delete pTable;
    }
  });
  return 0;
}
