#ifndef TRACETESTSUPPORT_H
#define TRACETESTSUPPORT_H

// An aligned reads window on a small contig whose reads have peaks (and so
// made-up traces at them), with its trace window opened by the tests, and
// the trace settings the tests change, put back when a test ends.

#include <string>

#include "contigWin.h"
#include "headlessTraceDisplay.h"
#include "locatedFragment.h"
#include "windowTestSupport.h"

class traceSettings {
 public:
  sorvelParameters saved_;
  traceSettings() {
    setUpHeadlessTraceWindows();
    copy(*sorvelParameters::pGlobalSorvelParameters_, saved_);
  }
  ~traceSettings() { copy(saved_, *sorvelParameters::pGlobalSorvelParameters_); }
  static void copy(const sorvelParameters& from, sorvelParameters& to) {
    to.nMaximumNumberOfTracesShown_ = from.nMaximumNumberOfTracesShown_;
    to.bShowAllTracesJustShowGoodTraces_ = from.bShowAllTracesJustShowGoodTraces_;
    to.nShowAllTracesMaxNumberOfTracesToShowAtOnce_ = from.nShowAllTracesMaxNumberOfTracesToShowAtOnce_;
    to.soShowAllTracesDoNotShowTraceIfTheseTagsPresent_ = from.soShowAllTracesDoNotShowTraceIfTheseTagsPresent_;
    to.bAutomaticallyScaleTraces_ = from.bAutomaticallyScaleTraces_;
    to.nAutomaticallyScaleTracesSamplePeakPercentile_ = from.nAutomaticallyScaleTracesSamplePeakPercentile_;
    to.nVerticalTraceMagnification_ = from.nVerticalTraceMagnification_;
    to.bShowABIBasesInTraceWindow_ = from.bShowABIBasesInTraceWindow_;
    to.nWhenUserScrollsOffWindowBasesToScrollEachTime_ = from.nWhenUserScrollsOffWindowBasesToScrollEachTime_;
    to.aUserDefinedKeys_ = from.aUserDefinedKeys_;
    to.aProgramsForUserDefinedKeys_ = from.aProgramsForUserDefinedKeys_;
    to.aArgumentsToPassToUserDefinedPrograms_ = from.aArgumentsToPassToUserDefinedPrograms_;
    to.aTagsToApplyWithUserDefinedKeys_ = from.aTagsToApplyWithUserDefinedKeys_;
    to.bWarnOnAmbiguityCodeInTraces_ = from.bWarnOnAmbiguityCodeInTraces_;
    to.bWarnOnUppercaseOverstrikeInTraces_ = from.bWarnOnUppercaseOverstrikeInTraces_;
  }
};

// Bases of a read: a repeat of acgt with a pad where the consensus has one.
inline std::string sTraceBases(int n) {
  std::string s(static_cast<size_t>(n), 'a');
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = "acgt"[(i * 3 + i / 7) % 4];
  return s;
}

struct traceFixture {
  traceSettings traces;
  windowFixture win;
  ContigWin* pWin = nullptr;

  explicit traceFixture(const std::string& sConsensus) : win(sConsensus.c_str()) {}

  // A read of the consensus's bases from nStart on (nLength columns) with
  // peaks nStep points apart.
  LocatedFragment* pRead(const char* szName, int nStart, int nLength, int nStep = 10, bool bComplemented = false) {
    const std::string& s = sConsensusText();
    LocatedFragment* p =
        win.model.pAddRead(szName, s.substr(static_cast<size_t>(nStart - 1), static_cast<size_t>(nLength)).c_str(),
                           nStart, bComplemented);
    for (int n = 1; n <= p->length(); ++n) (*p)[n].ucQuality_ = 30;
    win.model.addPeaks(p, nStep);
    p->bPHDHasTraceArrayIndexes_ = true;
    return p;
  }
  std::string sConsensusText() const {
    std::string s;
    for (int n = 1; n <= win.model.pContig->length(); ++n) s += (*win.model.pContig)[n].cBase_;
    return s;
  }
  ContigWin* pOpen(int nPos) {
    pWin = win.pOpen(nPos, 600, 400);
    return pWin;
  }
  Teditor* pTeditor() const { return pWin->pTeditor_; }
  TedWin* pPane(int n) const { return pWin->pTeditor_->dapTedWins_[static_cast<size_t>(n)]; }
  headlessTedWinDisplay* pDisplay(int n) const { return pHeadlessPane(pPane(n)); }
};

#endif
