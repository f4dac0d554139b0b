#include "assemblyLoader.h"

#include "assembly.h"

Assembly* pLoadCurrentAssembly(const char* szAceFile) {
  // The new assembly is the current one from the start of its load, so
  // that every failure while it loads names its ace file.
  return new Assembly(szAceFile ? szAceFile : "", true, false);
}

const char* szGetAceFileNameOfAssembly(const Assembly* pAssembly) {
  if (!pAssembly) pAssembly = Assembly::pGetCurrentAssembly();
  return pAssembly ? pAssembly->soAceFileName_.data() : nullptr;
}

void saveAssemblyToAceFile(Assembly* pAssembly, const char* szNewAceFile, bool bOldFormat) {
  pAssembly->saveToFile(szNewAceFile, bOldFormat);
}
