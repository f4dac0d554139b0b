// The linker file of -sff2PhdBall (sorvel.454LinkerSequences, FASTA), read
// with the complements the linker search adds and the scores it needs.
#include "fuzzSupport.h"
#include "sff2PhdBall.h"
#include "sorvelParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  const std::string soLinkers = soWriteFuzzInput("linkers.fa", pData, nSize);
  sorvelParameters::pGlobalSorvelParameters_->fil454LinkerSequences_ = soLinkers.c_str();
  RWTPtrOrderedVector<seqJustBases> aLinkers(0, "aLinkers");
  runFuzzReader([&] {
    sff2PhdBall::readLinkerSequencesAndComplement(aLinkers);
    RWTValOrderedVector<int> aMinScores(0, "aMinScores");
    sff2PhdBall::setMinScoreForLinkers(aLinkers, aMinScores);
  });
  for (int n = 0; n < aLinkers.length(); ++n) delete aLinkers[n];
  return 0;
}
