#ifndef AUTOREPORTMODE_H
#define AUTOREPORTMODE_H

class commandLineOptions;

// The -autoReport run mode: the report over the assembly of -ace.
void runAutoReport(const commandLineOptions& options);

#endif
