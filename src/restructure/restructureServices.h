#ifndef RESTRUCTURESERVICES_H
#define RESTRUCTURESERVICES_H

// What the contig restructuring installs below itself for every run mode:
// the names of contigs made of one read join the run's list of new contig
// names.
void installRestructureServices();

#endif
