#ifndef DIGESTSETUP_H
#define DIGESTSETUP_H

// The checks of the restriction digest's set-up dialog without its widgets:
// the enzymes chosen from the two lists, and what to digest (the entire
// clone, a chain of contigs between two positions, or one entire contig).
// guiFindRestrictionEnzymeSites gathers the widgets' values, shows the
// messages and asks the question.

#include <vector>

#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class Assembly;

// What the user entered in the dialog.
struct digestSetUpAnswers {
  std::vector<int> aCommonSelected;  // 1-based positions in the list of common enzymes
  std::vector<int> aHugeSelected;    // 1-based positions in the list of all enzymes
  bool bEntireClone = false;
  bool bPartOfClone = false;
  bool bSingleContig = false;
  RWCString soChain;
  RWCString soLeftStart;
  RWCString soRightEnd;
  RWCString soSingleContig;
};

class digestSetUp {
 public:
  RWTValOrderedVector<RWCString> aSelectedEnzymeNames_;
  RWTValOrderedVector<RWCString> aSelectedEnzymeBases_;
  char cWhatToDigest_ = 'w';
  RWCString soContigMap_;
  int nLeftmostContigStartPos_ = 0;
  int nRightmostContigEndPos_ = 0;

  digestSetUp();

  enum eResult {
    ACCEPTED,
    REFUSED_MAIN,    // the message goes in a box over the main window
    REFUSED_DIALOG,  // in a box over the dialog
    ASK              // the message is a question: go on with these contigs?
  };
  // Checks and collects the answers. After ASK, accept() takes them when
  // the user says Yes.
  eResult check(Assembly* pAssembly, const digestSetUpAnswers& answers, RWCString& soMessage);
  // Remembers the accepted answers for the next dialog.
  void accept();

 private:
  // The chain test: the warning of links no pair supports, as a question.
  eResult testChain(Assembly* pAssembly, RWCString& soMessage);
};

// The explanation of a contig chain, shown when one is missing or wrong.
extern const char szContigChainExplanation[];

#endif
