#ifndef PELORUNMODE_H
#define PELORUNMODE_H

// The -pelorun run mode's entry point: the run with the options of the
// command line.

class commandLineOptions;

void runPelorun(const commandLineOptions& options);

#endif
