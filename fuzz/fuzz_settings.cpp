// A settings file (the user's ~/.sorvelrc) read at start-up into the
// layered settings, checked, and made into the parameter object (which
// parses the list-valued settings). A settings error ends the input instead
// of the process.
#include "fuzzSupport.h"
#include "sorvelParameters.h"
#include "sorvelResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProject();
  soWriteFuzzInput("../home/.sorvelrc", pData, nSize);
  sorvelParameters* pCP = nullptr;
  runFuzzReader([&] {
    sorvelResources::getSorvelResources();
    sorvelParameters::bSorvelParametersCreated_ = false;
    pCP = new sorvelParameters(sorvelResources::pCurrentResources_);
  });
  delete pCP;
  sorvelParameters::pGlobalSorvelParameters_ = nullptr;
  sorvelParameters::bSorvelParametersCreated_ = false;
  for (sorvelResources** pp : {&sorvelResources::pDefaultResources_, &sorvelResources::pEnvVariableResources_,
                               &sorvelResources::pUsersHomeResources_, &sorvelResources::pCurrentDirectoryResources_}) {
    delete *pp;
    *pp = nullptr;
  }
  sorvelResources::pCurrentResources_ = nullptr;
  return 0;
}
