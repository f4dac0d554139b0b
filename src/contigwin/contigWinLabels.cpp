/*
 * Turns parameter settings into the texts of a contig window's menus and its export dialog. The
 * navigate labels embed the current thresholds and describe which read ends the searches skip. The
 * dim and protein menus mark the active choice by prefixing ">" to its label. Every function
 * builds its result from its arguments alone and keeps no state.
 */
#include "contigWinLabels.h"

#include "filename.h"
#include "soFormat.h"
#include "sorvelParameters.h"

navigateMenuLabels getNavigateMenuLabels(const sorvelParameters* pCP) {
  navigateMenuLabels labels;
  labels.soLowConsensusQuality =
      soFormat("Low consensus quality (<=%d or 98)", pCP->nQualityThresholdForLowConsensusQuality_);
  labels.soHighQualityDiscrepancies =
      soFormat("High quality (>=%d) discrepancies, > %d bp from unaligned region",
               pCP->nQualityThresholdForFindingHighQualityDiscrepancies_,
               pCP->nIgnoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion_);
  labels.soUnalignedHighQuality = soFormat("Unaligned high quality regions with >= %d bases outside chimera tag",
                                           pCP->nIgnoreUnalignedHighQualitySegmentsShorterThanThis_);
  // Both flags on leaves no suffix. With low-quality ends off, the suffix also names unaligned
  // ends only when those are off too.
  const char* szSuffix = "";
  if (!pCP->bSearchFunctionsUseLowQualityEndsOfReads_)
    szSuffix = pCP->bSearchFunctionsUseUnalignedEndsOfReads_
                   ? " (not counting low quality ends of reads)"
                   : " (not counting low quality ends of reads nor unaligned ends of reads)";
  else if (!pCP->bSearchFunctionsUseUnalignedEndsOfReads_)
    szSuffix = " (not counting unaligned ends of reads)";
  labels.soSingleStranded =
      RWCString("Regions covered by only 1 strand and only 1 chemistry (or none at all)") + szSuffix;
  labels.soSingleSubclone = RWCString("Regions covered by only 1 subclone (or none at all)") + szSuffix;
  labels.soAutomaticTracePopup =
      pCP->bNavigateAutomaticTracePopup_
          ? "Toggle feature: when navigating to position on a read, pop up the trace (currently on)"
          : "Toggle feature: when navigating to position on a read, pop up the trace (currently off)";
  labels.soAutomaticAllTracesPopup =
      pCP->bNavigateAutomaticAllTracesPopup_
          ? "Toggle feature: when navigating to consensus location, pop up all traces (currently on)"
          : "Toggle feature:  when navigating to consensus location, pop up all traces (currently off)";
  return labels;
}

dimMenuLabels getDimMenuLabels(const sorvelParameters* pCP) {
  dimMenuLabels labels;
  labels.aso[0] = "Dim Nothing";
  labels.aso[1] = "Dim Unaligned";
  labels.aso[2] = "Dim Low Quality";
  labels.aso[3] = "Dim Low Quality or Unaligned";
  const bool bLow = pCP->bDimLowQualityEndsOfReads_;
  const bool bUnaligned = pCP->bDimUnalignedEndsOfReads_;
  // The four flag pairs map onto the label order: neither 0, unaligned only 1, low quality only 2,
  // both 3. With both on, the label reads ">Dim Low Quality or Unaligned".
  const int nMarked = bLow ? (bUnaligned ? 3 : 2) : (bUnaligned ? 1 : 0);
  labels.aso[nMarked] = ">" + labels.aso[nMarked];
  return labels;
}

proteinMenuLabels getProteinMenuLabels(int nShowProteinTranslation) {
  proteinMenuLabels labels;
  labels.aso[0] = "Show Top Strand Protein Translation";
  labels.aso[1] = "Show Bottom Strand Protein Translation";
  labels.aso[2] = "Don't Show Protein Translation";
  // 1 marks the top strand and -1 the bottom strand. Any other value, such as 0 or 7, marks "Don't
  // Show".
  const int nMarked = nShowProteinTranslation == 1 ? 0 : (nShowProteinTranslation == -1 ? 1 : 2);
  labels.aso[nMarked] = ">" + labels.aso[nMarked];
  return labels;
}

// Both labels are 11 characters long.
RWCString soShowSomeTagsLabel(bool bShowAllTagTypes) { return bShowAllTagTypes ? "Some   Tags" : "Sh All Tags"; }

void getConsensusExportNames(const RWCString& soAceFile, const RWCString& soContigName, RWCString& soFilter,
                             RWCString& soProposed) {
  // The file pattern and the proposed name are appended directly to the directory text, exactly as
  // soGetDirectory returns it.
  const RWCString soDirectory = FileName(soAceFile).soGetDirectory();
  soFilter = soDirectory + "*.fasta";
  soProposed = soDirectory + soContigName + ".fasta";
}
