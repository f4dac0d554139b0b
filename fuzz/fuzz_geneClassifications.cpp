// The inputs of -geneClassifications: the input is cut at its first line
// "%%" into the knownGene table and the locations file, and at a second
// "%%" line the phyloP score file of chr1 follows; the chromosomes fixed.
#include "geneClassifications.h"
#include "genomeFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  enterGenomeFuzzDirectory();
  static bool bWritten = false;
  if (!bWritten) {
    bWritten = true;
    writeFuzzFile("chr1.fa", ">chr1\nCCCCCCCCCCCCATGCCCTGCCCCCGTAACCCCCCCCCCCCCC\n");
    writeFuzzFile("chr2.fa", ">chr2\nGGGGGGGGGGGGGGGGGGGGGGGGG\n");
    writeFuzzFile("chromosomes.fof", "chr1.fa\nchr2.fa\n");
    writeFuzzFile("phylo.fof", "chr1.phylo.txt\nchr2.phylo.txt\n");
    writeFuzzFile("chr2.phylo.txt", "fixedStep chrom=chr2 start=1 step=1\n0.5\n");
  }
  const std::string soInput(reinterpret_cast<const char*>(pData), nSize);
  const size_t nCut1 = soInput.find("\n%%\n");
  const std::string soGenes = soInput.substr(0, nCut1);
  std::string soLocations = nCut1 == std::string::npos ? "" : soInput.substr(nCut1 + 4);
  const size_t nCut2 = soLocations.find("\n%%\n");
  const bool bScores = nCut2 != std::string::npos;
  writeFuzzFile("chr1.phylo.txt", bScores ? soLocations.substr(nCut2 + 4) : "");
  if (bScores) soLocations = soLocations.substr(0, nCut2);
  writeFuzzFile("knownGene.txt", soGenes);
  writeFuzzFile("variants.txt", soLocations);
  // every fault of these files is an input error; no check of the program may fail
  static const char* const aszChecks[] = {nullptr};
  runGenomeFuzzReader(
      [&] {
        geneClassifications mode("variants.txt", "chromosomes.fof", "knownGene.txt", bScores ? "phylo.fof" : "");
        mode.doIt();
      },
      aszChecks);
  return 0;
}
