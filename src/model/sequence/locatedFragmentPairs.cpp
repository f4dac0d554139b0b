// Where a read lies relative to the ends of its contig's high-quality
// segment, measured against the insert size of its library, and whether two
// reads come from one template and face each other.

#include <cstdio>
#include <cstdlib>

#include "contig.h"
#include "library.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "sorvelParameters.h"
#include "subcloneTTemplate.h"
#include "vek_exception.h"

namespace {

// The contig's high-quality segment, computed when not yet known; false
// when it has none.
bool bGetHighQualitySegment(Contig* pContig, int& nStart, int& nEnd) {
  // Places a read against its contig's unpadded high-quality segment. The helper computes that
  // segment when a bound is -2 and reports no segment when a bound is -1. A read's sequencing
  // start is its unpadded align start, or its align end when complemented, and is compared with
  // the segment ends using the maximum insert size of the read's library.
  // bIsFwdRevPairInSameEndOfSameContig checks that two reads share a contig, face opposite ways,
  // lie close enough and point toward each other, logging each failing case.
  if (pContig->nUnpaddedHighQualitySegmentStart_ == -2 || pContig->nUnpaddedHighQualitySegmentEnd_ == -2)
    pContig->setHighQualitySegment();
  nStart = pContig->nUnpaddedHighQualitySegmentStart_;
  nEnd = pContig->nUnpaddedHighQualitySegmentEnd_;
  return nStart != -1 && nEnd != -1;
}

int nMaxInsertSize(const LocatedFragment* pRead) {
  // A read without a template or a library fails the assertion.
  VEK_ASSERT(pRead->pSubcloneTemplate_ && pRead->pSubcloneTemplate_->pLibrary_);
  return pRead->pSubcloneTemplate_->pLibrary_->nMaxInsertSize_;
}

FILE* pLogFile() {
  FILE* pLog = pModelParameters()->pLog_;
  // Messages go to the model's log, or to standard output when no log is set.
  return pLog ? pLog : stdout;
}

}  // namespace

bool LocatedFragment::bIsReadNearEndOfContigAndPointingOut(int& nWhichEnd) {
  // A complemented read points toward end 1 and an uncomplemented one toward end 2. With no
  // high-quality segment the read counts as near and pointing out. For example, with a segment of
  // 1–5000 and a maximum insert of 2000, an uncomplemented read starting at 3500 is near end 2,
  // since 3000 < 3500.
  nWhichEnd = bComplemented_ ? 1 : 2;
  int nStart = 0, nEnd = 0;
  if (!bGetHighQualitySegment(pContig_, nStart, nEnd)) return true;
  const int nMax = nMaxInsertSize(this);
  if (nWhichEnd == 1) return nGetAlignEndUnpadded() < nStart + nMax;
  return nEnd - nMax < nGetAlignStartUnpadded();
}

bool LocatedFragment::bIsReadNearEndOfContig(int& nWhichEnd) {
  int nStart = 0, nEnd = 0;
  if (!bGetHighQualitySegment(pContig_, nStart, nEnd)) return true;
  const int nMax = nMaxInsertSize(this);
  // For example, with a segment of 1–5000 and a maximum insert of 2000, a read starting sequencing
  // at 1500 lies within 2000 of 1 and reports end 1. End 1 is tried first.
  const int nStartOfSequencing = bComplemented_ ? nGetAlignEndUnpadded() : nGetAlignStartUnpadded();
  if (std::abs(nStartOfSequencing - nStart) < nMax) {
    nWhichEnd = 1;
    return true;
  }
  if (std::abs(nStartOfSequencing - nEnd) < nMax) {
    nWhichEnd = 2;
    return true;
  }
  return false;
}

int LocatedFragment::nHowFarIsReadFromEndOfHighQualitySegment(bool& bOK) {
  int nStart = 0, nEnd = 0;
  bOK = bGetHighQualitySegment(pContig_, nStart, nEnd);
  if (!bOK) return 0;
  // Measured from the sequencing start to the end the read points at: align end minus segment
  // start when complemented, segment end minus align start otherwise.
  return bComplemented_ ? nGetAlignEndUnpadded() - nStart : nEnd - nGetAlignStartUnpadded();
}

bool LocatedFragment::bIsFwdRevPairInSameEndOfSameContig(LocatedFragment* pOtherRead) {
  if (pContig_ != pOtherRead->pContig_) return false;
  if (bComplemented_ == pOtherRead->bComplemented_) {
    fprintf(pLogFile(),
            "inconsistent reads for template %s--both reads pointing same way in same contig\n",
            soGetTemplateName().data());
    return false;
  }
  auto nStartOfSequencing = [](const LocatedFragment* p) {
    // Unlike the methods above, this uses padded consensus positions.
    return p->bComplemented_ ? p->nAlignStart_ + p->length() - 1 : p->nAlignStart_;
  };
  const int nThis = nStartOfSequencing(this);
  const int nOther = nStartOfSequencing(pOtherRead);
  const int nDistance = std::abs(nThis - nOther);
  // Reads farther apart than the primers' maximum subclone insert size are not taken as a pair.
  if (nDistance > pModelParameters()->nPrimersMaxInsertSizeOfASubclone_) {
    fprintf(pLogFile(), "inconsistent read for template %s since reads %d apart\n\n",
            soGetTemplateName().data(), nDistance);
    return false;
  }
  // A complemented read must start to the right of its partner and an uncomplemented one to the
  // left. For example, an uncomplemented read at 100 and a complemented one at 900 face each
  // other.
  if (bComplemented_ ? nOther < nThis : nThis < nOther) return true;
  fprintf(pLogFile(), "inconsistent reads for template %s--reads pointing away from each other\n\n",
          soGetTemplateName().data());
  return false;
}

bool LocatedFragment::bIsThisReadFromTheSameTemplate(LocatedFragment* pOtherRead) {
  // Whole-clone templates never match, even when their names agree.
  if (bIsWholeCloneTemplateNotSubcloneTemplate() ||
      pOtherRead->bIsWholeCloneTemplateNotSubcloneTemplate())
    return false;
  return soGetTemplateName() == pOtherRead->soGetTemplateName();
}
