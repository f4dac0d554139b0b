/*
 * Builds the display line of a navigation entry, copies entries field by field, and orders entries
 * by reference name, then start.
 */
#include "bvGotoItem.h"

#include "soAddCommas.h"

bvGotoItem::bvGotoItem(const RWCString& soReferenceName, int nStart, int nEnd,
                       const RWCString& soDescription, bool bMakeFullDescription,
                       void* pUserData)
    : soReferenceName_(soReferenceName), nStart_(nStart), nEnd_(nEnd), pUserData_(pUserData) {
  if (!bMakeFullDescription) {
    soFullDescription_ = soDescription;
    return;
  }
  RWCString soName(soReferenceName);
  soName.pad(15);
  RWCString soStart = soAddCommas(nStart);
  soStart.padOnLeft(15);
  RWCString soEnd = soAddCommas(nEnd);
  soEnd.padOnLeft(15);
  // E.g. name chr1, start 1234567 and end 1240000 give chr1 padded to 15, then 1,234,567 and
  // 1,240,000, each right-aligned in 15, joined by single blanks.
  soFullDescription_ = soName + " " + soStart + " " + soEnd;
  if (!soDescription.isNull()) soFullDescription_ += " " + soDescription;
}

bvGotoItem::bvGotoItem(const bvGotoItem* pOther)
    : soReferenceName_(pOther->soReferenceName_), nStart_(pOther->nStart_), nEnd_(pOther->nEnd_),
      soFullDescription_(pOther->soFullDescription_), pUserData_(pOther->pUserData_) {}

bool bvGotoItem::operator<(const bvGotoItem& other) const {
  // Ends are not compared, so entries with the same name and start are equivalent in this order.
  if (soReferenceName_ != other.soReferenceName_) return soReferenceName_ < other.soReferenceName_;
  return nStart_ < other.nStart_;
}
