#ifndef EDITTESTHELPERS_H
#define EDITTESTHELPERS_H

// The edit tests' fixture: tests/data/edits.ace loaded (without phd files)
// in the current directory of a test tree, inside a death-test child; and a
// dump of everything an edit may touch.

#include <functional>
#include <string>
#include <vector>

#include "rwtptrorderedvector.h"

#include "childRun.h"

class Assembly;
class Contig;
class EditAction;
class LocatedFragment;

// Copies the fixture into the tree's work directory as edits.ace and loads
// it as the application's assembly (the process-wide objects are made).
void loadEditsFixture(const sorvelTestTree& tree);
// Loads it again in the same process as a fresh assembly.
Assembly* pReloadEditsFixture();
// The ace reader keeps no base segments: this sets the reads that supply
// Contig1's consensus (r1 1-15, r3 16-30, r2 31-40).
void setBaseSegments();

Contig* pContig(const char* szName);
LocatedFragment* pRead(const char* szName);
RWTPtrOrderedVector<LocatedFragment> aReads(const std::vector<const char*>& aNames);

// The ace file the assembly would be saved as, followed by what the ace
// file does not hold: every read's qualities and its whole tag list (also
// the tags of phd files, with every field), the changed flags and the
// consensus position tables. The dates of the "edit" tags that base edits
// leave on reads, which no record carries, can be left out.
std::string soDumpAssembly(bool bWithoutReadEditTagDates = false);

// The journal edits.ace.wrk of the work directory ("" when none).
std::string soJournal();

// Makes the edit a test runs, once the assembly is loaded.
typedef std::function<EditAction*()> editMaker;

#endif
