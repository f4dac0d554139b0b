/*
 * Builds a navigation entry's display line from its range, copies an entry from a pointer, and
 * orders entries by reference name and then start, which is the order bvGotoList::sortByPosition
 * relies on.
 */
#include "bvGotoItem.h"

#include "soAddCommas.h"
#include "soFormat.h"

bvGotoItem::bvGotoItem(const RWCString& soReferenceName, int nStart, int nEnd, const RWCString& soDescription,
                       bool bMakeFullDescription, void* pUserData)
    : soReferenceName_(soReferenceName), nStart_(nStart), nEnd_(nEnd), pUserData_(pUserData) {
  if (!bMakeFullDescription) {
    soFullDescription_ = soDescription;
    return;
  }
  // For example, name "chr1", start 1234567 and end 1240000 give "chr1" padded to 15, then
  // "1,234,567" and "1,240,000" each right-aligned in 15.
  soFullDescription_ = soFormat("%-15s %15s %15s", soReferenceName.data(), soAddCommas(nStart).data(),
                                soAddCommas(nEnd).data());
  if (soDescription.length() > 0) {
    soFullDescription_ += " ";
    soFullDescription_ += soDescription;
  }
}

// Copies the user data pointer itself, so both entries point at the same object.
bvGotoItem::bvGotoItem(bvGotoItem* pOther)
    : soReferenceName_(pOther->soReferenceName_),
      nStart_(pOther->nStart_),
      nEnd_(pOther->nEnd_),
      soFullDescription_(pOther->soFullDescription_),
      pUserData_(pOther->pUserData_) {}

bool bvGotoItem::operator<(const bvGotoItem& other) const {
  if (soReferenceName_ < other.soReferenceName_) return true;
  if (other.soReferenceName_ < soReferenceName_) return false;
  // Reached only on equal names; entries with equal name and start compare not less either way.
  return nStart_ < other.nStart_;
}
