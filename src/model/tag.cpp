/*
 * Implements the base annotation: its construction, the stamping of a default date, its ordering,
 * and how its position follows edits and complementing of its contig. A read tag takes its contig
 * from its read both when it is built and whenever pGetContig is called, so it follows the read; a
 * consensus tag keeps the contig it was given.
 */
#include "tag.h"

#include <ctime>

#include "contig.h"
#include "locatedFragment.h"
#include "vek_exception.h"

static RWCString soCurrentDateTime(bool bReadTag) {
  char szBuffer[64];
  time_t t = time(nullptr);
  struct tm tmNow;
  localtime_r(&t, &tmNow);
  // Read tags are stamped as "yy/mm/dd hh:mm:ss" and consensus tags as "yymmdd:hhmmss", using
  // local time.
  strftime(szBuffer, sizeof(szBuffer), bReadTag ? "%y/%m/%d %H:%M:%S" : "%y%m%d:%H%M%S", &tmNow);
  return RWCString(szBuffer);
}

tag::tag(LocatedFragment* pLocFrag, Contig* pContig, const RWCString& soType,
         int nPaddedConsPosStart, int nPaddedConsPosEnd, bool bWriteToPhdFile,
         const RWCString& soComment, const RWCString& soSource, const RWCString& soDate,
         bool bNoTrans)
    : bReadTag_(pLocFrag != nullptr),
      pLocFrag_(pLocFrag),
      pContig_(pLocFrag ? pLocFrag->pContig_ : pContig),
      soType_(soType),
      soSource_(soSource),
      bCoordinatesAreUnpaddedRead_(false),
      nPaddedConsPosStart_(nPaddedConsPosStart),
      nPaddedConsPosEnd_(nPaddedConsPosEnd),
      soDate_(soDate),
      bWriteToPhdFile_(bWriteToPhdFile),
      pGuiPopupTagInfo_(nullptr),
      bNoTrans_(bNoTrans),
      soComment_(soComment),
      nID_(-666),
      pArrayOfUserDefinedTagFields_(nullptr),
      pUserDefinedTagType_(nullptr) {
  if (soDate_.length() == 0) soDate_ = soCurrentDateTime(bReadTag_);
}

tag::~tag() {}

// Dates are compared as strings, not as times.
bool tag::operator<(const tag& t) const {
  if (nPaddedConsPosStart_ != t.nPaddedConsPosStart_) return nPaddedConsPosStart_ < t.nPaddedConsPosStart_;
  if (nPaddedConsPosEnd_ != t.nPaddedConsPosEnd_) return nPaddedConsPosEnd_ < t.nPaddedConsPosEnd_;
  if (soDate_ != t.soDate_) return soDate_ < t.soDate_;
  if (soType_ != t.soType_) return soType_ < t.soType_;
  return soSource_ < t.soSource_;
}

// The read's current contig is looked up on each call, so a read that has moved to another contig
// takes its tags with it.
Contig* tag::pGetContig() const { return pLocFrag_ ? pLocFrag_->pContig_ : pContig_; }

void tag::adjustTagPosition(int nPaddedPos, int nShift) {
  // Each end moves on its own when it lies at or after the edit; for example, a tag at 10..20 with
  // adjustTagPosition(15, 3) becomes 10..23.
  if (nPaddedConsPosStart_ >= nPaddedPos) nPaddedConsPosStart_ += nShift;
  if (nPaddedConsPosEnd_ >= nPaddedPos) nPaddedConsPosEnd_ += nShift;
}

void tag::complementSelf() {
  pGetContig()->complementEndPoints(nPaddedConsPosStart_, nPaddedConsPosEnd_);
  if (soType_ == "cloneEnd") {
    // Any text other than "->" becomes "->".
    soMiscData_ = (soMiscData_ == "->") ? "<-" : "->";
  } else if (soType_ == "contigEndPair") {
    const char* szRight = "\ngap->\n";
    const char* szLeft = "\n<-gap\n";
    int nIndex = soMiscData_.index(szRight, 0);
    const char* szReplacement = szLeft;
    if (nIndex < 0) {
      nIndex = soMiscData_.index(szLeft, 0);
      szReplacement = szRight;
    }
    const int RW_NPOS = -1;
    // One of the two gap markers must be present in the data.
    VEK_ASSERT(nIndex != RW_NPOS);
    // Both markers are 7 characters long, so the text after the marker starts at nIndex + 7; for
    // example, "a\ngap->\nb" becomes "a\n<-gap\nb".
    RWCString soNew = RWCString(soMiscData_(0, nIndex)) + szReplacement +
                      RWCString(soMiscData_(nIndex + 7, soMiscData_.length() - nIndex - 7));
    soMiscData_ = soNew;
  }
}
