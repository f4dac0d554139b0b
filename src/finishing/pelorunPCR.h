#ifndef PELORUNPCR_H
#define PELORUNPCR_H

// Gap-closing PCR at the end of a pelorun run: every end of every real
// contig is oriented (its neighbour across the gap is known from the
// assembly's contig order: one primer pair spans the gap) or unoriented
// (all such ends go to the multiplex chooser). Everything goes to the run's
// output file.

class Assembly;
class Contig;

void pelorunPCR(Assembly* pAssembly);

// The multiplex primer chooser for the unoriented ends; a run without one
// says so in the output file.
using suggestMultiplexPCRFunction = void (*)(Assembly* pAssembly, Contig** apContigs, const unsigned char* aucEnds,
                                             int nEnds);
void setSuggestMultiplexPCR(suggestMultiplexPCRFunction pfn);

#endif
