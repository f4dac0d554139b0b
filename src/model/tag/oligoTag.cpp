/*
 * Implements the oligo consensus tag: its navigator line and goto entry, the extra ace file lines
 * it writes (name, bases, temperature, strand letter, then templates), its 3' end, and the search
 * for its bases. The strand flag is relative to the contig as the assembler built it, so methods
 * that need the current strand also consult the contig's complemented flag.
 */
#include "oligoTag.h"
#include "soFormat.h"

#include "contig.h"
#include "gotoItem.h"
#include "modelServices.h"
#include "modelWindows.h"
#include "sequenceUtilities.h"

oligoTag::oligoTag(Contig* pContig, int nPaddedStart, int nPaddedEnd, const RWCString& soSource,
                   const RWCString& soDate, bool bNoTrans, const RWCString& soOligoName,
                   const RWCString& soOligoBases, int nMeltingTemperature, bool bComplemented,
                   const RWCString& soTemplates, const RWCString& soComment)
    : tag(nullptr, pContig, "oligo", nPaddedStart, nPaddedEnd, false, soComment, soSource, soDate, bNoTrans),
      soOligoName_(soOligoName),
      soOligoBases_(soOligoBases),
      bComplementedWithRespectToWayQuelpCreatedContig_(bComplemented),
      nMeltingTemperature_(nMeltingTemperature),
      soTemplates_(soTemplates) {}

RWCString oligoTag::soGetExtraInformationForNavigator(int nWidth) {
  // The comment is padded or cut to 18 characters, then the name and templates are laid out in
  // 15-wide columns; trailing blanks are removed, so a tag with no comment, name or templates
  // yields an empty string.
  RWCString so = soComment_.soPadOrTruncate(18);
  so.append(' ');
  so += soFormat("%-15s %-15s", soOligoName_.data(), soTemplates_.data());
  while (so.length() > 0 && so.cGetLastChar() == ' ') so.removeLastChar();
  return soFitNavigatorText(so, nWidth);
}

gotoItem* oligoTag::pGetGotoItemForThisTag() {
  const int nUnpaddedStart = pContig_->nUnpaddedIndex(nPaddedConsPosStart_);
  const int nUnpaddedEnd = pContig_->nUnpaddedIndex(nPaddedConsPosEnd_);
  RWCString soDescription = soGetExtraInformationForNavigator(1000);
  // This fallback is used when the navigator text is empty; for example, unpadded positions
  // 100..119 give "    20 oligo".
  if (soDescription.isNull()) soDescription = soFormat("%6d %s", nUnpaddedEnd - nUnpaddedStart + 1, "oligo");
  return new gotoItem(pContig_, nullptr, nPaddedConsPosStart_, nPaddedConsPosEnd_, nUnpaddedStart, nUnpaddedEnd,
                      soDescription, true, nullptr);
}

void oligoTag::writeToAceFileAnythingSpecialForThisTagType(std::ostream& os) {
  os << soOligoName_.data() << " " << soOligoBases_.data() << " " << nMeltingTemperature_ << " "
     << cGetStrandLetter() << "\n"
     << soTemplates_.data() << "\n";
}

bool oligoTag::bIsThisThe3PrimeEnd(int nPaddedPos) const {
  // The 3' end is the tag's end position when the tag's strand, combined with the contig's
  // complement flag, is the top strand, and its start position otherwise; for example, an
  // uncomplemented tag on a complemented contig has its 3' end at the start.
  bool b = bComplementedWithRespectToWayQuelpCreatedContig_;
  if (pContig_->bComplemented_) b = !b;
  return nPaddedPos == (b ? nPaddedConsPosStart_ : nPaddedConsPosEnd_);
}

void oligoTag::searchForOligoBases() {
  modelSearchForString(soOligoBases_, 1, true, 0, soSingletsFileOfOpenAssembly());
  RWCString soConsensus;
  pContig_->getPartOfConsensus(nPaddedConsPosStart_, nPaddedConsPosEnd_ - nPaddedConsPosStart_ + 1, soConsensus);
  // Pads are removed so that the consensus can be compared with the oligo bases letter for letter.
  soConsensus.removeSingleCharacterAllOccurrences('*');
  // The warning is only shown when the bases match neither the consensus nor its reverse
  // complement.
  if (soOligoBases_ != soConsensus && soOligoBases_ != soComplementSO(soConsensus))
    modelPopupErrorMessage("warning: oligo bases " + soOligoBases_ + " do not match the sequence bases which are " +
                           soConsensus + " in either orientation.  Will search with " + soOligoBases_);
}
