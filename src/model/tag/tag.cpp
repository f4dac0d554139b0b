/*
 * Implements the tag base class: setting its default date and user-defined type at construction,
 * ordering tags, keeping positions right as the contig is edited or complemented, checking and
 * applying changes typed by the user, and writing the tag as an ace record (RT{ or CT{) or a phd
 * BEGIN_TAG record. Positions are padded consensus positions of pGetContig(); they become
 * read-relative or unpadded only when written or shown. bReadTag_ chooses between the read and the
 * contig in each writer. Output that depends on the type goes through the virtual
 * ...AnythingSpecialForThisTagType methods, which the records call between their fixed lines.
 */
#include "tag.h"
#include "soFormat.h"

#include <ctime>

#include "assembly.h"
#include "contig.h"
#include "gotoItem.h"
#include "locatedFragment.h"
#include "modelWindows.h"
#include "rwcregexp.h"
#include "rwtptrorderedvector.h"
#include "tagType.h"
#include "toolkitHooks.h"
#include "userDefinedTagField.h"
#include "vek_exception.h"

// Read tags and consensus tags get different date forms. A read tag gets two words, "YY/MM/DD
// HH:MM:SS", which is the form the phd DATE: reader checks. A consensus tag gets one word,
// "YYMMDD:HHMMSS", which bIsOneWordDate in the record readers accepts.
static RWCString soCurrentDateTime(bool bReadTag) {
  char szBuffer[64];
  time_t t = time(nullptr);
  struct tm tmNow;
  localtime_r(&t, &tmNow);
  strftime(szBuffer, sizeof(szBuffer), bReadTag ? "%y/%m/%d %H:%M:%S" : "%y%m%d:%H%M%S", &tmNow);
  return RWCString(szBuffer);
}

tag::tag(LocatedFragment* pLocFrag, Contig* pContig, const RWCString& soType,
         int nPaddedConsPosStart, int nPaddedConsPosEnd, bool bWriteToPhdFile,
         const RWCString& soComment, const RWCString& soSource, const RWCString& soDate,
         bool bNoTrans)
    : bReadTag_(pLocFrag != nullptr),
      pLocFrag_(pLocFrag),
      pContig_(pLocFrag ? pLocFrag->pContig_ : pContig),
      soType_(soType),
      soSource_(soSource),
      bCoordinatesAreUnpaddedRead_(false),
      nPaddedConsPosStart_(nPaddedConsPosStart),
      nPaddedConsPosEnd_(nPaddedConsPosEnd),
      soDate_(soDate),
      bWriteToPhdFile_(bWriteToPhdFile),
      pGuiPopupTagInfo_(nullptr),
      bNoTrans_(bNoTrans),
      soComment_(soComment),
      nID_(-666),
      pArrayOfUserDefinedTagFields_(nullptr),
      pUserDefinedTagType_(nullptr) {
  // Dates read from a file are kept as they are; only an empty date is replaced by the current
  // time.
  if (soDate_.length() == 0) soDate_ = soCurrentDateTime(bReadTag_);
  // An unknown type name is no failure here: the tag simply has no
  // user-defined type.
  tagType* pType = pLookUpTagType(soType_);
  // Only user-defined types are kept. pUserDefinedTagType_ then decides whether the writers emit
  // field lines and whether extra information is asked for.
  if (pType && pType->bIsAUserDefinedTagType()) pUserDefinedTagType_ = static_cast<userDefinedTagType*>(pType);
}

// The window hook runs before the fields are freed, so the window still sees a whole tag while it
// closes.
tag::~tag() {
  // An open information window would be left with a freed tag.
  if (pGuiPopupTagInfo_ && getTagHooks().pfnCloseTagInfoWindow) getTagHooks().pfnCloseTagInfoWindow(this);
  // The tag owns both the field list and each field in it, so each field is freed and then the
  // list.
  if (pArrayOfUserDefinedTagFields_) {
    for (int n = 0; n < pArrayOfUserDefinedTagFields_->length(); ++n)
      deleteUserDefinedTagField((*pArrayOfUserDefinedTagFields_)[n]);
    delete pArrayOfUserDefinedTagFields_;
  }
}

// A strict order by start, then end, then date, type and source. Two tags that differ only in
// their comment or fields are neither less nor greater than each other.
bool tag::operator<(const tag& t) const {
  if (nPaddedConsPosStart_ != t.nPaddedConsPosStart_) return nPaddedConsPosStart_ < t.nPaddedConsPosStart_;
  if (nPaddedConsPosEnd_ != t.nPaddedConsPosEnd_) return nPaddedConsPosEnd_ < t.nPaddedConsPosEnd_;
  if (soDate_ != t.soDate_) return soDate_ < t.soDate_;
  if (soType_ != t.soType_) return soType_ < t.soType_;
  return soSource_ < t.soSource_;
}

// ---- type-specific behaviour ----

bool tag::bTagHasExtraInformation() {
  // A user-defined type with no declared field types counts as having no extra information.
  return pUserDefinedTagType_ && !pUserDefinedTagType_->aUserDefinedTagFieldType_.isEmpty();
}

// bUserCancelled stays false when there is no user-defined type or no hook, so callers can treat
// that case as accepted.
void tag::askUserForExtraTagInformation(bool& bUserCancelled) {
  bUserCancelled = false;
  if (pUserDefinedTagType_ && getTagHooks().pfnAskUserForExtraTagInformation)
    getTagHooks().pfnAskUserForExtraTagInformation(this, bUserCancelled);
}

// Text that fits is returned whole. Otherwise it is cut to nWidth-3 characters and "..." is added,
// so the result is exactly nWidth long. Example: "abcdefghijk" with width 8 gives "abcde...". A
// width of 3 or less gives an empty string.
RWCString soFitNavigatorText(const RWCString& so, int nWidth) {
  if (so.length() <= nWidth) return so;
  if (nWidth <= 3) return RWCString();
  return RWCString(so(0, size_t(nWidth - 3))) + "...";
}

RWCString tag::soGetExtraInformationForNavigator(int nWidth) {
  // A comment too long for the width is shown alone, so the misc data does not appear. Otherwise
  // comment and misc data are joined and cut together. Example at width 10: comment "abc" and misc
  // "defghijklmn" join to 14 characters and show as "abcdefg...".
  if (soComment_.length() != 0 && soComment_.length() > nWidth) return soFitNavigatorText(soComment_, nWidth);
  return soFitNavigatorText(soComment_ + soMiscData_, nWidth);
}

gotoItem* tag::pGetGotoItemForThisTag() {
  Contig* pContig = pGetContig();
  // The unpadded positions for the navigation entry are worked out from the padded ones at the
  // time of the call.
  return new gotoItem(pContig, bReadTag_ ? pLocFrag_ : nullptr, nPaddedConsPosStart_, nPaddedConsPosEnd_,
                      pContig->nUnpaddedIndex(nPaddedConsPosStart_), pContig->nUnpaddedIndex(nPaddedConsPosEnd_),
                      soGetExtraInformationForNavigator(50), true, nullptr);
}

// ---- positions ----

Contig* tag::pGetContig() const { return pLocFrag_ ? pLocFrag_->pContig_ : pContig_; }

// The result follows the contig's pads as they are now, so it changes when pads are added or
// removed around the tag.
int tag::nGetUnpaddedStart() { return pGetContig()->nUnpaddedIndex(nPaddedConsPosStart_); }
int tag::nGetUnpaddedEnd() { return pGetContig()->nUnpaddedIndex(nPaddedConsPosEnd_); }

// Gives the overlap of the tag with the shown padded range [nFrom, nTo]. Example: a tag at 10-20
// on a screen showing 15-40 gives nFirst 15, nLast 20 and true. If there is no overlap, nFirst is
// greater than nLast and the result is false.
bool tag::bTagIsOnScreen(int nFrom, int nTo, int& nFirst, int& nLast) const {
  nFirst = nFrom > nPaddedConsPosStart_ ? nFrom : nPaddedConsPosStart_;
  nLast = nTo < nPaddedConsPosEnd_ ? nTo : nPaddedConsPosEnd_;
  return nFirst <= nLast;
}

// Each end at or after nPaddedPos moves by nShift; an end before it stays. Example: a tag at 10-20
// with an insertion of 1 at 15 becomes 10-21; with the insertion at 5 it becomes 11-21.
void tag::adjustTagPosition(int nPaddedPos, int nShift) {
  if (nPaddedConsPosStart_ >= nPaddedPos) nPaddedConsPosStart_ += nShift;
  if (nPaddedConsPosEnd_ >= nPaddedPos) nPaddedConsPosEnd_ += nShift;
}

void tag::complementSelf() {
  // The contig maps both ends into complemented coordinates. The types whose misc data holds a
  // direction also have that direction turned.
  pGetContig()->complementEndPoints(nPaddedConsPosStart_, nPaddedConsPosEnd_);
  if (soType_ == "cloneEnd") {
    soMiscData_ = (soMiscData_ == "->") ? "<-" : "->";
  } else if (soType_ == "contigEndPair") {
    // Both markers are 7 characters long, which is why 7 is skipped after the match. Example:
    // "a\ngap->\nb" becomes "a\n<-gap\nb".
    const char* szRight = "\ngap->\n";
    const char* szLeft = "\n<-gap\n";
    int nIndex = soMiscData_.index(szRight, 0);
    const char* szReplacement = szLeft;
    if (nIndex < 0) {
      nIndex = soMiscData_.index(szLeft, 0);
      szReplacement = szRight;
    }
    const int RW_NPOS = -1;
    // A contigEndPair tag must hold one of the two markers. Without one, the cut below would have
    // no index to work from.
    VEK_ASSERT(nIndex != RW_NPOS);
    RWCString soNew = RWCString(soMiscData_(0, nIndex)) + szReplacement +
                      RWCString(soMiscData_(nIndex + 7, soMiscData_.length() - nIndex - 7));
    soMiscData_ = soNew;
  }
}

// ---- changes typed by the user ----

static void popupTagError(const RWCString& soText) {
  if (getToolkitHooks().pfnPopupErrorMessage)
    getToolkitHooks().pfnPopupErrorMessage(soText.data());
  else
    fprintf(stderr, "%s\n", soText.data());
}

// The checks run in this order: start must not be after end, then both ends must lie in the
// allowed range, then edit tags may not be moved. Each failure shows one message and returns
// false.
bool tag::bCheckTag(int nUnpaddedStart, int nUnpaddedEnd) {
  if (nUnpaddedEnd < nUnpaddedStart) {
    popupTagError("Please help me out by making the start position <= end position");
    return false;
  }
  Contig* pContig = pGetContig();
  int nFirst = 1;
  int nLast = pContig->length();
  // A read tag must stay within the read's aligned span. Example: a read aligned at padded 101
  // with length 50 allows 101..150, which are then converted to unpadded positions for the
  // comparison.
  if (bReadTag_) {
    nFirst = pLocFrag_->nGetAlignStart();
    nLast = nFirst + pLocFrag_->length() - 1;
  }
  nFirst = pContig->nUnpaddedIndex(nFirst);
  nLast = pContig->nUnpaddedIndex(nLast);
  if (nUnpaddedStart < nFirst || nUnpaddedEnd > nLast) {
    RWCString so;
    so += soFormat("Tag's Start and End Consensus Positions must be between %d and %d ", nFirst, nLast);
    popupTagError(so);
    return false;
  }
  if ((nUnpaddedStart != nGetUnpaddedStart() || nUnpaddedEnd != nGetUnpaddedEnd()) && soType_ == "edit") {
    popupTagError("you can't delete or modify edit tags");
    return false;
  }
  return true;
}

// A read tag marks its read as changed, a consensus tag its contig, so the right object is saved
// later.
void tag::markChanged() {
  if (bReadTag_)
    pLocFrag_->setChanged();
  else
    pContig_->setChanged();
}

void tag::changeTag(int nUnpaddedStart, int nUnpaddedEnd) {
  // Nothing is marked changed if the range is the same, so a no-op edit does not count as a
  // change.
  if (nUnpaddedStart == nGetUnpaddedStart() && nUnpaddedEnd == nGetUnpaddedEnd()) return;
  nPaddedConsPosStart_ = pContig_->nPaddedIndex(nUnpaddedStart);
  nPaddedConsPosEnd_ = pContig_->nPaddedIndex(nUnpaddedEnd);
  markChanged();
}

void tag::changeTagComment(const RWCString& soComment) {
  // As in changeTag, an unchanged comment does not mark anything changed.
  if (soComment == soComment_) return;
  soComment_ = soComment;
  markChanged();
}

RWCString tag::soGetBasicInformation() {
  RWCString so = soType_ + " " + pGetContig()->soGetName();
  so += soFormat("%d-%d ", nGetUnpaddedStart(), nGetUnpaddedEnd());
  if (bReadTag_)
    so.append(RWCString("on read ") + pLocFrag_->soGetName());
  else
    so.append("on consensus");
  so.append(RWCString(" source: ") + soSource_ + " date: " + soDate_);
  return so;
}

// ---- user-defined fields ----

void tag::dealWithPointerFields(RWCString& soErrors) {
  // Fields whose eWhatType() is 8 are handled as pointer fields and resolved against this tag.
  // Messages from resolving are appended to soErrors.
  if (!pArrayOfUserDefinedTagFields_) return;
  for (int n = 0; n < pArrayOfUserDefinedTagFields_->length(); ++n) {
    userDefinedTagField* pField = (*pArrayOfUserDefinedTagFields_)[n];
    if (pField->eWhatType() == 8) static_cast<userDefinedPointerTagField*>(pField)->resolvePointer(this, soErrors);
  }
}

void tag::clearUserDefinedFields() {
  if (pArrayOfUserDefinedTagFields_) pArrayOfUserDefinedTagFields_->nCurrentLength_ = 0;
}

void tag::writeUserDefinedTagTypeFields(std::ostream& os) {
  if (!pArrayOfUserDefinedTagFields_) return;
  for (int n = 0; n < pArrayOfUserDefinedTagFields_->length(); ++n)
    (*pArrayOfUserDefinedTagFields_)[n]->writeThyselfToAceFile(os);
}

void tag::writeUserDefinedTagTypeFields(FILE* pFile) {
  if (!pArrayOfUserDefinedTagFields_) return;
  for (int n = 0; n < pArrayOfUserDefinedTagFields_->length(); ++n)
    (*pArrayOfUserDefinedTagFields_)[n]->writeThyselfToAceFile(pFile);
}

// ---- records ----

static void writeMiscData(std::ostream& os, const RWCString& soMiscData) {
  // Misc data that is written always ends with a newline, so the next record line starts on a line
  // of its own.
  if (soMiscData.length() == 0) return;
  os.write(soMiscData.data(), soMiscData.length());
  if (soMiscData.cGetLastChar() != '\n') os << "\n";
}

// In the ace record the misc data comes before the fields. readAceTagBody relies on this: it reads
// lines that name no declared field, before the first field line, as free text.
void tag::writeToAceFileAnythingSpecialForThisTagType(std::ostream& os) {
  writeMiscData(os, soMiscData_);
  if (pUserDefinedTagType_) writeUserDefinedTagTypeFields(os);
}

// In the phd record a user-defined type writes only its fields. The phd reader then parses every
// line up to END_TAG as a field.
void tag::writeToPHDFileAnythingSpecialForThisTagType(std::ostream& os) {
  if (pUserDefinedTagType_)
    writeUserDefinedTagTypeFields(os);
  else
    writeMiscData(os, soMiscData_);
}

void tag::writeToPHDFileAnythingSpecialForThisTagType(FILE* pFile) {
  if (pUserDefinedTagType_) {
    writeUserDefinedTagTypeFields(pFile);
  } else if (soMiscData_.length() != 0) {
    fwrite(soMiscData_.data(), 1, size_t(soMiscData_.length()), pFile);
    if (soMiscData_.cGetLastChar() != '\n') fputc('\n', pFile);
  }
}

// RT{ positions are read-relative. Example: with the read aligned at padded 101, offset 100,
// consensus position 110 is written as 10. pReadAceReadTag adds the offset back.
void tag::writeTagToAceFile(std::ostream& os) {
  if (bReadTag_) {
    const int nOffset = pLocFrag_->nGetAlignStart() - 1;
    os << "RT{\n"
       << pLocFrag_->soGetName().data() << " " << soType_.data() << " " << soSource_.data() << " "
       << nPaddedConsPosStart_ - nOffset << " " << nPaddedConsPosEnd_ - nOffset << " " << soDate_.data() << "\n";
  } else {
    os << "CT{\n"
       << pContig_->soGetName().data() << " " << soType_.data() << " " << soSource_.data() << " "
       << nPaddedConsPosStart_ << " " << nPaddedConsPosEnd_ << " " << soDate_.data();
    // NoTrans is written as the seventh word, the only seventh word pReadAceConsensusTag accepts.
    if (bNoTrans_) os << " NoTrans";
    os << "\n";
  }
  writeToAceFileAnythingSpecialForThisTagType(os);
  // -666 marks a tag with no ID, so no ID line is written for it.
  if (nID_ != -666) os << "ID: " << nID_ << "\n";
  // The comment is trimmed in place first, so a comment of only white space writes no COMMENT
  // block.
  soComment_.stripTrailingWhitespaceFast();
  if (soComment_.length() != 0) os << "COMMENT{\n" << soComment_.data() << "\nC}\n";
  os << "}\n\n";
}

// Uses the read's own orientation, so positions are counted in the direction of sequencing, as
// pReadPhdTag expects.
void tag::getUnpaddedReadPositionsForPhd(int& nStart, int& nEnd) const {
  nStart = pLocFrag_->nOrientedUnpaddedFragPosFromConsPos(nPaddedConsPosStart_);
  nEnd = pLocFrag_->nOrientedUnpaddedFragPosFromConsPos(nPaddedConsPosEnd_);
}

// Only read tags can be written to a phd file. The order of the lines, ID then comment then the
// type's lines, is the order pReadPhdTag requires.
void tag::writeTagToPHDFile(std::ostream& os) {
  VEK_ASSERT_AT(pLocFrag_, "tag", __LINE__);
  int nStart = 0, nEnd = 0;
  getUnpaddedReadPositionsForPhd(nStart, nEnd);
  os << "BEGIN_TAG\n"
     << "TYPE: " << soType_.data() << "\n"
     << "SOURCE: " << soSource_.data() << "\n"
     << "UNPADDED_READ_POS: " << nStart << " " << nEnd << "\n"
     << "DATE: " << soDate_.data() << "\n";
  if (nID_ != -666) os << "ID: " << nID_ << "\n";
  soComment_.stripTrailingWhitespaceFast();
  if (soComment_.length() != 0) os << "BEGIN_COMMENT\n" << soComment_.data() << "\nEND_COMMENT\n";
  writeToPHDFileAnythingSpecialForThisTagType(os);
  os << "END_TAG\n\n";
}

// Writes the same lines in the same order as the stream version.
void tag::writeTagToPHDFile(FILE* pFile) {
  VEK_ASSERT_AT(pLocFrag_, "tag", __LINE__);
  int nStart = 0, nEnd = 0;
  getUnpaddedReadPositionsForPhd(nStart, nEnd);
  fprintf(pFile, "BEGIN_TAG\nTYPE: %s\nSOURCE: %s\nUNPADDED_READ_POS: %d %d\nDATE: %s\n", soType_.data(),
          soSource_.data(), nStart, nEnd, soDate_.data());
  if (nID_ != -666) fprintf(pFile, "ID: %ld\n", nID_);
  soComment_.stripTrailingWhitespaceFast();
  if (soComment_.length() != 0) {
    fputs("BEGIN_COMMENT\n", pFile);
    fwrite(soComment_.data(), 1, size_t(soComment_.length()), pFile);
    fputs("\nEND_COMMENT\n", pFile);
  }
  writeToPHDFileAnythingSpecialForThisTagType(pFile);
  fputs("END_TAG\n\n", pFile);
}

RWCString soSingletsFileOfOpenAssembly() {
  Assembly* pAssembly = Assembly::pGetCurrentAssembly();
  RWCString so = pAssembly ? RWCString(pAssembly->soAceFileName_) : RWCString("");
  // The ace name is cut back at the first ".fasta.screen." so that the singlets name sits beside
  // it. Example: "x.fasta.screen.ace.1" gives "x.fasta.screen.singlets". A name without that part
  // keeps its whole text.
  const int n = so.index(RWCRegexp("\\.fasta\\.screen\\..*$"));
  if (n >= 0) so = RWCString(so.data(), static_cast<size_t>(n));
  return so + ".fasta.screen.singlets";
}

void tag::matchElsewhereTagSearchForString() {
  RWCString soBases;
  if (pLocFrag_)
    soBases = pLocFrag_->soGetPartOfReadUpperOrLower(nPaddedConsPosStart_, nPaddedConsPosEnd_);
  else  // such a tag on the consensus searches for the consensus under it
    pContig_->getPartOfConsensus(nPaddedConsPosStart_, nPaddedConsPosEnd_ - nPaddedConsPosStart_ + 1, soBases);
  // Pads are removed so the bases can match reads and singlets, which hold no pads.
  soBases.removeSingleCharacterAllOccurrences('*');
  modelSearchForString(soBases, 1, false, 0, soSingletsFileOfOpenAssembly());
}
