#ifndef WINDOWTESTSUPPORT_H
#define WINDOWTESTSUPPORT_H

// A headless aligned reads window on a small contig built in memory, and
// the settings the tests change, put back when a test ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assembly.h"
#include "contigView.h"
#include "headlessDisplay.h"
#include "selection.h"
#include "sorvelParameters.h"
#include "modelTestFixture.h"

// Puts back every setting the window tests change.
class windowSettings {
 public:
  sorvelParameters saved_;
  windowSettings() {
    setUpHeadlessWindows();
    copy(*sorvelParameters::pGlobalSorvelParameters_, saved_);
  }
  ~windowSettings() {
    copy(saved_, *sorvelParameters::pGlobalSorvelParameters_);
    // The one selection of the program must not outlive the test's reads.
    if (SorVel::pGlobalSorVel_ && SorVel::pGlobalSorVel_->pSelection_) *SorVel::pGlobalSorVel_->pSelection_ = selection();
  }
  static void copy(const sorvelParameters& from, sorvelParameters& to) {
    to.nAlignedReadsWindowMaxCharsForReadNames_ = from.nAlignedReadsWindowMaxCharsForReadNames_;
    to.bAlignedReadsWindowAutomaticallyExpandRoomForReadNames_ =
        from.bAlignedReadsWindowAutomaticallyExpandRoomForReadNames_;
    to.bAlreadyWarnedAboutLongReadNames_ = from.bAlreadyWarnedAboutLongReadNames_;
    to.nShowProteinTranslation_ = from.nShowProteinTranslation_;
    to.bCountPads_ = from.bCountPads_;
    to.bDimLowQualityEndsOfReads_ = from.bDimLowQualityEndsOfReads_;
    to.bDimUnalignedEndsOfReads_ = from.bDimUnalignedEndsOfReads_;
    to.soShowReadsAtCursorSortedHow_ = from.soShowReadsAtCursorSortedHow_;
    to.bShowReadsAlphabetically_ = from.bShowReadsAlphabetically_;
    to.bShowReadsInAlignedReadsWindowOrderedByFile_ = from.bShowReadsInAlignedReadsWindowOrderedByFile_;
    to.filShowReadsInAlignedReadsWindowOrderedByThisFile_ = from.filShowReadsInAlignedReadsWindowOrderedByThisFile_;
    to.bPutVerticalLineAtCursor_ = from.bPutVerticalLineAtCursor_;
    to.bPutHorizontalLineAtCursor_ = from.bPutHorizontalLineAtCursor_;
    to.nMaxCharsDisplayedForReadPrefix_ = from.nMaxCharsDisplayedForReadPrefix_;
  }
};

// One window of W x H pixels on the fixture's contig, opened centred at a
// position (or not opened: nOpenAt = 0 leaves it without a contig).
struct windowFixture {
  windowSettings settings;
  modelFixture model;
  ContigWin* pWin = nullptr;

  explicit windowFixture(const char* szConsensus) : model(szConsensus) { setUpHeadlessWindows(); }
  ~windowFixture() { delete pWin; }

  ContigWin* pOpen(int nPos, int nWidth = 600, int nHeight = 400, int nCharWidth = 9, int nCharHeight = 15) {
    headlessDisplay::nInitialWidth_ = nWidth;
    headlessDisplay::nInitialHeight_ = nHeight;
    model.pContig->fixReadLists();
    pWin = new ContigWin();
    headlessDisplay* p = pDisplay();
    p->nCharWidth_ = nCharWidth;
    p->nCharHeight_ = nCharHeight;
    p->nCharDescent_ = nCharHeight / 5;
    p->nCharAscent_ = nCharHeight - p->nCharDescent_;
    p->setConsensusBaselinePixelY(sorvelParameters::pGlobalSorvelParameters_->nShowProteinTranslation_);
    if (nPos != 0) {
      pWin->pContig_ = model.pContig.get();
      pWin->initializeContigWinForNewContig(nPos, true);
    }
    return pWin;
  }
  headlessDisplay* pDisplay() const { return pHeadless(pWin); }
  // The drawing calls of one full redraw.
  const std::vector<std::string>& aRedraw() {
    pDisplay()->aCalls_.clear();
    pWin->drawBasesAndConsensus(true);
    return pDisplay()->aCalls_;
  }
};

// An assembly of the fixtures' contigs, the program's open assembly while
// it lives; the contigs stay the fixtures'. Its edits are journaled beside
// the ace file it names.
struct openAssembly {
  Assembly assembly;
  explicit openAssembly(std::initializer_list<modelFixture*> aFixtures,
                        const char* szAceFile = "/tmp/proj.fasta.screen.ace.3")
      : assembly(FileName(szAceFile)) {
    for (modelFixture* f : aFixtures) {
      assembly.addContig(f->pContig.get());
      f->pContig->pAssembly_ = &assembly;
    }
    SorVel::pGlobalSorVel_->pAssembly_ = &assembly;
  }
  ~openAssembly() {
    if (assembly.pEditHistoryFile_) fclose(assembly.pEditHistoryFile_);
    assembly.pEditHistoryFile_ = nullptr;
    SorVel::pGlobalSorVel_->pAssembly_ = nullptr;
    // the fixtures' contigs outlive the assembly: they no longer name it, or
    // their destructors would remove them from an assembly that is gone
    for (int n = 0; n < assembly.dapContigs_.length(); ++n)
      if (assembly.dapContigs_[n]->pAssembly_ == &assembly) assembly.dapContigs_[n]->pAssembly_ = nullptr;
    assembly.dapContigs_.nCurrentLength_ = 0;
    assembly.apTemplatesSortedByName_.nCurrentLength_ = 0;
  }
};

// Bases of a made-up contig or read of n bases, the same every time.
inline std::string sBases(int n) {
  std::string s(static_cast<size_t>(n), 'a');
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = "acgt"[(i * 7 + i / 5) % 4];
  return s;
}

inline bool bHas(const std::vector<std::string>& a, const std::string& so) {
  return std::find(a.begin(), a.end(), so) != a.end();
}

inline sorvelParameters* pParameters() { return sorvelParameters::pGlobalSorvelParameters_; }

#endif
