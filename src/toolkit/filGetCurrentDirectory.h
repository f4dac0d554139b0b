#ifndef FILGETCURRENTDIRECTORY_H
#define FILGETCURRENTDIRECTORY_H

#include "filename.h"

// The current working directory, however long; empty when it cannot be
// read.
FileName filGetCurrentDirectory();

#endif
