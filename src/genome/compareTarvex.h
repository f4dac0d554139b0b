#ifndef COMPARETARVEX_H
#define COMPARETARVEX_H

// -compareTarvex: how the read mapper tarvex and BWA place the same read
// pairs. Reads both mappers' outputs tile by tile (one tile of the files
// named by -tvoutFile and -samFile, or the tiles of a lane directory), pairs
// BWA's mates, classifies every pair of each mapper, compares the two
// mappers mate by mate and prints tables of counts on standard output.
// Writes inconsistent_high_tarvex.txt, inconsistent_high_bwa.txt and
// just_bwa.samout in the current directory, each only once the report is
// complete. The two files are read at once, then one pass over each
// sorted store gathers the pairs and compares the mates, its lines parsed
// and compared in batches on worker threads; what is printed is what one
// thread doing each step as a pass of its own would print.

class commandLineOptions;

// The run, with its inputs and settings from the parameter object.
void compareTarvex();
void runCompareTarvex(const commandLineOptions& options);

#endif
