#include "assemblyLoader.h"

#include "assembly.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

// Marks the load for the exception reports, which stop after the
// setting's number of errors while an assembly loads.
class loadingAssemblyMark {
 public:
  loadingAssemblyMark() { set(true); }
  ~loadingAssemblyMark() { set(false); }
  loadingAssemblyMark(const loadingAssemblyMark&) = delete;
  loadingAssemblyMark& operator=(const loadingAssemblyMark&) = delete;

 private:
  static void set(bool b) {
    sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
    if (pCP) pCP->bLoadingAssembly_ = b;
  }
};

}  // namespace

Assembly* pLoadCurrentAssembly(const char* szAceFile) {
  const FileName filAceFile(szAceFile);
  Assembly* pAssembly = new Assembly(filAceFile, true, false);
  // The application object knows the assembly from now on, so that every
  // failure while it loads names its ace file.
  if (SorVel::pGlobalSorVel_) SorVel::pGlobalSorVel_->pAssembly_ = pAssembly;

  loadingAssemblyMark mark;
  bool bNotAceFormat2 = false;
  pAssembly->parseAceFile(filAceFile, bNotAceFormat2);
  if (bNotAceFormat2)
    throw InputDataError("ace files without an assembly line cannot be read in this version\n");
  // An assembly without its reads' qualities and peak positions would give
  // wrong results, so the load is refused until that reader is part of the
  // program.
  throw InputDataError(
      "reading the phd data of an assembly is not available in this version\n");
}

const char* szGetAceFileNameOfAssembly(const Assembly* pAssembly) {
  return pAssembly->soAceFileName_.data();
}

void saveAssemblyToAceFile(Assembly*, const char* szNewAceFile, bool) {
  throw InputDataError(RWCString("writing ace files is not available in this version: ") +
                       (szNewAceFile ? szNewAceFile : ""));
}
