#ifndef CONTIGWINRESTRUCTUREHOOKS_H
#define CONTIGWINRESTRUCTUREHOOKS_H

// The aligned reads window's commands that take a contig apart (tearing
// it, removing reads) live above the window; the contig restructuring
// installs them here when the editor starts. A null hook means this program
// has no such feature: the window says it is not available.

#include "rwtptrorderedvector.h"

class ContigWin;
class LocatedFragment;

struct contigWinRestructureHooks {
  // Opens the "Tear Contig" dialog for the window at the padded position.
  void (*pfnTearContig)(ContigWin* pContigWin, int nTearConsPos) = nullptr;
  // Removes the reads (all of the window's contig): the Remove Reads
  // dialog, or, from the read-name popup menu once the user asked not to
  // see it again, the removal at once.
  void (*pfnRemoveReads)(ContigWin* pContigWin, const RWTPtrOrderedVector<LocatedFragment>& aReads,
                         bool bCalledFromReadPopupMenu) = nullptr;
};

contigWinRestructureHooks& getContigWinRestructureHooks();

#endif
