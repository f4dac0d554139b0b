// The tag-types file named by sorvel.fileOfTagTypes, read at start-up into
// a new tag-type table beside the built-in types. A fatal error in it ends
// the input instead of the process.
#include "fuzzSupport.h"
#include "sorvelResources.h"
#include "tagTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  static sorvelResources record = *sorvelResources::pCurrentResources_;
  record.filFileOfTagTypes_ = soWriteFuzzInput("tagTypes.txt", pData, nSize).c_str();
  tagTypes* pOld = tagTypes::pGlobalTagTypes_;
  tagTypes::bTagTypesCreated_ = false;
  runFuzzReader([&] { saveTagTypes(&record); });
  if (tagTypes::pGlobalTagTypes_ != pOld) {
    tagTypes::pGlobalTagTypes_->dapTagTypes_.clearAndDestroy();
    delete tagTypes::pGlobalTagTypes_;
  }
  tagTypes::pGlobalTagTypes_ = pOld;
  return 0;
}
