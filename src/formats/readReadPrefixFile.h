#ifndef READREADPREFIXFILE_H
#define READREADPREFIXFILE_H

// The read-prefix colour file: lines of a read name, a prefix drawn before
// the read's name and the colour it is drawn in.

#include <functional>

#include "rwcstring.h"

class LocatedFragment;

// Reads the file named by the setting sorvel.readPrefixesFile and gives
// every read it names (found with findRead) its prefix and colour name.
// The colour record is looked up only when the windows have installed the
// read-prefix colour hook; without it the read keeps the colour's name
// alone. Messages go to standard error; a missing file and unknown or
// repeated reads are warnings only.
void readAndProcessReadPrefixFile(const std::function<LocatedFragment*(const RWCString&)>& findRead);

#endif
