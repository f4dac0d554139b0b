#ifndef PICKPRIMERS_H
#define PICKPRIMERS_H

// Picking sequencing primers at a place of a contig, as the aligned reads
// window asks: every candidate behind (top strand) or ahead of (bottom
// strand) the place, the tests in their fixed order, and, when none is
// acceptable, the limits relaxed one step at a time for up to 40 passes.
// The relaxed limits are put back when the picking ends, however it ends.
// Toolkit-free: the outcome and its texts are returned for the windows to
// show.

#include <vector>

#include "primerAcceptance.h"
#include "primerType.h"
#include "rwcstring.h"

class Contig;
class sorvelParameters;

// Finds templates for one primer (the finishing code installs it); fills the
// primer's template slots and rejects it with reason 8 or 12 when too few
// are found; true when enough were found. Null: no templates are looked
// for.
extern bool (*pfnFindTemplatesForPrimer)(Contig* pContig, primerType* pPrimer, int nReadCode);

void findTemplatesForPrimers(primerType* p, int n, int& nWithTemplates, bool bTopStrand);

enum primerPickingOutcome { ePrimersFound, ePrimersGaveUp, ePrimersNothingToRelax, ePrimersNoneAtAll };

struct primerPickingResult {
  primerPickingOutcome eOutcome = ePrimersGaveUp;
  std::vector<primerType> aCandidates;  // of the last pass, the acceptable ones first
  int nAcceptable = 0;
  int nPasses = 0;
  countsOfWhyPrimersAreNotAcceptable counts;
  bool bParametersChanged = false;
  RWCString soChanges;  // a line per relaxed limit
  // The text window to show (title and text), empty when none; for the
  // outcome "nothing to relax" also an error box.
  RWCString soWindowTitle;
  RWCString soWindowText;
  RWCString soErrorBox;
};

// One pass with the limits in force; the pass's count of acceptable
// candidates is in nAcceptable.
void pickPrimers2(Contig* pContig, int nPaddedCursor, bool bTopStrand, bool bWholeCloneTemplate,
                  countsOfWhyPrimersAreNotAcceptable& counts, std::vector<primerType>& aCandidates,
                  int& nAcceptable);

// The whole picking.
void pickPrimers(Contig* pContig, int nPaddedCursor, bool bTopStrand, bool bWholeCloneTemplate,
                 primerPickingResult& result);

// Appends a line per primer-picking limit that differs; true when any does.
bool bDidPrimerPickingParametersChange(sorvelParameters* pSaved, sorvelParameters* pCurrent, RWCString& soChanges);

// Puts the primer-picking limits back when it goes out of scope.
class primerPickingLimitsGuard {
 public:
  primerPickingLimitsGuard();
  ~primerPickingLimitsGuard();
  primerPickingLimitsGuard(const primerPickingLimitsGuard&) = delete;
  primerPickingLimitsGuard& operator=(const primerPickingLimitsGuard&) = delete;
  sorvelParameters* pSaved() { return pSaved_; }

 private:
  sorvelParameters* pSaved_;
};

#endif
