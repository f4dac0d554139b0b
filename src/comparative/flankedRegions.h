#ifndef FLANKEDREGIONS_H
#define FLANKEDREGIONS_H

// Whether a discrepancy-rate section deleted columns of a contig since the
// last question (the report then writes its work file once).
bool bFlankedRegionsWorkFileNeeded();

#endif
