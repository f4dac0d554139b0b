// The file of alignment pieces of -addAlignedSequence, read against the
// small edit fixture with its read r1 as the reference read (a fresh
// assembly for each input; the phd files the pieces leave are removed).
#include <dirent.h>
#include <unistd.h>

#include <cstring>

#include "addAlignedSequence.h"
#include "assembly.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(false);
  static bool bFixture = false;
  if (!bFixture) {
    writeFuzzFile("edits.ace", soFileOfTestData("edits.ace"));
    bFixture = true;
  }
  const std::string soPieces = soWriteFuzzInput("pieces", pData, nSize);
  runFuzzReader([&] {
    Assembly assembly(soFuzzPath("edits.ace").c_str(), false, true);
    Assembly::setCurrentAssembly(&assembly);
    addAlignedSequence mode(FileName(soFuzzPath("edits.ace").c_str()), FileName(), soPieces.c_str(), "r1.phd.1");
    mode.readAlignedSequenceFastaFile();
  });
  const std::string soPhdDir = soFuzzPath("../phd_dir");
  if (DIR* pDir = opendir(soPhdDir.c_str())) {
    while (dirent* p = readdir(pDir))
      if (strncmp(p->d_name, "chimp_", 6) == 0) unlink((soPhdDir + "/" + p->d_name).c_str());
    closedir(pDir);
  }
  return 0;
}
