// The bad-templates and bad-libraries files (one name or wildcard pattern a
// line), read as the template rebuild reads them, then asked about names.
#include "assembly.h"
#include "fuzzSupport.h"
#include "modelParameters.h"
#include "sorvelParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  sorvelParameters* pCP = pModelParameters();
  const std::string sPath = soWriteFuzzInput("badTemplates.txt", pData, nSize);
  pCP->filPrimersBadTemplatesFile_ = sPath.c_str();
  pCP->filPrimersBadLibrariesFile_ = sPath.c_str();
  runFuzzReader([&] {
    Assembly assembly{FileName("fuzz.ace")};
    assembly.setBadTemplateArray();
    assembly.setBadLibraryArray();
    assembly.bIsThisTemplateOKNotBad("template000001");
    assembly.bIsThisTemplateOKNotBad(std::string(reinterpret_cast<const char*>(pData), nSize < 64 ? nSize : 64).c_str());
    assembly.bIsThisLibraryOKNotBad("lib1");
  });
  return 0;
}
