#ifndef TRACKFILE_H
#define TRACKFILE_H

// The reader of custom-track files: BED files and wig files of the
// fixedStep kind, in the coordinates of a reference sequence. It decides
// the format, checks every line it uses, keeps the wig values or the BED
// lines that concern the contig, and reports any fault as an
// InputDataError that tells the user what to mend. Free of the toolkit, so
// that it is tested and fuzzed without a display.

#include <vector>

#include "filename.h"
#include "rwcstring.h"

class customTrack;

// Fills the track (its file, sequence name and reference range already
// set) from its file. soContigName names the window's contig in one
// message. Throws InputDataError; the caller then discards the track.
void readTrackFile(customTrack* pTrack, const RWCString& soContigName);

// The sequence names found in a track file, in the order found, for the
// user to choose from. Throws InputDataError like the reader.
void readFileForExampleSequences(const FileName& filFile, std::vector<RWCString>& aNames);

#endif
