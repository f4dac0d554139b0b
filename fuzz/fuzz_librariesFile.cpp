// The libraries file ("LIB{" blocks of names, insert sizes, strandedness and
// costs), read as a batch mode reads it before it opens an assembly.
#include "fuzzSupport.h"
#include "library.h"
#include "modelParameters.h"
#include "sorvelParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  sorvelParameters* pCP = pModelParameters();
  pCP->filPrimersLibrariesInfoFile_ = soWriteFuzzInput("librariesInfo.txt", pData, nSize).c_str();
  pCP->nPrimersMaxInsertSizeOfASubclone_ = 3000;
  listOfLibraries list("pCP->pListOfLibraries_->aLibraries_ in fuzz_librariesFile.cpp");
  runFuzzReader([&] { list.parseLibraryFile(); });
  return 0;
}
