// The artificial joining read: a copy of the joined consensus over the
// aligned region and a margin, of quality 0, written as a phd file, that
// tells a later reassembly to keep the two old contigs together.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "assembly.h"
#include "compareContigs.h"
#include "contig.h"
#include "contigWin.h"
#include "locatedFragment.h"
#include "modelParameters.h"
#include "modelServices.h"
#include "popupMessages.h"
#include "soGetDateTime.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "szGetTime.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

bool bFileExists(const RWCString& soPath) {
  struct stat st;
  return stat(soPath.data(), &st) == 0;
}

}  // namespace

void compareContigs::createFakeRead() {
  // Joined: the new contig is made and the two old ones are gone. A join
  // that stopped half way left its old contigs in place.
  if (!pNewContig_ || pContig1_ || pContig2_) {
    showMessage(
        "Hey!  Brix!  What are you doing trying to add a linking read when you haven't even joined the contigs "
        "together?  (Do that first by clicking on 'Join Contigs')");
    return;
  }
  sorvelParameters* pCP = pModelParameters();
  const int M = pCP->nWhenMakingFakeReadToJoinContigsAddThisManyBasesOnEitherSideOfAlignedRegion_;
  int nConsPosMin = nConsPosAlignedRegionStart_ - M;
  if (nConsPosMin <= 0) nConsPosMin = 1;
  int nConsPosMax = nConsPosAlignedRegionEnd_ + M;
  if (nConsPosMax > pNewContig_->length()) nConsPosMax = pNewContig_->length();
  if (!(nConsPosMin < nConsPosMax)) throwFailedAssertion("compareContigsFakeRead.cpp", __LINE__, "nConsPosMin < nConsPosMax");

  // The new contig's window shows the read; the user may have closed it
  // since the join, and then it opens again. Nothing is written before it
  // is there.
  if (!pContigWinOfNewContig_ && SorVel::pGlobalSorVel_)
    pContigWinOfNewContig_ =
        SorVel::pGlobalSorVel_->pScrollExistingContigWinOrMakeNewContigWin(pNewContig_, nConsPosAlignedRegionStart_);

  // the first number whose name is neither a phd file nor a read of the
  // assembly
  Assembly* pAssembly = pNewContig_->pAssembly_;
  const RWCString soPhdDir = soModelPhdDirectory();
  RWCString soName;
  for (int n = 1;; ++n) {
    char szNumber[32];
    snprintf(szNumber, sizeof(szNumber), "%d", n);
    soName = pCP->bNameOfFakeJoiningReadsIncludesAceFileName_
                 ? "JoiningRead_" + pAssembly->soGetFirstPartOfAceFileName() + "_" + szNumber + ".a1"
                 : RWCString("JoiningRead_") + szNumber + ".a1";
    if (bFileExists(soPhdDir + "/" + soName + ".phd.1")) continue;
    if (pAssembly->pGetLocatedFragmentByName(soName)) continue;
    break;
  }

  std::unique_ptr<LocatedFragment> pRead(new LocatedFragment(soName, false, pNewContig_, nConsPosMin));
  const int nLength = nConsPosMax - nConsPosMin + 1;
  for (int p = nConsPosMin; p <= nConsPosMax; ++p) pRead->appendNtide(Ntide((*pNewContig_)[p].cBase_, 0));
  pRead->createPointPosArray(false, 0, static_cast<unsigned long>(nLength), true);
  for (int p = 1; p <= nLength; ++p) pRead->setPointPos(p, 0);
  pRead->nQualityClipStart_ = -1;
  pRead->nQualityClipEnd_ = -1;
  pRead->nAlignClipStart_ = nConsPosMin;
  pRead->nAlignClipEnd_ = nConsPosMin + nLength - 1;
  pRead->bNoHighQualitySegment_ = true;
  pRead->soChromatFilename_ = "no_chromat";
  pRead->soPHDFilename_ = soName + ".phd.1";
  pRead->soPHDTimeStamp_ = szGetTime();
  pRead->bFakeRead_ = true;
  pRead->aWholeReadItems_.append(new wholeReadItem(pRead.get(), "fake", "sorvel", soGetDateTime(2), ""));
  // the phd file comes first: a read that cannot be written does not join;
  // a read that cannot join leaves no phd file behind
  pRead->writePHD(FileName(soName + ".phd.1"));
  try {
    pNewContig_->addLocatedFragment(pRead.get());
  } catch (...) {
    unlink((soPhdDir + "/" + soName + ".phd.1").data());
    throw;
  }
  pFakeRead_ = pRead.release();
  recordTestEvent("compareContigs fake read " + soName);
  // the read is in the assembly now, whatever the window does
  pAssembly->setNumberOfReadsInAssemblyAccurate();
  pAssembly->bChanged_ = true;
  if (pContigWinOfNewContig_) pContigWinOfNewContig_->horizontalScrollBarMoved(nConsPosAlignedRegionStart_);
  const RWCString soMessage =
      "artificial joining read " + soName +
      " added.\nIf you want to continue editing, please save the assembly before further editing.\nIf you want to "
      "remove this artificial read, you must delete the phd file and reassemble.";
  if (pGuiCompareContigs_)
    pGuiCompareContigs_->popupMessage(soMessage, false);
  else
    popupInfoMessage(nullptr, "%s", soMessage.data());
}
