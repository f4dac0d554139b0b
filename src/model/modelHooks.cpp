/*
 * Holds the single process-wide hook table, created on first call.
 */
#include "modelHooks.h"

modelHooks& getModelHooks() {
  static modelHooks hooks;
  return hooks;
}
