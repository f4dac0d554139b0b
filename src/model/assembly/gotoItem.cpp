/*
 * Builds the navigation entries, formats their display lines and orders them. The constructors
 * fill the fields, and setFullDescription turns the contig name, read name, unpadded range and
 * description into one line. Which of three layouts it uses depends on which of the contig and
 * read pointers are null. setNewEnd moves the end and then reformats. Sorting compares contig
 * names through nCompareContigNamesForNavigation and then padded starts.
 */
#include "gotoItem.h"

#include <cstdlib>

#include "bIsNumeric.h"
#include "contig.h"
#include "soFormat.h"

gotoItem::gotoItem(Contig* pContig, LocatedFragment* pLocFrag, int nPaddedStart, int nPaddedEnd,
                   int nUnpaddedStart, int nUnpaddedEnd, const RWCString& soDescription,
                   bool bMakeFullDescription, void* pUserData)
    : pContig_(pContig),
      pLocFrag_(pLocFrag),
      soDescription_(soDescription),
      nUnpaddedStart_(nUnpaddedStart),
      nUnpaddedEnd_(nUnpaddedEnd),
      nPaddedStart_(nPaddedStart),
      nPaddedEnd_(nPaddedEnd),
      pUserData_(pUserData) {
  if (bMakeFullDescription)
    setFullDescription();
  else
    soFullDescription_ = soDescription;
}

gotoItem::gotoItem(gotoItem* pOther)
    : pContig_(pOther->pContig_),
      pLocFrag_(pOther->pLocFrag_),
      soFullDescription_(pOther->soFullDescription_),
      soDescription_(pOther->soDescription_),
      nUnpaddedStart_(pOther->nUnpaddedStart_),
      nUnpaddedEnd_(pOther->nUnpaddedEnd_),
      nPaddedStart_(pOther->nPaddedStart_),
      nPaddedEnd_(pOther->nPaddedEnd_),
      pUserData_(pOther->pUserData_) {}

void gotoItem::setFullDescription() {
  // Whether one number or a "start-end" range is printed depends on the padded positions, although
  // the numbers printed are the unpadded ones.
  const bool bSingle = nPaddedStart_ == nPaddedEnd_;
  const char* szDescription = soDescription_.data();
  // The contig and read columns use %-11s and %-19s, which pad short names but do not cut long
  // ones, so a long name pushes the later columns right.
  if (!pContig_) {
    if (bSingle)
      soFullDescription_ = soFormat("                   %7d           %s", nUnpaddedStart_, szDescription);
    else
      soFullDescription_ =
          soFormat("                   %7d-%-7d   %s", nUnpaddedStart_, nUnpaddedEnd_, szDescription);
    return;
  }
  const char* szContig = pContig_->soGetName().data();
  if (!pLocFrag_) {
    if (bSingle)
      soFullDescription_ =
          soFormat("%-11s (consensus)         %7d         %s", szContig, nUnpaddedStart_, szDescription);
    else
      soFullDescription_ = soFormat("%-11s (consensus)         %7d-%-7d %s", szContig, nUnpaddedStart_,
                                    nUnpaddedEnd_, szDescription);
    return;
  }
  const char* szRead = pLocFrag_->soGetName().data();
  if (bSingle)
    soFullDescription_ = soFormat("%-11s %-19s %7d         %s", szContig, szRead, nUnpaddedStart_, szDescription);
  else
    soFullDescription_ = soFormat("%-11s %-19s %7d-%-7d %s", szContig, szRead, nUnpaddedStart_, nUnpaddedEnd_,
                                  szDescription);
}

void gotoItem::setNewEnd(int nNewPaddedEnd, int nNewUnpaddedEnd) {
  nPaddedEnd_ = nNewPaddedEnd;
  nUnpaddedEnd_ = nNewUnpaddedEnd;
  setFullDescription();
}

namespace {

// "Contig" followed by a whole number (digits, or a minus sign and digits).
bool bIsNumberedContigName(const RWCString& so, long& lNumber) {
  // At least seven characters are needed so that something follows "Contig": "Contig" alone is not
  // a numbered name, while "Contig12" gives the tail "12" and the number 12.
  if (so.length() < 7 || !so.bStartsWith("Contig")) return false;
  RWCString soTail(so.data() + 6);
  if (!bIsNumeric(soTail)) return false;
  lNumber = strtol(soTail.data(), nullptr, 10);
  return true;
}

// A three-way result is built from operator< alone.
int nCompareText(const RWCString& so1, const RWCString& so2) {
  if (so1 < so2) return -1;
  if (so2 < so1) return 1;
  return 0;
}

}  // namespace

// Example: Contig2 against Contig10 gives 2 < 10, so -1. Contig5 against "Alpha" gives 1, because
// "Alpha" <= "Contig" puts it before the numbered block. Contig5 against "Zeta" gives -1.
int nCompareContigNamesForNavigation(const RWCString& soName1, const RWCString& soName2) {
  long l1 = 0;
  long l2 = 0;
  const bool b1 = bIsNumberedContigName(soName1, l1);
  const bool b2 = bIsNumberedContigName(soName2, l2);
  if (b1 && b2) {
    if (l1 != l2) return l1 < l2 ? -1 : 1;
    // Contig01 and Contig1: the same number, ordered by their text
    return nCompareText(soName1, soName2);
  }
  // The numbered names form one block that stands right after the text
  // "Contig", so that mixing them with other names keeps the order total.
  if (b1) return soName2 <= "Contig" ? 1 : -1;
  // This mirrors the line above with the sides swapped, so swapping the arguments negates the
  // result.
  if (b2) return soName1 <= "Contig" ? -1 : 1;
  return nCompareText(soName1, soName2);
}

bool gotoItem::operator<(const gotoItem& other) const {
  // When either entry has no contig, or both share a contig, only the padded starts count. For
  // example, a text-only entry at 5 sorts before any contig entry that starts at 6 or later.
  if (!pContig_ || !other.pContig_ || pContig_ == other.pContig_) return nPaddedStart_ < other.nPaddedStart_;
  const int n = nCompareContigNamesForNavigation(pContig_->soGetName(), other.pContig_->soGetName());
  if (n != 0) return n < 0;
  return nPaddedStart_ < other.nPaddedStart_;
}
