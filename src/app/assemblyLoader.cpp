#include "assemblyLoader.h"

#include "vek_exception.h"

// This build cannot read ace files yet: loading is refused plainly.

Assembly* pLoadCurrentAssembly(const char* szAceFile) {
  throw InputDataError(RWCString("reading ace files is not available in this version: ") +
                       (szAceFile ? szAceFile : ""));
}

const char* szGetAceFileNameOfAssembly(const Assembly*) { return nullptr; }

void saveAssemblyToAceFile(Assembly*, const char* szNewAceFile, bool) {
  throw InputDataError(RWCString("writing ace files is not available in this version: ") +
                       (szNewAceFile ? szNewAceFile : ""));
}
