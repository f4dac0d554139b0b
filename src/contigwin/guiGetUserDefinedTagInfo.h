#ifndef GUIGETUSERDEFINEDTAGINFO_H
#define GUIGETUSERDEFINEDTAGINFO_H

// The modal form in which the user fills in the fields of a new tag of a
// user-defined type: one row per declared field (more for repeatable ones),
// a lookup of the tag a pointer field names, then "Apply & Dismiss" (the
// values become the tag's fields once they all pass) or "Cancel".

#include <X11/Intrinsic.h>

#include "rwtptrorderedvector.h"
#include "rwtvalorderedvector.h"

class tag;
class userDefinedTagFieldType;

class guiGetUserDefinedTagInfo {
 public:
  Widget widPopupShell_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widForm_ = nullptr;
  Widget widClipWindow_ = nullptr;
  tag* pTag_;
  RWTValOrderedVector<Widget> aEntryWidgets_;
  RWTPtrOrderedVector<userDefinedTagFieldType> apFieldTypes_;
  RWTValOrderedVector<Widget> aFieldForms_;
  bool bWindowCreated_ = false;
  bool bWaitingForUser_ = false;
  bool bUserPushedCancel_ = false;

  explicit guiGetUserDefinedTagInfo(tag* pTag);
  guiGetUserDefinedTagInfo(const guiGetUserDefinedTagInfo&) = delete;
  guiGetUserDefinedTagInfo& operator=(const guiGetUserDefinedTagInfo&) = delete;

  // Shows the form, waits for the user and tells whether they cancelled.
  void popupBox(bool& bUserCancelled);
  // Builds one row below widAbove: appended to the lists, or inserted at
  // nIndex.
  void addWidgetsForOneField(userDefinedTagFieldType* pFieldType, Widget widAbove, bool bAppend, int nIndex,
                             Widget& widNewForm);
  void userPushedOK();
  void userPushedCancel();
  void userResizedWindow();
  void raiseWindow();
  void userPushedFindTagButton(Widget widEntry, Widget widType, Widget widLocation,
                               userDefinedTagFieldType* pFieldType);
  void userPushedAddAnotherField(Widget widFieldForm);
  // True in bError when a message was shown.
  void verifyAndStoreFields(bool& bError);
};

// The form as the tags' hook for their extra information.
void askUserForExtraTagInformationInForm(tag* pTag, bool& bUserCancelled);

#endif
