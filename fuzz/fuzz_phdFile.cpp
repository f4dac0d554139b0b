// A read's phd file, read at start-up for an ace file that names it: the
// input is both version 1 (the base caller's calls) and version 2 (the
// read's qualities and peaks, its tags and items) of the phd file of one
// read whose bases are the input's DNA lines, complemented for inputs of
// odd length.
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(true);
  std::vector<fuzzPhdSketch> aReads = aSketchPhdBlocks(pData, nSize, 1);
  if (aReads.empty()) aReads.resize(1);
  aReads[0].soName = "r";
  aReads[0].nVersion = 2;
  soWriteFuzzInput("../phd_dir/r.phd.1", pData, nSize);
  soWriteFuzzInput("../phd_dir/r.phd.2", pData, nSize);
  writeFuzzFile("fuzz.ace", soAceFileForPhdData(aReads, nSize % 2 == 1, true));
  runFuzzReader([] { loadFuzzAssembly("fuzz.ace"); });
  return 0;
}
