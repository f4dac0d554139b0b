#ifndef PELORUNFINISHINGHOOKS_H
#define PELORUNFINISHINGHOOKS_H

// The steps of a contig's search that need the primer engine or the gap
// work, which live in higher layers: each installs its step here at start-up.
// A step that is not installed is left out of the search.

class contigFinishing;

struct pelorunFinishingHooks {
  // the missing mates of read pairs near the gaps
  void (*pfnNearGapsSuggestEachMissingReadOfReadPairs)(contigFinishing* pContig) = nullptr;
};

pelorunFinishingHooks& getPelorunFinishingHooks();

#endif
