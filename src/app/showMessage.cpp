/*
 * Passes the text's characters to the toolkit's installed message hook if there is one, otherwise
 * to stderr.
 */
#include "showMessage.h"

#include <iostream>

#include "toolkitHooks.h"

void showErrorMessageText(const RWCString& soText) {
  toolkitHooks& hooks = getToolkitHooks();
  if (hooks.pfnPopupErrorMessage) {
    hooks.pfnPopupErrorMessage(soText.data());
  } else {
    std::cerr << soText.data() << std::endl;
  }
}
