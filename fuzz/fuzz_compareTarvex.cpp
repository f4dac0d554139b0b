// The inputs of -compareTarvex: the input is cut at its first line "%%"
// into the read mapper's output file (chromosome table and pair-line blocks)
// and the SAM file, and at a second "%%" line the exomic regions follow
// (without them, one region of chrA); the reference (chrA and chrB) is fixed.
#include "compareTarvex.h"
#include "genomeFuzzSupport.h"
#include "sorvelParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  enterGenomeFuzzDirectory();
  static bool bWritten = false;
  if (!bWritten) {
    bWritten = true;
    std::string soA, soB;
    for (int n = 0; n < 100; ++n) soA += "ACGTTGCAAC"[n % 10];
    for (int n = 0; n < 100; ++n) soB += "GGATCCTTAG"[n % 10];
    writeFuzzFile("chrA.fa", ">chrA\n" + soA + "\n" + soA + "\n");
    writeFuzzFile("chrB.fa", ">chrB\n" + soB + "\n");
    writeFuzzFile("ref.fof", "chrA.fa\nchrB.fa\n");
  }
  const std::string soInput(reinterpret_cast<const char*>(pData), nSize);
  const size_t nCut1 = soInput.find("\n%%\n");
  std::string soSam = nCut1 == std::string::npos ? "" : soInput.substr(nCut1 + 4);
  const size_t nCut2 = soSam.find("\n%%\n");
  writeFuzzFile("mapper.tvout", soInput.substr(0, nCut1));
  // (an input without regions of its own has one, so that the run goes on to the mappers' lines)
  writeFuzzFile("exons.txt", nCut2 == std::string::npos ? "chrA:1-10\n" : soSam.substr(nCut2 + 4));
  writeFuzzFile("bwa.sam", nCut2 == std::string::npos ? soSam : soSam.substr(0, nCut2));
  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  pCP->filMapperOutputFile_ = "mapper.tvout";
  pCP->filSamFile_ = "bwa.sam";
  pCP->filHumanGenomeFOF_ = "ref.fof";
  pCP->filExomicRegions_ = "exons.txt";
  // the run's documented checks of what both mappers wrote (bad input is
  // refused in words, as an InputDataError)
  static const char* const aszChecks[] = {"Failed assertion 'false'", "bFoundStartAlignments", "nFwdRev1 != nFwdRev2",
      "aBwaOutputLines.bIsSorted()", "soReadBases.length()", "n < soCigar.length()", "bMoreTokens( soCigar",
      "soCigar.cGetLastChar() == 'M'", "nMin >= 0", "n1HighQualityLeftBwa_", "n1HighQualityRightBwa_",
      "bHasHighQuality_ ==", "bHighQuality == myRA", "myRA.soNewBwaCigar_", "bHasBigEnoughHighQuality == bHighQuality",
      "nBwaMismatches == nTarvexMismatches", "nBothHits == nBothHitsAnotherWay", ">= nGetNumberOfPairs()",
      "nBwaReadsIgnored <= nMaxBwaReadsIgnored", nullptr};
  runGenomeFuzzReader(
      [&] {
        try {
          compareTarvex();
        } catch (const RWInternalError& e) {
          // a mismatch count beyond the tables' 150 is their range error
          if (!std::strstr(e.szGetMessage(), "RWT2DValVector ")) throw;
        }
      },
      aszChecks);
  return 0;
}
