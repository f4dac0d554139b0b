// The commands of an aligned reads window that change the assembly.
#include "contigWin.h"
#include "contigWinEditing.h"
#include "sorvel.h"
#include "tag.h"

namespace {

void notAvailable() { popupFeatureNotAvailable("Editing"); }

}  // namespace

void ContigWin::userOverstrikingConsensus(int, char) { notAvailable(); }
void ContigWin::editAllReads(LocatedFragment*, int) { notAvailable(); }
void ContigWin::makeAllReadsNAtThisLocation(int) { notAvailable(); }
void ContigWin::changeToXsToLeftInAllReads() { changeToXsInAllReads('l'); }
void ContigWin::changeToXsToRightInAllReads() { changeToXsInAllReads('r'); }
void ContigWin::changeToXsInAllReads(char) { notAvailable(); }
void ContigWin::trimConsensusOnRight() { notAvailable(); }
void ContigWin::createCloneEndTag(bool) { notAvailable(); }
void ContigWin::complementContig() { notAvailable(); }
void ContigWin::tearContigs(int) { popupFeatureNotAvailable("Tear contig"); }
void ContigWin::putReadIntoItsOwnContig(LocatedFragment*) { popupFeatureNotAvailable("Remove reads"); }
void ContigWin::removeHighlightedReads() { popupFeatureNotAvailable("Remove reads"); }

void ContigWin::addConsensusTagByEdit(tag* pTag) {
  delete pTag;
  notAvailable();
}

void ContigWin::addTagsToAllReadsByEdit(Contig*, int, int, const RWCString&, const RWCString&) { notAvailable(); }

void deleteTagByEdit(tag*) { notAvailable(); }

void noteTagChangedOutsideJournal(tag*) {}
