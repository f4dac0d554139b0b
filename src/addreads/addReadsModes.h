#ifndef ADDREADSMODES_H
#define ADDREADSMODES_H

// The entry points of the batch add-reads modes (and of -autoEdit, which
// takes reads out again through the remove-reads operation), for the
// run-mode dispatch.

class commandLineOptions;

void runAddReads(const commandLineOptions& options);
void runAddNewReads(const commandLineOptions& options);
void runAddNewReadsFromPhdBall(const commandLineOptions& options);
void runSelectRegions(const commandLineOptions& options);
void runTagSNPs(const commandLineOptions& options);
void runAddAlignedSequence(const commandLineOptions& options);
void runAutoEdit(const commandLineOptions& options);

#endif
