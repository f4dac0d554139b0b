#ifndef ASSEMBLYVIEWDIALOGS_H
#define ASSEMBLYVIEWDIALOGS_H

// What the assembly view's dialogs do with what the user typed, free of any
// toolkit: each Apply or OK checks its fields in order, stores the values in
// the process-wide parameter object, shows the first bad field's message in
// a message box and stops there (values stored by the earlier fields stay),
// and redraws or restarts the view. Their Motif windows (guiAssemblyView*)
// only read the widgets and call these.

#include <vector>

#include "rwcstring.h"

class assemblyView;
class tagType;
typedef struct _WidgetRec* Widget;

// ---- "Which Contigs to Show in Assembly View" ----
struct includeContigsFields {
  RWCString soReadsOrLess;
  RWCString soBasesOrLess;
  RWCString soDepth;
  RWCString soOnlyTheseContigs;
};
// The fields filled from the parameters.
includeContigsFields includeContigsFieldsFromParameters();
// Apply: false after a message; true when the view was restarted.
bool bIncludeContigsApply(const includeContigsFields& fields);

// ---- "Show Read Depth" ----
struct readDepthFields {
  bool bShowReadDepth = true;
  RWCString soReadDepthQuality;
  bool bShowMultipleDiscrepancies = false;
  RWCString soDiscrepancyQuality;
  bool bHorizontalLines = true;
  RWCString soMaxReadDepth;
};
readDepthFields readDepthFieldsFromParameters();
bool bReadDepthApply(assemblyView* pView, const readDepthFields& fields);

// ---- "Which Tag Types To Show In Assembly View" ----
struct tagTypeRow {
  RWCString soTagType;
  bool bShown = false;
  RWCString soLine;
};
// One row per tag type of the tag-type table, in its order, set and with
// its line when the type is shown.
std::vector<tagTypeRow> aTagTypeRowsFromParameters();
// The instructions at the top of the dialog, wrapped at 50 characters.
RWCString soTagTypesInstructions();
// OK: every row's line must be a number from 0 to the number of tag lines
// - 1; then the shown set (the set rows) replaces the list and the view is
// redrawn.
bool bTagTypesOK(assemblyView* pView, const std::vector<tagTypeRow>& aRows);

// ---- "What to Show in Assembly View", sequence matches ----
struct sequenceMatchFields {
  bool bDoNotShowAny = false;
  bool bFilterBySize = false;
  RWCString soMinSize, soMaxSize;
  bool bBetweenContigs = true, bWithinContigs = true, bDirect = true, bInverted = true;
  bool bOnlyRegion = false;
  RWCString soContig, soLeft, soRight;
  bool bOnlyEnds = false;
  RWCString soDistance;
  RWCString soMinSimilarity;
  bool bBanded = true;
};
sequenceMatchFields sequenceMatchFieldsFromParameters();
bool bSequenceMatchesApply(assemblyView* pView, const sequenceMatchFields& fields, Widget widDialog);
// "run trindle": runs the sequence-match script on the saved ace file and
// redraws the view with the new matches; false after a message.
bool bRunSequenceMatchScript(assemblyView* pView, const RWCString& soMinmatch, const RWCString& soMinscore,
                             const RWCString& soOtherOptions, Widget widDialog);

// ---- "What to Show in Assembly View", pairs ----
struct pairFields {
  int nWhichInconsistent = 2;  // 1 none, 2 only filtered, 3 all
  RWCString soClose, soHowMany, soExpected;
  bool bDoNotShowSpecifiedTemplates = false;
  bool bShowDepth = false, bShowEachConsistent = false, bShowGapSpanning = true, bShowBetweenScaffolds = true,
       bShowLegs = false;
};
pairFields pairFieldsFromView(assemblyView* pView);
// Apply; the recomputed how-many or expected text, when Apply made one,
// comes back in the fields so the dialog can show it.
bool bPairsApply(assemblyView* pView, pairFields& fields);

#endif
