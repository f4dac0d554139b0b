#ifndef DIGESTINPUTFILES_H
#define DIGESTINPUTFILES_H

// The two files a restriction digest reads: the cloning vector in FASTA
// format, and the fragment sizes measured on a real gel (blocks of a ">"
// line with an enzyme's name, one size per line, and a closing "-1" line).
// Lines are read whole; a bad line is refused with the file's name, and
// nothing is taken from a file that holds a bad line.

#include <map>
#include <string>
#include <vector>

#include "rwcstring.h"
#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class digestForOneEnzyme;

// The largest fragment size a gel sizes file may give.
const int nMaxGelFragmentSize = 1000000000;

// Reads the vector's bases (lower case) and their reverse complement; a
// file of the header line alone gives an empty vector. The setting of the
// default vector file takes the path once the file opens.
void readVectorSequenceFile(const RWCString& soPath, RWCString& soVector, RWCString& soComplementedVector);

// The sizes of every block of the gel sizes file whose enzyme is one of the
// selected names (compared in lower case), keyed by the lower-cased name,
// the blocks of a name in file order: as many blocks count as the name was
// selected, the later ones are passed over. Fails when a selected enzyme
// has no block. The setting of the gel sizes file takes the path once the
// file opens.
std::map<std::string, std::vector<std::vector<int>>> readActualGelSizes(
    const RWCString& soPath, const RWTValOrderedVector<RWCString>& aSelectedEnzymeNames);

// Reads the file and gives each digest its block: the digests of a name (in
// lower case) in their order take its blocks in file order, so that an
// enzyme selected twice has a digest for each of its two blocks. An empty
// path reads nothing.
void readActualGelSizesFile(const RWCString& soPath, const RWTValOrderedVector<RWCString>& aSelectedEnzymeNames,
                            RWTPtrOrderedVector<digestForOneEnzyme>& aDigests);

#endif
