/*
 * Holds the run-mode words in enum order, so aszWhatIsRunning[nRunModeX] names mode X.
 * nFindRunModeWord compares lower-case copies and starts at index 2, so the sentinel and editor
 * entries can never be chosen from the command line.
 */
#include "runModes.h"

#include <cctype>

const char* const aszWhatIsRunning[nNumberOfRunModes] = {
    "error_using_aszWhatIsRunning",
    "graphical_sorvel",
    "-pelorun",
    "-autoEdit",
    "-autoReport",
    "-autoPCRAmplify",
    "-addReads",
    "-addNewReads",
    "-addAlignedSequence",
    "-addNewReadsFromPhdBall",
    "-singleSignal",
    "-tagSNPs",
    "-solexa2PhdBall",
    "-selectRegions",
    "-phdBall2Fasta",
    "-removeReads",
    "-removeContigs",
    "-printDefaultResources",
    "-sff2PhdBall",
    "-testReadPhdBall",
    "-editSorvelrc",
    "-changeConsensus",
    "-snpGenome",
    "-diffChromosomes",
    "-addFlowcells",
    "-fixContigEnds",
    "-geneClassifications",
    "-tarvex2PhdBall",
    "-miscProgram",
    "-tarvex2Ace",
    "-exportScaffolds",
    "-displayMatches",
    "-makeJoins",
    "-complementContigs",
    "-shallowerDepth",
    "-bam2Ace",
    "-lumrak",
    "-fixConsensus",
    "-compareTarvex",
    "-sam2Trindle",
    "-rewriteReference",
    "-findBamProblems",
};

std::string soLowerCase(const std::string& so) {
  std::string soLower(so);
  for (char& c : soLower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return soLower;
}

int nFindRunModeWord(const std::string& soArgument) {
  const std::string soLower = soLowerCase(soArgument);
  // Examples: "-PELORUN" gives 2, while "graphical_sorvel" gives -1 because index 1 is skipped.
  for (int n = nRunModePelorun; n < nNumberOfRunModes; ++n) {
    if (soLower == soLowerCase(aszWhatIsRunning[n])) return n;
  }
  return -1;
}
