#ifndef CUSTOMNAVIGATION_H
#define CUSTOMNAVIGATION_H

// The custom navigation file: an optional "TITLE:" line, then blocks
//   BEGIN_REGION
//   TYPE: CONSENSUS | READ
//   CONTIG: name            (CONSENSUS always; READ optional)
//   READ: name              (READ only)
//   UNPADDED_CONS_POS: | UNPADDED_READ_POS: | PADDED_CONS_POS: start end
//   COMMENT: text
//   ... anything ...
//   END_REGION
// with blank lines between blocks. Each block becomes one navigation entry,
// in file order. A file is taken whole or not at all: the first bad line or
// region ends the reading with a message naming the file and the line.

#include "filename.h"
#include "rwcstring.h"

class gotoList;

// Reads the file into the list (appended in file order) and sets the title.
// A file without regions is no failure: it is reported in an error box
// ("There were no regions in the custom navigation file.") and the list
// stays empty. Every other problem throws SysRequestFailed or
// InputDataError with the whole message (marked as already shown when a box
// showed it); the entries made before it are destroyed and taken off the
// list again, and the file is closed. Needs an open assembly.
void readCustomNavigationFile(const FileName& filNavigation, RWCString& soTitle, gotoList* pGotoList);

// One line of the open file, whole, with its trailing whitespace removed,
// into soLine; false at the end of the file (soLine then empty).
bool bGetNextLine();

// The region whose BEGIN_REGION line was just read, up to and including
// its END_REGION line. The kind comes upper-cased; a READ region without a
// CONTIG: line gets the contig name "(not specified)".
void parseSingleRegion(RWCString& soKind, RWCString& soContigName, RWCString& soReadName,
                       bool& bUnpaddedReadPositions, bool& bPaddedConsPositions, int& nStart, int& nEnd,
                       RWCString& soComment);

#endif
