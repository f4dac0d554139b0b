#ifndef FWDREVPAIR2_H
#define FWDREVPAIR2_H

// The glyph of one forward/reverse read pair in the assembly view: a square
// above a contig for a consistent pair inside that contig, an arc (an open
// triangle) for a pair between contigs on one row, a line between rows. The
// glyph knows its two reads, its colour, its class and the pair's problem
// code, and draws itself.

#include "assemblyViewDisplay.h"
#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class assemblyView;
class GuiColorText;
class LocatedFragment;

const char cLINE = 'l';
const char cSQUARE = 's';
const char cTRIANGLE = 't';

class fwdRevPair2 {
 public:
  LocatedFragment* pLocFrag1_ = nullptr;
  LocatedFragment* pLocFrag2_ = nullptr;
  GuiColorText* pGuiColorText_ = nullptr;  // not owned
  // 'c' consistent in one contig, 'g' across contigs of one scaffold, 'b'
  // between scaffolds, 'i' inconsistent in one scaffold, 'n' between
  // scaffolds
  char cFwdRevPairType_ = ' ';
  char cProblem_ = 'n';

  virtual ~fwdRevPair2() = default;
  virtual char cGetType() const { return 0; }
  virtual void drawThyself(assemblyView*, bool) {}
  // The text of the problem code ("?" for an unknown code).
  RWCString soGetProblem() const;
  static RWCString soGetProblemText(char cProblem);
};

class fwdRevPairLine : public fwdRevPair2 {
 public:
  viewPoint xpoints_[2];  // the first with the smaller x
  char cGetType() const override { return cLINE; }
  void drawThyself(assemblyView* pView, bool bHighlight) override;
};

class fwdRevPairTriangle : public fwdRevPair2 {
 public:
  viewPoint xpoints_[3];  // left end, apex, right end
  // The left end's x must not exceed the other two (ProgramLogicError).
  fwdRevPairTriangle(const viewPoint aPoints[3], LocatedFragment* pLocFrag1, LocatedFragment* pLocFrag2,
                     GuiColorText* pColor, char cType, char cProblem);
  char cGetType() const override { return cTRIANGLE; }
  void drawThyself(assemblyView* pView, bool bHighlight) override;
};

class fwdRevPairSquare : public fwdRevPair2 {
 public:
  int nXPixel_ = 0;  // the centre
  int nYPixel_ = 0;
  viewPoint xpoints_[3];  // left foot, centre, right foot
  char cGetType() const override { return cSQUARE; }
  void drawThyself(assemblyView* pView, bool bHighlight) override;
};

// The owning, sortable glyph lists of the view.
class arrayOfFwdRevPairTriangles : public RWTPtrOrderedVector<fwdRevPairTriangle> {
 public:
  explicit arrayOfFwdRevPairTriangles(const char* szName) : RWTPtrOrderedVector<fwdRevPairTriangle>(0, szName) {}
  // by the left end's x, then the right end's x
  static int nCmpGuiTriangles(const fwdRevPairTriangle** pp1, const fwdRevPairTriangle** pp2);
  void resort();
};

class arrayOfFwdRevPairLines : public RWTPtrOrderedVector<fwdRevPairLine> {
 public:
  explicit arrayOfFwdRevPairLines(const char* szName) : RWTPtrOrderedVector<fwdRevPairLine>(0, szName) {}
  static int nCmpFwdRevPairLines(const fwdRevPairLine** pp1, const fwdRevPairLine** pp2);
  void resort();
};

class arrayOfFwdRevPairSquares : public RWTPtrOrderedVector<fwdRevPairSquare> {
 public:
  explicit arrayOfFwdRevPairSquares(const char* szName) : RWTPtrOrderedVector<fwdRevPairSquare>(0, szName) {}
  static int nCmpFwdRevPairSquares(const fwdRevPairSquare** pp1, const fwdRevPairSquare** pp2);
  void resort();
};

// A copy of a glyph of the same shape (another shape is an internal error).
fwdRevPair2* pCopyFwdRevPairGlyph(const fwdRevPair2* pGlyph);

// Whether the pair agrees with the scaffolds' contig order and orientation
// (cProblem 'r', 'l' or 'a' when not).
bool bForwardReversePairIsConsistentWithContigOrder(LocatedFragment* pLocFrag1, LocatedFragment* pLocFrag2,
                                                    char& cProblem);

#endif
