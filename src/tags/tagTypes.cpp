/*
 * Keeps the process-wide table of tag types and the factories for the tags the user makes. The
 * single tagTypes object publishes itself in pGlobalTagTypes_ and installs lookup hooks that route
 * the model's queries to the table, including adding types first met in a file. Lookups by name go
 * through the sorted vector or scan it, and a missing colour is reported as a ProgramLogicError
 * with the tag's details. Hidden types are kept as one comma-delimited string.
 */
#include "tagTypes.h"
#include "soFormat.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "contig.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "rwctokenizer.h"
#include "tag.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

// Set by the constructor; the anonymous-namespace hooks and addTearTagType reach the table only
// through this pointer.
tagTypes* tagTypes::pGlobalTagTypes_ = nullptr;
bool tagTypes::bTagTypesCreated_ = false;

namespace {

// Returns null while no table exists, so the hook may be called before construction.
tagType* pGlobalLookUp(const RWCString& soName) {
  return tagTypes::pGlobalTagTypes_ ? tagTypes::pGlobalTagTypes_->pGetTagType(soName) : nullptr;
}

// Returns an existing type unchanged, so the flags of a later call never alter it; otherwise it
// adds the type and returns the new entry, or null for a null name or a missing table.
tagType* pGlobalAddFoundInFile(const RWCString& soName, bool bOnReads, bool bOnConsensus) {
  if (!tagTypes::pGlobalTagTypes_ || soName.isNull()) return nullptr;
  if (tagType* pType = tagTypes::pGlobalTagTypes_->pGetTagType(soName)) return pType;
  // Both flags give onReadsAndConsensus, only bOnReads gives onReads, and every other case,
  // including neither flag, gives onConsensus.
  const tagType::readOrConsensusType eWhere =
      bOnReads && bOnConsensus ? tagType::onReadsAndConsensus : (bOnReads ? tagType::onReads : tagType::onConsensus);
  // A type first seen in a file gets the fixed file colour and is never offered for the user to
  // add.
  tagTypes::pGlobalTagTypes_->assignValidTagType(soName, szColorOfTagTypeFoundInFile, eWhere, false);
  return tagTypes::pGlobalTagTypes_->pGetTagType(soName);
}

bool bGlobalIsValid(const RWCString& soName) {
  return tagTypes::pGlobalTagTypes_ && tagTypes::pGlobalTagTypes_->bIsAValidTagType(soName);
}

// Passes "black" and the colour name to the installed hook; without that hook the record is null.
GuiColorText* pMakeColorRecord(const RWCString& soColor) {
  return getTagHooks().pfnMakeGuiColorText ? getTagHooks().pfnMakeGuiColorText("black", soColor.data()) : nullptr;
}

[[noreturn]] void endProcess(int nStatus) { endProcessAfterReport(nStatus); }

}  // namespace

bool bIsARegisteredTagType(const RWCString& soName) { return bGlobalIsValid(soName); }

// The once-only check comes before any global is set, so a second object never replaces the
// published table.
tagTypes::tagTypes() : dapTagTypes_(100, "") {
  if (bTagTypesCreated_) {
    std::cerr << "Fatal program error:  tagTypes ctor called twice. " << std::endl;
    endProcess(255);
  }
  bTagTypesCreated_ = true;
  pGlobalTagTypes_ = this;
  // From here on, code that sees only the hooks resolves tag types through this table.
  getTagHooks().pfnGetTagType = pGlobalLookUp;
  getTagHooks().pfnIsAValidTagType = bGlobalIsValid;
  getTagHooks().pfnAddTagTypeFoundInFile = pGlobalAddFoundInFile;
}

void tagTypes::insertTagType(tagType* pType) {
  dapTagTypes_.insert(pType);
  // Listeners are told after each single insert, not once per batch.
  if (getTagHooks().pfnTagTypesChanged) getTagHooks().pfnTagTypesChanged();
}

void tagTypes::assignValidTagType(const RWCString& soName, const RWCString& soColor,
                                  tagType::readOrConsensusType eReadOrConsensus, bool bUserCanAdd) {
  // A null name is ignored silently and no type is created.
  if (soName.isNull()) return;
  insertTagType(new tagType(soName, soColor, pMakeColorRecord(soColor), eReadOrConsensus, bUserCanAdd));
}

bool tagTypes::bIsAValidTagType(const RWCString& soName) const { return pGetTagType(soName) != nullptr; }

tagType* tagTypes::pGetTagType(const RWCString& soName) const {
  // A temporary type carrying only the name serves as the search key for the sorted vector.
  tagType key(soName, "", nullptr, tagType::onReads, false);
  const int n = dapTagTypes_.nFindIndexOfMatchOrSuccessor(&key);
  // The search can land on the next entry rather than a match, so the name is compared exactly
  // before returning.
  if (n < 0 || dapTagTypes_[size_t(n)]->soName_ != soName) return nullptr;
  return dapTagTypes_[size_t(n)];
}

GuiColorText* tagTypes::pGetGuiColorTextForTagType(const RWCString& soName) const {
  // A linear scan on the exact name; the first entry of that name wins.
  for (int n = 0; n < dapTagTypes_.length(); ++n)
    if (dapTagTypes_[n]->soName_ == soName) return dapTagTypes_[n]->pGuiColorText_;
  // The message names the missing type and the source line so the thrown error can be traced.
  RWCString so = RWCString("could not find tag type \"") + soName + "\"";
  so += soFormat(" at %d in tagTypes.cpp", __LINE__);
  throw ProgramLogicError(so);
}

// Rethrows the lookup failure with the tag's location, source, date and range added to the
// message.
GuiColorText* tagTypes::pGetGuiColorTextForTag(tag* pTag) const {
  try {
    return pGetGuiColorTextForTagType(pTag->soType_);
  } catch (const ProgramLogicError& e) {
    RWCString so = e.soMessage_;
    if (pTag->bReadTag_) {
      so.append(RWCString(" read tag on read ") + pTag->pLocFrag_->soGetName());
      so.append(pTag->bWriteToPhdFile_ ? " for phd file" : " for ace file");
    } else {
      so.append(RWCString(" consensus tag in contig ") + pTag->pContig_->soGetName());
    }
    so.append(RWCString(" source: ") + pTag->soSource_ + " date: " + pTag->soDate_);
    so += soFormat(" from padded cons pos %d to %d", pTag->nPaddedConsPosStart_, pTag->nPaddedConsPosEnd_);
    if (pTag->bReadTag_) {
      // Read positions count from 1 at the read's align start: with align start 101, consensus
      // position 150 becomes read position 50.
      const int nFirst = pTag->pLocFrag_->nGetAlignStart();
      so += soFormat(" which means from padded read pos %d to %d", pTag->nPaddedConsPosStart_ - nFirst + 1,
                      pTag->nPaddedConsPosEnd_ - nFirst + 1);
    }
    throw ProgramLogicError(so);
  }
}

GuiColorText* tagTypes::pGetGuiColorTextForTagsOverlap() const {
  return pGetGuiColorTextForTagType("tagsOverlap");
}

// Clears bUserCancelled first; on cancel the tag is deleted and null returned, so the caller must
// not use the pointer it passed.
static tag* pAskForExtraInformation(tag* pTag, bool& bUserCancelled) {
  bUserCancelled = false;
  if (pTag->bTagHasExtraInformation()) {
    pTag->askUserForExtraTagInformation(bUserCancelled);
    if (bUserCancelled) {
      delete pTag;
      return nullptr;
    }
  }
  return pTag;
}

tag* tagTypes::pCreateReadTag(const RWCString& soType, const RWCString& soComment, int nPaddedStart, int nPaddedEnd,
                              LocatedFragment* pLocFrag, bool bWriteToPhdFile, bool& bUserCancelled) {
  tag* pTag = new tag(pLocFrag, nullptr, soType, nPaddedStart, nPaddedEnd, bWriteToPhdFile, soComment, "sorvel", "",
                      false);
  return pAskForExtraInformation(pTag, bUserCancelled);
}

tag* tagTypes::pCreateConsensusTag(const RWCString& soType, const RWCString& soComment, int nPaddedStart,
                                   int nPaddedEnd, Contig* pContig, bool bNoTrans, bool& bUserCancelled,
                                   const RWCString& soNewContigName) {
  // Oligo tags take their name from the hook (a null name when none is installed) and are never
  // cancelled.
  if (soType == "oligo") {
    const RWCString soName = getTagHooks().pfnGetNextOligoName ? getTagHooks().pfnGetNextOligoName() : RWCString();
    bUserCancelled = false;
    return new oligoTag(pContig, nPaddedStart, nPaddedEnd, "sorvel", "", bNoTrans, soName, "????", 0, false, "????",
                        soComment);
  }
  tag* pTag = new tag(nullptr, pContig, soType, nPaddedStart, nPaddedEnd, false, soComment, "sorvel", "", bNoTrans);
  // The complemented state prefixes the new name: a complemented contig and name Contig5 give
  // CContig5.
  if (soType == "contigName") pTag->soMiscData_ = RWCString(pContig->bComplemented_ ? "C" : "U") + soNewContigName;
  return pAskForExtraInformation(pTag, bUserCancelled);
}

tag* tagTypes::pDuplicateTag(tag* pTag) {
  // The copy's source records where it came from: a source of sorvel becomes
  // sorvel_duplicated_from_sorvel.
  const RWCString soSource = RWCString("sorvel_duplicated_from_") + pTag->soSource_;
  tag* pCopy = nullptr;
  // The cast relies on every tag of type oligo being an oligoTag.
  if (pTag->soType_ == "oligo") {
    oligoTag* p = static_cast<oligoTag*>(pTag);
    pCopy = new oligoTag(p->pContig_, p->nPaddedConsPosStart_, p->nPaddedConsPosEnd_, soSource, p->soDate_,
                         p->bNoTrans_, p->soOligoName_, p->soOligoBases_, p->nMeltingTemperature_,
                         p->bComplementedWithRespectToWayQuelpCreatedContig_, p->soTemplates_, p->soComment_);
  } else {
    // Experiment tags are copied by their own class; tags with fields or
    // an ID are not copied.
    if (pTag->soType_ == "pelorunExp" || pTag->pUserDefinedTagType_ || pTag->nID_ != -666) return nullptr;
    pCopy = new tag(pTag->pLocFrag_, pTag->pContig_, pTag->soType_, pTag->nPaddedConsPosStart_,
                    pTag->nPaddedConsPosEnd_, pTag->bWriteToPhdFile_, pTag->soComment_, soSource, pTag->soDate_,
                    pTag->bNoTrans_);
  }
  // Both branches share this step, so the free-form data travels with each copy.
  pCopy->soMiscData_ = pTag->soMiscData_;
  return pCopy;
}

void tagTypes::getColumnHeadingsForNavigatorBox(const RWCString& soTagType, RWCString& soFirstLine,
                                                RWCString& soSecondLine) const {
  soFirstLine = "Contig      Read                   Consensus";
  soSecondLine = "Name        Name                   Positions";
  // The headings are fixed-width text; only the trailing columns differ between oligo tags and the
  // others.
  if (soTagType == "oligo") {
    soFirstLine.append("    Comment            Oligo           Oligo");
    soSecondLine.append("                       Name            Templates");
  } else {
    soFirstLine.append("       Tag Comment");
    soSecondLine.append("    Length ");
  }
}

bool tagTypes::bAreTagsOfThisTypeHidden(const RWCString& soName) const {
  // The list is stored as ",a,b," so searching for ",name," matches whole names only: hiding
  // comment never hides comm.
  return soTagTypesToHide_.index(RWCString(",") + soName + ",") >= 0;
}

void tagTypes::setTagTypesToHide(const char* szTagTypes) {
  // Cleared first, so each call replaces the list; null or empty input leaves nothing hidden.
  soTagTypesToHide_ = "";
  if (!szTagTypes || !*szTagTypes) return;
  RWCTokenizer tokNext(szTagTypes);
  RWCString soWord;
  while (!(soWord = tokNext()).isNull()) {
    soTagTypesToHide_.append(',');
    soTagTypesToHide_.append(soWord);
  }
  // The closing comma is added only when a word was read, so input made only of separators leaves
  // the list empty.
  if (!soTagTypesToHide_.isNull()) soTagTypesToHide_.append(',');
}

void tagTypes::checkingAfterStoringAllTagTypes() const {
  for (int n = 0; n < dapTagTypes_.length(); ++n) {
    // Only user-defined types carry fields; the cast below depends on this test.
    if (!dapTagTypes_[n]->bIsAUserDefinedTagType()) continue;
    auto* pType = static_cast<userDefinedTagType*>(dapTagTypes_[n]);
    for (int f = 0; f < pType->aUserDefinedTagFieldType_.length(); ++f) {
      userDefinedTagFieldType* pField = pType->aUserDefinedTagFieldType_[f];
      if (pField->eFieldType_ != userDefinedTagFieldType::ePointer) continue;
      // Pointer targets are matched against every type name without regard to case.
      const RWCString soTarget = pField->soPointerToWhichTagType_.returnToLower();
      bool bFound = false;
      for (int k = 0; k < dapTagTypes_.length() && !bFound; ++k)
        bFound = dapTagTypes_[k]->soName_.returnToLower() == soTarget;
      if (!bFound) {
        std::cerr << "FATAL: tag type " << pType->soName_.data() << " has a field that points to tag type "
                  << pField->soPointerToWhichTagType_.data() << " which doesn't exist." << std::endl;
        endProcess(255);
      }
    }
  }
}

// Needs the global table to exist. The tear type's single pointer field names tear itself, so the
// full check run after its insert finds the target.
void addTearTagType() {
  auto* pType = new userDefinedTagType("tear", "magenta", pMakeColorRecord("magenta"), tagType::onConsensus, false);
  auto* pField = new userDefinedTagFieldType;
  pField->soFieldName_ = "other_tear_tag";
  pField->eFieldType_ = userDefinedTagFieldType::ePointer;
  pField->soPointerToWhichTagType_ = "tear";
  pField->nRepeatCode_ = userDefinedTagFieldType::nExactlyOne;
  pType->aUserDefinedTagFieldType_.append(pField);
  tagTypes::pGlobalTagTypes_->insertTagType(pType);
  tagTypes::pGlobalTagTypes_->checkingAfterStoringAllTagTypes();
}
