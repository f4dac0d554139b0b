/*
 * Turns navigator entries into list lines, picks the entry that Prev or Next moves to, and writes
 * every list line to a file. soGetDescription looks up the reference name in the global BAM view
 * and formats the line with soFormatMeasured, which sizes its buffer with a first snprintf call
 * before the real one. saveNavigatorList2 builds one such line per entry and commits the output
 * file after the last.
 */
#include "bvNavigatorList.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "bamView.h"
#include "safeOutputFile.h"
#include "soAddCommas.h"
#include "soGetErrno.h"
#include "vek_exception.h"

namespace {

// printf into a string of the measured size.
RWCString soFormatMeasured(const char* szFormat, const char* sz1, const char* sz2,
                           const char* sz3) {
  // A call with no buffer returns the length the output needs, not counting the terminating null;
  // a negative result means a formatting error, and both it and zero give an empty string.
  const int nNeeded = snprintf(nullptr, 0, szFormat, sz1, sz2, sz3);
  if (nNeeded <= 0) return RWCString();
  std::vector<char> aBuffer(static_cast<size_t>(nNeeded) + 1);
  snprintf(aBuffer.data(), aBuffer.size(), szFormat, sz1, sz2, sz3);
  return RWCString(aBuffer.data());
}

}  // namespace

RWCString bv2GotoItem::soGetDescription() const {
  bamView* pBamView = bamView::pGlobalBamView_;
  VEK_ASSERT(pBamView != nullptr);
  const RWCString soName = pBamView->aReferenceSequenceNames_[static_cast<size_t>(nReferenceIndex_)];
  const RWCString soStart = soAddCommas(nStart_);
  RWCString soLine;
  // A single position fills the end column with blanks, as wide as the hyphen and the 10-wide end,
  // so that descriptions line up with those of ranged lines.
  if (nStart_ == nEnd_)
    soLine = soFormatMeasured("%8s %10s           %s", soName.data(), soStart.data(), "");
  else
    soLine = soFormatMeasured("%8s %10s-%-10s", soName.data(), soStart.data(),
                              soAddCommas(nEnd_).data());
  if (soLine.length() > 10000) soLine.truncate(10000);
  return soLine + " " + soDescription_;
}

int nGetPrevNextTarget(int nItems, int nSelectedPosition, bool bPrev, bool& bRingBell) {
  bRingBell = false;
  VEK_ASSERT(nItems > 0);
  // With nothing selected (0), Prev goes to the last entry and Next to the first, and the bell
  // does not ring.
  if (nSelectedPosition <= 0) return bPrev ? nItems - 1 : 0;
  // The selection is 1-based and the result 0-based, so the selected entry is index
  // nSelectedPosition - 1: Prev subtracts one more and Next keeps the number. Example: 5 items,
  // position 5, Next gives 5, past index 4, so the bell rings and the target stays 4.
  int nTarget = bPrev ? nSelectedPosition - 2 : nSelectedPosition;
  if (nTarget < 0) {
    bRingBell = true;
    nTarget = 0;
  } else if (nTarget > nItems - 1) {
    bRingBell = true;
    nTarget = nItems - 1;
  }
  return nTarget;
}

namespace {

[[noreturn]] void reportSaveFailure(const char* szPath, bool, int nErrno) {
  // Restores the errno passed in so that soGetErrno describes the failed open.
  errno = nErrno;
  throw InputDataError("could not open file " + RWCString(szPath) + " due to error " +
                       soGetErrno() +
                       soBamViewOpenFailureNote("bvNavigatorList.cpp", __LINE__));
}

}  // namespace

void saveNavigatorList2(const bv2GotoItemList& aItems, const FileName& filList) {
  safeOutputFile out(filList.data(), "", reportSaveFailure);
  for (int n = 0; n < aItems.length(); ++n) {
    const RWCString soLine = aItems[static_cast<size_t>(n)]->soGetDescription() + "\n";
    out.write(soLine.data(), static_cast<size_t>(soLine.length()));
  }
  out.commit();
}
