// The genome table of -snpGenome (chromosome, its FASTA file and the
// SNP-annotated file to write, a line each), read with a fixed SNP table
// and validation list; the chromosome files it may name are there.
#include "genomeFuzzSupport.h"
#include "snpGenome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  enterGenomeFuzzDirectory();
  static bool bWritten = false;
  if (!bWritten) {
    bWritten = true;
    writeFuzzFile("chrA.fa", ">chrA\nTCACAGGATACNNACGTACGT\n");
    writeFuzzFile("chrB.fa", ">chrB\nGATAC\n");
    writeFuzzFile("noHeader.fa", "GATAC\n");
    writeFuzzFile("snps.txt",
                  "585\tchrA\t3\t4\trs1\t0\t+\tC\tC\tC/T\tgenomic\tsingle\tunknown\t0\t0\tcoding\texact\t1\n");
    writeFuzzFile("valid.txt", "by-cluster\n");
  }
  soWriteFuzzInput("genome.txt", pData, nSize);
  static const char* const aszChecks[] = {nullptr};
  runGenomeFuzzReader(
      [&] {
        snpGenome mode("snps.txt", "genome.txt", "valid.txt");
        mode.doIt();
      },
      aszChecks);
  return 0;
}
