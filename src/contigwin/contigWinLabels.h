#ifndef CONTIGWINLABELS_H
#define CONTIGWINLABELS_H

// The texts of the aligned reads window's menu items that show a state of
// the whole program (rewritten each time their menu opens), of the
// "Show Some Tags" button, and the file names the plain consensus export
// offers. The settings they read are the program's, so every window shows
// the same.

#include "rwcstring.h"

class sorvelParameters;

struct navigateMenuLabels {
  RWCString soLowConsensusQuality;
  RWCString soHighQualityDiscrepancies;
  RWCString soUnalignedHighQuality;
  RWCString soSingleStranded;
  RWCString soSingleSubclone;
  RWCString soAutomaticTracePopup;
  RWCString soAutomaticAllTracesPopup;
};
navigateMenuLabels getNavigateMenuLabels(const sorvelParameters* pCP);

// "Dim Nothing", "Dim Unaligned", "Dim Low Quality", "Dim Low Quality or
// Unaligned", the one in force marked with a leading ">".
struct dimMenuLabels {
  RWCString aso[4];
};
dimMenuLabels getDimMenuLabels(const sorvelParameters* pCP);

// The three protein items, the shown translation marked.
struct proteinMenuLabels {
  RWCString aso[3];
};
proteinMenuLabels getProteinMenuLabels(int nShowProteinTranslation);

// What the next push of "Show Some Tags" will show.
RWCString soShowSomeTagsLabel(bool bShowAllTagTypes);

// The filter and proposed file of the plain consensus export: the ace
// file's directory with "*.fasta", and the contig's name there.
void getConsensusExportNames(const RWCString& soAceFile, const RWCString& soContigName, RWCString& soFilter,
                             RWCString& soProposed);

#endif
