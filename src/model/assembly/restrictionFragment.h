#ifndef RESTRICTIONFRAGMENT_H
#define RESTRICTIONFRAGMENT_H

// One fragment of a virtual restriction digest, predicted from the sequence
// or measured on a gel, and lists of fragments that sort themselves by size
// or by their order along the clone. A predicted fragment knows the kind of
// each of its two ends and, for an end in a contig, the contig and its
// unpadded position there (in the contig's own numbering, also when the
// contig lies complemented in its scaffold).

#include <memory>
#include <vector>

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class Contig;
class digestForOneEnzyme;

// The insert bases beside a vector/insert junction end of a fragment, as far
// as one site reaches (the site's length less one), read in the scaffold's
// direction; for each base its contig and unpadded position. A site that
// spans the junction is found with these when the fragment is joined to the
// vector.
struct junctionFlank {
  RWCString soBases_;
  std::vector<Contig*> apContig_;
  std::vector<int> anUnpaddedPos_;
  std::vector<bool> abComplemented_;
};

class restrictionFragment {
 public:
  enum { ACTUAL_FRAGMENT = 1, PREDICTED_FRAGMENT = 2 };
  // kinds of fragment end (single bits)
  enum { CUT_SITE_IN_INSERT = 1, CUT_SITE_IN_VECTOR = 2, END_OF_KNOWN_SEQUENCE = 4, VECTOR_INSERT_JUNCTION = 8 };

  int nSize_ = 0;
  float fPositionOnGel_ = 0.0f;
  restrictionFragment* pCorrespondingFrag_ = nullptr;
  char cActualOrPredictedFragment_ = PREDICTED_FRAGMENT;
  bool bCombinedFragment_ = false;
  int fragLeft_ = 0;
  int fragRight_ = 0;
  Contig* pContigLeft_ = nullptr;
  Contig* pContigRight_ = nullptr;
  int nPosLeft_ = 0;
  int nPosRight_ = 0;
  bool bVectorFragment_ = false;
  int nPositionOrder_ = 0;
  bool bUsedInCombining_ = false;
  bool bAllOfVector_ = false;
  digestForOneEnzyme* pDigestForOneEnzyme_ = nullptr;

  // How each end's contig lay in its scaffold when the fragment was cut
  // (the contig's own flag may change with a later contig-order run).
  bool bContigLeftComplemented_ = false;
  bool bContigRightComplemented_ = false;
  // The name and last unpadded position of each end's contig, kept when the
  // contig leaves the assembly (its pointer is then cleared).
  RWCString soContigLeftName_;
  RWCString soContigRightName_;
  int nContigLeftLength_ = 0;
  int nContigRightLength_ = 0;
  // Insert bases beside a junction end (only at such an end).
  std::shared_ptr<const junctionFlank> pLeftFlank_;
  std::shared_ptr<const junctionFlank> pRightFlank_;

  // Replaces soLine by the fragment's one-line description.
  void getDescriptionLine(RWCString& soLine) const;
  // No partner, or one farther away on the gel than the tolerance.
  bool bIsProblemFragment() const;
  // "%6d  %10s": the size and "real", "in-silico" or "???".
  RWCString soGetProblemDescription() const;
  bool bIsFragmentPartOfThisContig(const Contig* pContig) const {
    return pContig == pContigLeft_ || pContig == pContigRight_;
  }
  // The contig of an end is leaving the assembly: keep its name and length
  // and clear the pointers to it.
  void forgetContig(const Contig* pContig);
  // The gel tolerance setting, as a float.
  static float fGetTolerance();
};

class arrayOfRestrictionFragments : public RWTPtrOrderedVector<restrictionFragment> {
 public:
  explicit arrayOfRestrictionFragments(size_t nCapacity = 0, const char* szName = "")
      : RWTPtrOrderedVector<restrictionFragment>(nCapacity, szName) {}

  // Larger first; checked afterwards (InputDataError when out of order).
  void sortFragmentsBySize();
  // Smaller nPositionOrder_ first; checked likewise.
  void sortFragmentsByPosition();
  bool bIsSortedBySize();
  bool bIsSortedByPosition();
  static int cmpFragmentsBySize(const void* p1, const void* p2);
  static int cmpFragmentsByPosition(const void* p1, const void* p2);
};

// ---- recognition sites ----

// One 256-entry acceptance table per site letter (IUPAC, lower case); the
// caller frees them with deleteSiteTables.
void makeSiteTables(const RWCString& soSite, RWTPtrOrderedVector<unsigned char>& aTables);
void deleteSiteTables(RWTPtrOrderedVector<unsigned char>& aTables);

// Finds a site on both strands of a sequence. A site that is not its own
// reverse complement is also searched for as that complement, so that an
// occurrence on the other strand is found; an occurrence's position is its
// first base on the given strand. Every start is tested, so overlapping
// occurrences each count; a start is reported once even when both strands
// match there.
class restrictionSiteFinder {
 public:
  explicit restrictionSiteFinder(const RWTPtrOrderedVector<unsigned char>& aTables);
  int nSiteLength() const { return (int)aForward_.size(); }
  bool bPalindromic() const { return aReverse_.empty(); }
  // The strands a site matches at that start: 1 the given strand, 2 the
  // other, 3 both, 0 none. The start must leave room for the whole site.
  int nStrandsAt(const char* pBases, int nStart) const;
  // Every start from nFrom up to nTo (inclusive; at most nLength - site
  // length), in rising order.
  void findStarts(const char* pBases, int nLength, std::vector<int>& aStarts, int nFrom = 0,
                  int nTo = -1) const;

 private:
  std::vector<const unsigned char*> aForward_;
  std::vector<std::vector<unsigned char>> aReverseTables_;
  std::vector<const unsigned char*> aReverse_;
};

#endif
