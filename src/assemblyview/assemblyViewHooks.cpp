/*
 * Keeps one hooks record for the whole program, built on first use, and opens the include-contigs
 * dialog only when its hook is installed.
 */
#include "assemblyViewHooks.h"

assemblyViewHooks& getAssemblyViewHooks() {
  static assemblyViewHooks hooks;
  return hooks;
}

void openIncludeContigsDialog() {
  if (getAssemblyViewHooks().pfnOpenIncludeContigsDialog) getAssemblyViewHooks().pfnOpenIncludeContigsDialog();
}
