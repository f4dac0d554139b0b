#ifndef CONVERSIONSRUNMODES_H
#define CONVERSIONSRUNMODES_H

// The entry points of the conversion run modes, installed by the program's
// run-mode dispatch. Each runs its mode to the end and returns; every
// failure leaves it as an exception.

class commandLineOptions;

void runSolexa2PhdBall(const commandLineOptions& options);
void runSam2Trindle(const commandLineOptions& options);
void runAddFlowcells(const commandLineOptions& options);
void runSff2PhdBall(const commandLineOptions& options);
void runTarvex2PhdBall(const commandLineOptions& options);
void runTarvex2Ace(const commandLineOptions& options);
void runExportScaffolds(const commandLineOptions& options);
void runRewriteReference(const commandLineOptions& options);

#endif
