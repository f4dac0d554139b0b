// The UCSC SNP table of -snpGenome, over a small genome of two chromosomes
// (the genome table and the validation list fixed).
#include "genomeFuzzSupport.h"
#include "snpGenome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  enterGenomeFuzzDirectory();
  static bool bWritten = false;
  if (!bWritten) {
    bWritten = true;
    writeFuzzFile("chrA.fa", ">chrA\nTCACAGGATACNNACGTACGT\n");
    writeFuzzFile("chrB.fa", ">chrB\nGATAC\n");
    writeFuzzFile("genome.txt", "chrA chrA.fa snp_chrA.fa\nchrB chrB.fa snp_chrB.fa\n");
    writeFuzzFile("valid.txt", "unknown\n");
  }
  soWriteFuzzInput("snps.txt", pData, nSize);
  // every fault of these files is an input error; no check of the program may fail
  static const char* const aszChecks[] = {nullptr};
  runGenomeFuzzReader(
      [&] {
        snpGenome mode("snps.txt", "genome.txt", "valid.txt");
        mode.doIt();
      },
      aszChecks);
  return 0;
}
