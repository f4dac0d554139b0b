#ifndef PROBLEMGOTOLISTS_H
#define PROBLEMGOTOLISTS_H

// Navigation lists of the places in one contig that may need a finisher's
// look: consensus problems, edited bases, tags, single-stranded and
// single-subclone regions. Each constructor fills its list completely; the
// entries belong to whoever keeps the list (a list never frees them).

#include "gotoList.h"

class Contig;

// One consensus entry per run of low-quality consensus bases (quality at
// most sorvel.qualityThresholdForLowConsensusQuality, or 98); pads neither
// start, extend nor end a run.
class LowConsQualGotoList : public gotoList {
 public:
  explicit LowConsQualGotoList(Contig* pContig);
};

// Per read, in the contig's read order, the high-quality parts that lie
// outside the read's aligned part (the whole high-quality segment of a
// wholly unaligned read only when bIncludeWhollyUnalignedReads).
class unalignedHighQualityRegionsGotoList : public gotoList {
 public:
  unalignedHighQualityRegionsGotoList(Contig* pContig, bool bIncludeWhollyUnalignedReads);
};

// One read entry per run of consecutive positions where a read base of at
// least sorvel.qualityThresholdForFindingHighQualityDiscrepancies (98 never
// counts) differs from the consensus, inside the read's aligned range and at
// least sorvel.ignoreHighQualityDiscrepanciesThisManyBasesFromEndOfAlignedRegion
// from either end of it; optionally not under a compression or G_dropout tag
// of the read, and not at a read pad unless the pad points to a possible
// misassembly. Sorted by position.
class highQualityDiscrepancyGotoList : public gotoList {
 public:
  highQualityDiscrepancyGotoList(Contig* pContig, bool bExcludeCompressionOrG_dropoutTags, bool bExcludeMostPads);
};

// The lists chosen by the bits of the mask, each built in turn and its
// entries taken over, then sorted by position:
// 0x01 low consensus quality, 0x02 high-quality discrepancies, 0x04 the same
// without tagged compressions and G_dropouts, 0x08 single-stranded regions,
// 0x10 single-subclone regions, 0x20 unaligned high-quality regions (wholly
// unaligned reads included). Other bits are ignored.
class multiProblemGotoList : public gotoList {
 public:
  multiProblemGotoList(unsigned int nProblemMask, Contig* pContig);
};

// Edited read bases (quality 98 or 99), the stretches under "edit" tags
// that still hold unedited bases, and runs of edited consensus bases.
class editedGotoList : public gotoList {
 public:
  explicit editedGotoList(Contig* pContig);
};

// The same without bases that are n (an edit to n only masks a base) and
// without consensus entries.
class editedButNotNsGotoList : public gotoList {
 public:
  explicit editedButNotNsGotoList(Contig* pContig);
};

// The tags of one type in one contig: read tags (reads by name, tags in the
// read's order), then consensus tags; sorted by position.
class tagsGotoList : public gotoList {
 public:
  tagsGotoList(Contig* pContig, const RWCString& soTagType);
};

// Regions of consensus columns covered by reads of only one strand and
// chemistry, or by none ("%5d bp single strand/chem").
class singleStrandedRegionsGotoList : public gotoList {
 public:
  explicit singleStrandedRegionsGotoList(Contig* pContig);
};

// Regions covered by reads of only one subclone template, or by none
// ("%5d bp single subclone").
class singleSubcloneRegionsGotoList : public gotoList {
 public:
  explicit singleSubcloneRegionsGotoList(Contig* pContig);
};

// The regions of both kinds as consensus entries in increasing position,
// each described by szLengthFormat filled with its padded length (pad
// columns inside count). Coverage follows
// sorvel.searchFunctionsUseLowQualityEndsOfReads and
// sorvel.searchFunctionsUseUnalignedEndsOfReads.
void appendSingleStrandedRegions(Contig* pContig, const char* szLengthFormat, gotoList* pList);
void appendSingleSubcloneRegions(Contig* pContig, const char* szLengthFormat, gotoList* pList);

#endif
