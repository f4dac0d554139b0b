#ifndef GUIGETTAGTYPE_H
#define GUIGETTAGTYPE_H

// The modal "Select Tag Type" dialog, in three forms: one type; one type
// with a switch between tagging the consensus and all reads; several types.
// Each call builds the dialog, waits in a nested event loop (with an
// exclusive grab) until the user ends it, copies the answer out and
// destroys the widgets. The caller makes the object with new before the
// call and deletes it afterwards.

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include "rwcstring.h"
#include "rwtvalorderedvector.h"
#include "rwtvalvector.h"
#include "tagType.h"

class guiGetTagType {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget widTagTypesList_ = nullptr;
  Widget widCommentText_ = nullptr;
  bool bWaitingForUser_ = false;
  Widget widPushed_ = nullptr;
  int nSingleClickPosition_ = 0;
  RWCString soTagTypeChosen_;
  RWTValOrderedVector<RWCString> aTagTypesSelected_;
  bool bUserSingleClicked_ = false;
  // For each list position 1..n, the index of the listed type in the table.
  RWTValVector<int> aTagTypeIndexOfListPosition_;
  Widget widContigNameText_ = nullptr;
  Widget widContigNameLabel_ = nullptr;
  bool bAskForCommentAndContigName_ = false;
  bool bOnlyTypesUsersMaySet_ = false;
  Widget widTagConsensusToggle_ = nullptr;
  Widget widClearButton_ = nullptr;
  Widget widSearchStringText_ = nullptr;
  Widget widSelectButton_ = nullptr;

  guiGetTagType();
  guiGetTagType(const guiGetTagType&) = delete;
  guiGetTagType& operator=(const guiGetTagType&) = delete;

  void popupBoxAndWaitForUserToSelectTagType(RWCString& soTagType, bool& bCancelled, bool bOnlyTypesUsersMaySet,
                                             tagType::readOrConsensusType eReadOrConsensus,
                                             bool bAskForCommentAndContigName, RWCString& soComment,
                                             RWCString& soContigName);
  void popupBoxAndWaitForUserToSelectTagType2(RWCString& soTagType, bool& bCancelled, bool bOnlyTypesUsersMaySet,
                                              tagType::readOrConsensusType& eReadOrConsensus,
                                              bool bAskForCommentAndContigName, RWCString& soComment,
                                              RWCString& soContigName);
  void popupBoxAndWaitForUserToSelectMultipleTagTypes(RWTValOrderedVector<RWCString>& aTagTypes, bool& bCancelled);

  // The handlers of the dialog's widgets.
  void guiChoseTagType(Widget widCallback, XmListCallbackStruct* pCallData);
  void guiChoseMultipleTagTypes(Widget widCallback);
  void setCallbackInfoForSingleSelection(XmListCallbackStruct* pCallData);
  void userChangedBetweenConsensusAndReads();
  void clearUserSelections();
  void userPushedSelectAllTagsWithStringButton();

 private:
  void makeFrame(bool bConsensusOrReadsSwitch, bool bMultiple);
  // The listed types: the items, with their table indexes recorded.
  void fillList(tagType::readOrConsensusType eReadOrConsensus, bool bMultiple);
  void preselectDefaultType();
  void waitAndTakeSingleAnswer(RWCString& soTagType, bool& bCancelled, RWCString& soComment,
                               RWCString& soContigName);
  RWCString soTypeAtListPosition(int nPosition) const;
  void destroy();
};

// The free callbacks, each running its handler in the standard catch
// clauses; client data the dialog.
void cbChooseTagTypes(Widget w, XtPointer pClientData, XtPointer pCallData);
void cbChooseMultipleTagTypes(Widget w, XtPointer pClientData, XtPointer pCallData);
void cbChooseTagTypesSingleClick(Widget w, XtPointer pClientData, XtPointer pCallData);
void cbUserChangedBetweenConsensusAndReads(Widget w, XtPointer pClientData, XtPointer pCallData);
void cbClearUserSelections(Widget w, XtPointer pClientData, XtPointer pCallData);
void cbUserPushedSelectAllTagsWithStringButton(Widget w, XtPointer pClientData, XtPointer pCallData);

#endif
