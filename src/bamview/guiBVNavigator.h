#ifndef GUIBVNAVIGATOR_H
#define GUIBVNAVIGATOR_H

// The BAM view's navigator: a list of reference regions with descriptions,
// stepped through with Go, Prev and Next in the Reads vs Reference windows,
// and saved as text. Its owner keeps a pointer to it, which the navigator
// clears when it is deleted.

#include <X11/Intrinsic.h>

#include "bvNavigatorList.h"
#include "filename.h"
#include "rwcstring.h"

class bvAlignedReads;

class guiBVNavigator {
 public:
  RWCString soTitle_;
  RWCString soHeadingLine1_;
  RWCString soHeadingLine2_;
  Widget widTopLevel_ = nullptr;
  Widget widNavigatorList_ = nullptr;
  Widget widMessages_ = nullptr;
  Widget widGo_ = nullptr;
  Widget widPrev_ = nullptr;
  Widget widNext_ = nullptr;
  Widget widSave_ = nullptr;
  Widget widDismiss_ = nullptr;
  bv2GotoItemList aBV2GotoItems_;  // owned
  // The owner's member that points here; null once the owner is gone.
  guiBVNavigator** ppOwnerPointer_;

  guiBVNavigator(const RWCString& soTitle, const RWCString& soHeadingLine1,
                 const RWCString& soHeadingLine2, guiBVNavigator** ppOwnerPointer);
  ~guiBVNavigator();
  guiBVNavigator(const guiBVNavigator&) = delete;
  guiBVNavigator& operator=(const guiBVNavigator&) = delete;

  void createWindow();
  void addLocation(bvAlignedReads* pBVAlignedReads, int nStart, int nEnd,
                   const RWCString& soDescription);
  // Takes over the entries of the list.
  void addAGotoList(bv2GotoItemList* pList);

  void userPushedGo();
  void userPushedPrevNotNext(bool bPrevNotNext);
  void userSingleClicked();
  void userPushedSave();

 private:
  int nGetSelectedPosition();
  void recordLines();
};

// The column heading of both navigators.
extern const char szBVNavigatorHeading[];

#endif
