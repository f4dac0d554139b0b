/*
 * Lookups of tag types go through one process-wide hook record; with a hook unset they find
 * nothing.
 */
#include "tagType.h"

tagHooks& getTagHooks() {
  static tagHooks hooks;
  return hooks;
}

tagType* pLookUpTagType(const RWCString& soName) {
  return getTagHooks().pfnGetTagType ? getTagHooks().pfnGetTagType(soName) : nullptr;
}

bool bLookUpValidTagType(const RWCString& soName) {
  // An unset hook gives false, and the hook is not called.
  return getTagHooks().pfnIsAValidTagType && getTagHooks().pfnIsAValidTagType(soName);
}

const char* const szColorOfTagTypeFoundInFile = "Wheat";
