// Whole-read items ("WR{" blocks, and anything else after END_DNA) of a
// read's phd file: the input follows the DNA of a one-base phd file that an
// ace file names.
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(true);
  std::vector<fuzzPhdSketch> aReads(1);
  aReads[0].soName = "r";
  aReads[0].soBases = "a";
  const std::string soPhd =
      "BEGIN_SEQUENCE r\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: r\nTIME: Thu Mar 19 18:38:28 2008\n"
      "TRACE_ARRAY_MIN_INDEX: 0\nTRACE_ARRAY_MAX_INDEX: 20\nCHEM: term\nDYE: big\n\nEND_COMMENT\n\n"
      "BEGIN_DNA\na 30 10\nEND_DNA\n\nEND_SEQUENCE\n\nWR{\n" +
      std::string(reinterpret_cast<const char*>(pData), nSize);
  writeFuzzFile("../phd_dir/r.phd.1", soPhd);
  writeFuzzFile("fuzz.ace", soAceFileForPhdData(aReads, false, true));
  runFuzzReader([] { loadFuzzAssembly("fuzz.ace"); });
  return 0;
}
