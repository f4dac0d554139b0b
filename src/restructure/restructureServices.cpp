/*
 * Hooks noteNewContigName into the model services' new-contig-name callback.
 */
#include "restructureServices.h"

#include "modelServices.h"
#include "restructureSupport.h"

void installRestructureServices() { getModelServices().pfnNoteNewContigName = noteNewContigName; }
