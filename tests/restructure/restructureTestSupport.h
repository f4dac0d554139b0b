#ifndef RESTRUCTURETESTSUPPORT_H
#define RESTRUCTURETESTSUPPORT_H

// The restructuring tests' fixture: tests/data/restructure.ace (three
// contigs, made by makeFixture.py) loaded without phd files in the work
// directory of a test tree, inside a death-test child; and a summary of
// which reads each contig holds.

#include <string>
#include <vector>

#include "childRun.h"

class Assembly;
class Contig;
class LocatedFragment;

void loadRestructureFixture(const sorvelTestTree& tree);
Assembly* pTheAssembly();
Contig* pContig(const char* szName);
LocatedFragment* pRead(const char* szName);

// "Contig1: r01 r02 | Contig2: s1 s2 | ...": the contigs in the assembly's
// order, each with its reads by name.
std::string soLayout();
// Every read of every contig by name, each as often as it is there.
std::vector<std::string> aAllReadNames();

// The journal restructure.ace.wrk of the work directory ("" when none).
std::string soJournal();

// Ends the child with status 2 and the message when the two differ.
void childExpectEqual(const std::string& soActual, const std::string& soExpected, const char* szWhat);

#endif
