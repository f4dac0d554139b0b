#ifndef GUIFINDRESTRICTIONENZYMESITES_H
#define GUIFINDRESTRICTIONENZYMESITES_H

// The "Select Enzyme and Contigs" dialog that starts a restriction digest:
// enzymes from the common and the huge list, what to digest, the vector
// file and the gel sizes file. OK checks the answers, reads both files and
// opens a digest window; the dialog then deletes itself. Not modal; made
// with new; Cancel and the window manager's close delete it.

#include <X11/Intrinsic.h>

#include "digestSetUp.h"

class guiDisplayDigest;

class guiFindRestrictionEnzymeSites {
 public:
  Widget widTopLevel_ = nullptr;
  Widget widOKButton_ = nullptr;
  Widget widCancelButton_ = nullptr;
  Widget widCommonEnzymesList_ = nullptr;
  Widget widHugeEnzymesList_ = nullptr;
  Widget widVectorFileField_ = nullptr;
  Widget widGelSizesFileField_ = nullptr;
  Widget widContigMapField_ = nullptr;
  Widget widEntireCloneToggle_ = nullptr;
  Widget widPartOfCloneToggle_ = nullptr;
  Widget widSingleContigToggle_ = nullptr;
  Widget widContigChainField_ = nullptr;
  Widget widContigChainLabel_ = nullptr;
  Widget widLeftStartLabel_ = nullptr;
  Widget widLeftStartField_ = nullptr;
  Widget widRightEndLabel_ = nullptr;
  Widget widRightEndField_ = nullptr;
  Widget widSingleContigLabel_ = nullptr;
  Widget widSingleContigField_ = nullptr;
  digestSetUp setUp_;
  guiDisplayDigest* pGuiDisplayDigest_ = nullptr;

  guiFindRestrictionEnzymeSites() = default;
  ~guiFindRestrictionEnzymeSites();
  guiFindRestrictionEnzymeSites(const guiFindRestrictionEnzymeSites&) = delete;
  guiFindRestrictionEnzymeSites& operator=(const guiFindRestrictionEnzymeSites&) = delete;

  void getUsersAnswers();
  void fillInContigBox();
  void radioButtonChanged(Widget wid, void* pCallData);
  bool bGetUsersChoices();
  void userPushedOK();
  void readVectorSequence();
  void readActualGelSizesFile();
  void createListOfDigestForOneEnzyme();
};

// The main window's "Digests" callback.
void cbShowRestrictionSites(Widget, XtPointer, XtPointer);

#endif
