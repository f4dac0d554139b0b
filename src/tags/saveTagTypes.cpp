/*
 * Registers the tag types at start-up from one settings record. First come 56 built-in types whose
 * names, placements and user-can-add choices are fixed in a table and whose colours come from the
 * record. Then come 15 read and 15 consensus custom types whose names and colours both come from
 * the record, followed by the types of the tag-types file and the tear tag. Tables of pointers to
 * members let one loop per table read each colour or name out of whichever record is passed.
 * Hiding is set up last, once all of these types have been registered.
 */
#include <cstdio>

#include "sorvelResources.h"
#include "tagTypes.h"

namespace {

// One built-in tag type: its fixed name, the record member holding its colour, where it may stand,
// and whether the user may add it.
struct builtInTagType {
  const char* szName;
  // Points to the RWCString member of sorvelResources that holds this type's colour, so the value
  // is read out of whichever record is passed.
  RWCString sorvelResources::*psoColor;
  // Holds onReads, onConsensus or onReadsAndConsensus, and is passed unchanged to
  // assignValidTagType.
  tagType::readOrConsensusType eReadOrConsensus;
  bool bUserCanAdd;
};

// A custom tag type, whose name and colour are both read out of the record.
struct customTagType {
  RWCString sorvelResources::*psoName;
  RWCString sorvelResources::*psoColor;
};

}  // namespace

// pResources is dereferenced for every colour, name, file name and hide setting, so it must not be
// null.
void saveTagTypes(sorvelResources* pResources) {
  // The tables are static and const, so they are built once and shared by every call, and their
  // row order is the order in which types are registered.
  static const builtInTagType aBuiltIn[] = {
      {"edit", &sorvelResources::soTagColorEdit_, tagType::onReadsAndConsensus, false},
      {"becomeConsensus", &sorvelResources::soTagColorBecomeConsensus_, tagType::onReads, false},
      {"ignoreMismatches", &sorvelResources::soTagColorIgnoreMismatches_, tagType::onReads, false},
      {"ignoreMatches", &sorvelResources::soTagColorIgnoreMatches_, tagType::onReads, false},
      {"significantDiscrepancy", &sorvelResources::soTagColorSignificantDiscrepancy_, tagType::onReads, false},
      {"compression", &sorvelResources::soTagColorCompression_, tagType::onReads, true},
      {"dataNeeded", &sorvelResources::soTagColorDataNeeded_, tagType::onConsensus, true},
      {"comment", &sorvelResources::soTagColorComment_, tagType::onReadsAndConsensus, true},
      {"tagsOverlap", &sorvelResources::soTagColorTagsOverlap_, tagType::onReadsAndConsensus, false},
      {"sequencingVector", &sorvelResources::soTagColorSequencingVector_, tagType::onReadsAndConsensus, true},
      {"cloningVector", &sorvelResources::soTagColorCloningVector_, tagType::onReadsAndConsensus, true},
      {"vector", &sorvelResources::soTagColorVector_, tagType::onReadsAndConsensus, true},
      {"oligo", &sorvelResources::soTagColorOligo_, tagType::onConsensus, true},
      {"oligo3PrimeEnd", &sorvelResources::soTagColorOligo3PrimeEnd_, tagType::onConsensus, false},
      {"chimera", &sorvelResources::soTagColorChimera_, tagType::onReads, true},
      {"contigName", &sorvelResources::soTagColorContigName_, tagType::onConsensus, true},
      {"polymorphism", &sorvelResources::soTagColorPolymorphism_, tagType::onReadsAndConsensus, true},
      {"homozygoteAA", &sorvelResources::soTagColorHomozygoteAA_, tagType::onReads, true},
      {"homozygoteCC", &sorvelResources::soTagColorHomozygoteCC_, tagType::onReads, true},
      {"homozygoteGG", &sorvelResources::soTagColorHomozygoteGG_, tagType::onReads, true},
      {"homozygoteTT", &sorvelResources::soTagColorHomozygoteTT_, tagType::onReads, true},
      {"heterozygoteAC", &sorvelResources::soTagColorHeterozygoteAC_, tagType::onReads, true},
      {"heterozygoteAG", &sorvelResources::soTagColorHeterozygoteAG_, tagType::onReads, true},
      {"heterozygoteAT", &sorvelResources::soTagColorHeterozygoteAT_, tagType::onReads, true},
      {"heterozygoteCG", &sorvelResources::soTagColorHeterozygoteCG_, tagType::onReads, true},
      {"heterozygoteCT", &sorvelResources::soTagColorHeterozygoteCT_, tagType::onReads, true},
      {"heterozygoteGT", &sorvelResources::soTagColorHeterozygoteGT_, tagType::onReads, true},
      {"repeat", &sorvelResources::soTagColorRepeat_, tagType::onConsensus, true},
      {"polyOmbryRank1", &sorvelResources::soTagColorPolyOmbryRank1_, tagType::onConsensus, false},
      {"polyOmbryRank2", &sorvelResources::soTagColorPolyOmbryRank2_, tagType::onConsensus, false},
      {"polyOmbryRank3", &sorvelResources::soTagColorPolyOmbryRank3_, tagType::onConsensus, false},
      {"polyOmbryRank4", &sorvelResources::soTagColorPolyOmbryRank4_, tagType::onConsensus, false},
      {"polyOmbryRank5", &sorvelResources::soTagColorPolyOmbryRank5_, tagType::onConsensus, false},
      {"polyOmbryRank6", &sorvelResources::soTagColorPolyOmbryRank6_, tagType::onConsensus, false},
      {"indelSite", &sorvelResources::soTagColorIndelSite_, tagType::onConsensus, true},
      {"heterozygoteIndel", &sorvelResources::soTagColorHeterozygoteIndel_, tagType::onReads, true},
      {"homozygoteIndel", &sorvelResources::soTagColorHomozygoteIndel_, tagType::onReads, true},
      {"polymorphismConfirmed", &sorvelResources::soTagColorPolymorphismConfirmed_, tagType::onReadsAndConsensus, true},
      {"matchElsewhereHighQual", &sorvelResources::soTagColorMatchElsewhereHighQual_, tagType::onReadsAndConsensus, false},
      {"matchElsewhereLowQual", &sorvelResources::soTagColorMatchElsewhereLowQual_, tagType::onReadsAndConsensus, false},
      {"G_dropout", &sorvelResources::soTagColorG_dropout_, tagType::onReads, true},
      {"markedHighQuality", &sorvelResources::soTagColorMarkedHighQuality_, tagType::onReads, false},
      {"markedLowQuality", &sorvelResources::soTagColorMarkedLowQuality_, tagType::onReads, false},
      {"pelorunExp", &sorvelResources::soTagColorPelorunExp_, tagType::onConsensus, false},
      {"doNotFinish", &sorvelResources::soTagColorDoNotFinish_, tagType::onReadsAndConsensus, true},
      {"doNotDoPCR", &sorvelResources::soTagColorDoNotDoPCR_, tagType::onReadsAndConsensus, true},
      {"sorvelFixedGoldenPath", &sorvelResources::soTagColorSorvelFixedGoldenPath_, tagType::onReadsAndConsensus, false},
      {"cloneEnd", &sorvelResources::soTagColorCloneEnd_, tagType::onReadsAndConsensus, false},
      {"editable", &sorvelResources::soTagColorEditable_, tagType::onConsensus, true},
      {"contigEndPair", &sorvelResources::soTagColorContigEndPair_, tagType::onConsensus, false},
      {"changedGenotype", &sorvelResources::soTagColorChangedGenotype_, tagType::onReads, false},
      {"startNumberingConsensus", &sorvelResources::soTagColorStartNumberingConsensus_, tagType::onReadsAndConsensus, false},
      {"referenceSequence", &sorvelResources::soTagColorReferenceSequence_, tagType::onReads, true},
      {"join", &sorvelResources::soTagColorJoin_, tagType::onConsensus, false},
      {"seqMatch", &sorvelResources::soTagColorSeqMatch_, tagType::onConsensus, false},
      {"automatedEdit", &sorvelResources::soTagColorAutomatedEdit_, tagType::onConsensus, false},
  };
  // Custom read types are registered on reads only and always as types the user may add; the
  // consensus table below is handled the same way on the consensus.
  static const customTagType aCustomRead[] = {
      {&sorvelResources::soCustomTag1_, &sorvelResources::soTagColorCustomTag1_},
      {&sorvelResources::soCustomTag2_, &sorvelResources::soTagColorCustomTag2_},
      {&sorvelResources::soCustomTag3_, &sorvelResources::soTagColorCustomTag3_},
      {&sorvelResources::soCustomTag4_, &sorvelResources::soTagColorCustomTag4_},
      {&sorvelResources::soCustomTag5_, &sorvelResources::soTagColorCustomTag5_},
      {&sorvelResources::soCustomTag6_, &sorvelResources::soTagColorCustomTag6_},
      {&sorvelResources::soCustomTag7_, &sorvelResources::soTagColorCustomTag7_},
      {&sorvelResources::soCustomTag8_, &sorvelResources::soTagColorCustomTag8_},
      {&sorvelResources::soCustomTag9_, &sorvelResources::soTagColorCustomTag9_},
      {&sorvelResources::soCustomTag10_, &sorvelResources::soTagColorCustomTag10_},
      {&sorvelResources::soCustomTag11_, &sorvelResources::soTagColorCustomTag11_},
      {&sorvelResources::soCustomTag12_, &sorvelResources::soTagColorCustomTag12_},
      {&sorvelResources::soCustomTag13_, &sorvelResources::soTagColorCustomTag13_},
      {&sorvelResources::soCustomTag14_, &sorvelResources::soTagColorCustomTag14_},
      {&sorvelResources::soCustomTag15_, &sorvelResources::soTagColorCustomTag15_},
  };
  // Entries are paired by number: custom consensus tag n takes its colour from the consensus
  // colour member with the same number.
  static const customTagType aCustomConsensus[] = {
      {&sorvelResources::soCustomConsensusTag1_, &sorvelResources::soTagColorCustomConsensusTag1_},
      {&sorvelResources::soCustomConsensusTag2_, &sorvelResources::soTagColorCustomConsensusTag2_},
      {&sorvelResources::soCustomConsensusTag3_, &sorvelResources::soTagColorCustomConsensusTag3_},
      {&sorvelResources::soCustomConsensusTag4_, &sorvelResources::soTagColorCustomConsensusTag4_},
      {&sorvelResources::soCustomConsensusTag5_, &sorvelResources::soTagColorCustomConsensusTag5_},
      {&sorvelResources::soCustomConsensusTag6_, &sorvelResources::soTagColorCustomConsensusTag6_},
      {&sorvelResources::soCustomConsensusTag7_, &sorvelResources::soTagColorCustomConsensusTag7_},
      {&sorvelResources::soCustomConsensusTag8_, &sorvelResources::soTagColorCustomConsensusTag8_},
      {&sorvelResources::soCustomConsensusTag9_, &sorvelResources::soTagColorCustomConsensusTag9_},
      {&sorvelResources::soCustomConsensusTag10_, &sorvelResources::soTagColorCustomConsensusTag10_},
      {&sorvelResources::soCustomConsensusTag11_, &sorvelResources::soTagColorCustomConsensusTag11_},
      {&sorvelResources::soCustomConsensusTag12_, &sorvelResources::soTagColorCustomConsensusTag12_},
      {&sorvelResources::soCustomConsensusTag13_, &sorvelResources::soTagColorCustomConsensusTag13_},
      {&sorvelResources::soCustomConsensusTag14_, &sorvelResources::soTagColorCustomConsensusTag14_},
      {&sorvelResources::soCustomConsensusTag15_, &sorvelResources::soTagColorCustomConsensusTag15_},
  };

  // The new tagTypes object is neither deleted nor returned here, and the calls after the three
  // loops are not passed it.
  tagTypes* pTagTypes = new tagTypes;
  // For example, the "oligo" row registers a consensus-only type that the user may add, coloured
  // by the record's soTagColorOligo_ at the time of the call.
  for (const builtInTagType& t : aBuiltIn)
    pTagTypes->assignValidTagType(t.szName, pResources->*t.psoColor, t.eReadOrConsensus, t.bUserCanAdd);
  // Custom names are passed as the record holds them, empty or not, and whatever
  // assignValidTagType does with such a name applies.
  for (const customTagType& t : aCustomRead)
    pTagTypes->assignValidTagType(pResources->*t.psoName, pResources->*t.psoColor, tagType::onReads, true);
  for (const customTagType& t : aCustomConsensus)
    pTagTypes->assignValidTagType(pResources->*t.psoName, pResources->*t.psoColor, tagType::onConsensus, true);

  // Types from the file come after all 86 table entries. If the file-name setting is empty,
  // saveTagTypesFromFile reads nothing.
  saveTagTypesFromFile(pResources->filFileOfTagTypes_);
  addTearTagType();

  // The hide list and show flag are applied only after every type above has been registered,
  // including those from the file and the tear tag.
  pTagTypes->setTagTypesToHide(pResources->soListOfTagTypesToHide_.data());
  // Showing all tags is set to the opposite of the hide-at-start-up setting.
  pTagTypes->bShowAllTags_ = !pResources->bHideSomeTagTypesAtStartup_;
}
