#include "toolkitHooks.h"

toolkitHooks& getToolkitHooks() {
  static toolkitHooks hooks;
  return hooks;
}
