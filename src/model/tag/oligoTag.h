#ifndef OLIGOTAG_H
#define OLIGOTAG_H

// A consensus tag of type "oligo": a primer chosen for a sequencing or PCR
// reaction, with its name, bases, melting temperature, strand and templates.

#include "tag.h"

class oligoTag : public tag {
 public:
  RWCString soOligoName_;
  RWCString soOligoBases_;
  // false: the top strand of the contig as the assembler made it ("U")
  bool bComplementedWithRespectToWayQuelpCreatedContig_;
  int nMeltingTemperature_;
  // template names separated by single blanks, or "clone"
  RWCString soTemplates_;

  oligoTag(Contig* pContig, int nPaddedStart, int nPaddedEnd, const RWCString& soSource,
           const RWCString& soDate, bool bNoTrans, const RWCString& soOligoName,
           const RWCString& soOligoBases, int nMeltingTemperature, bool bComplemented,
           const RWCString& soTemplates, const RWCString& soComment);
  ~oligoTag() override = default;

  void flipOrientation() override { bComplementedWithRespectToWayQuelpCreatedContig_ = !bComplementedWithRespectToWayQuelpCreatedContig_; }
  bool bTagHasExtraInformation() override { return true; }
  RWCString soGetExtraInformationForNavigator(int nWidth) override;
  // Described by the navigator text of width 1000, or, when that is empty,
  // by its unpadded length and the word oligo.
  gotoItem* pGetGotoItemForThisTag() override;
  void writeToAceFileAnythingSpecialForThisTagType(std::ostream& os) override;

  // "U" or "C" for the strand flag
  char cGetStrandLetter() const { return bComplementedWithRespectToWayQuelpCreatedContig_ ? 'C' : 'U'; }
  bool bIsThisThe3PrimeEnd(int nPaddedPos) const;
  // The "search for oligo bases" button: an exact search of the contigs for
  // the bases; a warning first when they match the consensus under the tag
  // in neither orientation.
  void searchForOligoBases();
};

// A consensus tag of a sequence match; it behaves as a plain tag.
class seqMatchTag : public tag {
 public:
  using tag::tag;
  ~seqMatchTag() override = default;
};

#endif
