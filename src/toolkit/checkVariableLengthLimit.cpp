/*
 * An empty start-up hook; calling it has no effect.
 */
#include "checkVariableLengthLimit.h"

void checkVariableLengthLimit() {}
