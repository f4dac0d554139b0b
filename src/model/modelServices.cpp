/*
 * Holds the process-wide service table and wraps its directory getters and the error popup. Fixed
 * relative directories are used when no getter is installed, and standard error when the toolkit
 * has no popup hook.
 */
#include "modelServices.h"

#include <iostream>

#include "toolkitHooks.h"

modelServices& getModelServices() {
  static modelServices services;
  return services;
}

RWCString soModelPhdDirectory() {
  if (getModelServices().pfnGetPhdDirectory) return getModelServices().pfnGetPhdDirectory();
  return RWCString("../phd_dir");
}

RWCString soModelChromatDirectory() {
  if (getModelServices().pfnGetChromatDirectory) return getModelServices().pfnGetChromatDirectory();
  return RWCString("../chromat_dir");
}

void modelPopupErrorMessage(const RWCString& soMessage) {
  if (getToolkitHooks().pfnPopupErrorMessage) {
    getToolkitHooks().pfnPopupErrorMessage(soMessage.data());
    return;
  }
  std::cerr << soMessage << std::endl;
}
