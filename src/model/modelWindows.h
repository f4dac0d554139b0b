#ifndef MODELWINDOWS_H
#define MODELWINDOWS_H

// The windows and questions that assembly-wide analyses hand their results
// to: report windows (read-only text), navigators over a list of places, and
// the few questions they ask. The editor installs real windows at start-up;
// with nothing installed (batch runs, tests) reports and navigators are
// printed on standard output, questions get their "no" or empty answer, and
// the file selector is cancelled.

#include "rwcstring.h"

class Contig;
class gotoItem;
class gotoList;

// What a navigator is opened with, besides its list.
struct navigatorRequest {
  RWCString soTitle;
  RWCString soHeading1;
  RWCString soHeading2;
  RWCString soHeading3;  // empty: no third heading line
  int nColumns = 80;
  RWCString soExtraButtonLabel;  // only with a callback
  void (*pfnExtraButton)(const gotoItem* pSelected, void* pClientData) = nullptr;
  void* pClientData = nullptr;
  bool bExtraButtonWorksWithEmptyList = false;
};

struct modelWindowHooks {
  // Opens a navigator that owns the list from then on; returns a handle the
  // extra button's client data may be set to (null when there is none).
  void* (*pfnPopupNavigator)(gotoList* pList, const navigatorRequest& request) = nullptr;
  // Sets the client data of a navigator's extra button.
  void (*pfnSetNavigatorClientData)(void* pNavigator, void* pClientData) = nullptr;
  // Moves a navigator to its next entry, as its Next button does.
  void (*pfnNavigatorGotoNext)(void* pNavigator) = nullptr;
  // An information or error box over a navigator (null: the main window).
  void (*pfnPopupInfoMessageOver)(void* pNavigator, const RWCString& soText) = nullptr;
  void (*pfnPopupErrorMessageOver)(void* pNavigator, const RWCString& soText) = nullptr;
  // A read-only report window of nRows rows.
  void (*pfnShowReportWindow)(const RWCString& soTitle, int nRows, const RWCString& soText) = nullptr;
  // Questions and the file selector.
  RWCString (*pfnPopupFileSelector)(const RWCString& soTitle, const RWCString& soMask,
                                    const RWCString& soProposed) = nullptr;
  bool (*pfnPopupDecision)(const RWCString& soQuestion) = nullptr;
  RWCString (*pfnGetAnswerText)(const RWCString& soDialogName, const RWCString& soQuestion) = nullptr;
  bool (*pfnGetAnswerYesNo)(const RWCString& soQuestion) = nullptr;
  // Scrolls (or opens) an aligned reads window to an entry, puts the cursor
  // there, raises it and, when asked, shows all traces there.
  void (*pfnGoToItemInAlignedReadsWindow)(const gotoItem* pItem) = nullptr;
  // The "Please wait..." notice over the main window while a list is built.
  void (*pfnShowBusy)(bool bBusy) = nullptr;
  // The string search of the Search For String dialog: searches and lists
  // the hits in a new navigator (nMethod 1 exact, 2 approximate; the
  // singlets file is searched only with the reads).
  void (*pfnSearchForString)(const RWCString& soQuery, int nMethod, bool bSearchContigs, int nPerCentMismatch,
                             const RWCString& soSingletsFile) = nullptr;
};

modelWindowHooks& getModelWindowHooks();

// The calls the analyses make; each falls back as told above.
void* modelPopupNavigator(gotoList* pList, const navigatorRequest& request);

// What the windows say of an assembly loaded without phd files (-nophd),
// whose read qualities are all 0.
extern const char* const szReadQualitiesUnknownNote;
void modelShowReportWindow(const RWCString& soTitle, int nRows, const RWCString& soText);
RWCString soModelPopupFileSelector(const RWCString& soTitle, const RWCString& soMask, const RWCString& soProposed);
bool bModelPopupDecision(const RWCString& soQuestion);
RWCString soModelGetAnswerText(const RWCString& soDialogName, const RWCString& soQuestion);
bool bModelGetAnswerYesNo(const RWCString& soQuestion);
void modelPopupInfoMessageOver(void* pNavigator, const RWCString& soText);
void modelPopupErrorMessageOver(void* pNavigator, const RWCString& soText);
// The string search; without one, an error message says so.
void modelSearchForString(const RWCString& soQuery, int nMethod, bool bSearchContigs, int nPerCentMismatch,
                          const RWCString& soSingletsFile);

// The busy notice for the lifetime of the object.
class modelBusyNotice {
 public:
  modelBusyNotice();
  ~modelBusyNotice();
  modelBusyNotice(const modelBusyNotice&) = delete;
  modelBusyNotice& operator=(const modelBusyNotice&) = delete;
};

// The text a navigator without a window shows: title, headings, then one
// display line per entry.
RWCString soDescribeNavigator(const gotoList* pList, const navigatorRequest& request);
// Frees a list and its entries.
void deleteGotoListAndItems(gotoList* pList);

#endif
