#ifndef GUIBVFINDPROBLEMS_H
#define GUIBVFINDPROBLEMS_H

// The "Search for Problems/Variants" dialog of one Reads vs Reference
// window: the kinds of problem and their thresholds (kept in the settings),
// and the searches from the cursor or from the reference's start. A found
// region is shown in the window and added to the dialog's "Problems"
// navigator. Modeless; "Cancel" deletes it and leaves the navigator open.

#include <X11/Intrinsic.h>

#include "rwcstring.h"

class bvAlignedReads;
class guiBVAlignedReads;
class guiBVNavigator;

class guiBVFindProblems {
 public:
  Widget widTopLevel_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget widTooHighDepthOfCoverageCheckbox_ = nullptr;
  Widget widTooLowDepthOfCoverageCheckbox_ = nullptr;
  Widget widDepthOfCoverageAboveThisNumber_ = nullptr;
  Widget widDepthOfCoverageBelowThisNumber_ = nullptr;
  Widget widInconsistentReadsCheckBox_ = nullptr;
  Widget widPerCentInconsistentReadsAbove_ = nullptr;
  Widget widNumberOfInconsistentReads_ = nullptr;
  Widget widDiscrepancyRateCheckbox_ = nullptr;
  Widget widDiscrepancyRateIsAboveThisNumber_ = nullptr;
  Widget widNumberOfDiscrepantReads_ = nullptr;
  Widget widHighQualityDiscrepancyMinimum_ = nullptr;
  Widget widIgnoreSoftTrimmedYes_ = nullptr;
  Widget widNumberOfSuchSitesInAWindow_ = nullptr;
  Widget widWindowSizeForDiscrepancies_ = nullptr;
  Widget widBaseQualityFilterCheckbox_ = nullptr;
  Widget widIgnoreReadsWithAverageBaseQualityBelowThisNumber_ = nullptr;
  Widget widFindFirstProblemAfterCursor_ = nullptr;
  Widget widFindFirstProblemInReferenceSequence_ = nullptr;
  guiBVAlignedReads* pGuiBVAlignedReads_;
  guiBVNavigator* pGuiBVNavigator_ = nullptr;

  explicit guiBVFindProblems(guiBVAlignedReads* pWindow);
  // Leaves the navigator open but no longer pointing back here.
  ~guiBVFindProblems();
  guiBVFindProblems(const guiBVFindProblems&) = delete;
  guiBVFindProblems& operator=(const guiBVFindProblems&) = delete;

  void createWindow();
  void gatherUserOptionsFromFields();
  void refreshGraphs();
  void findNextProblem(char cWhere);
  void addToNavigatorWindow(bvAlignedReads* pModel, int nStart, int nEnd,
                            const RWCString& soDescription);
  void userPushedHelp();
};

#endif
