/*
 * Checks the global tag-type table: its contents when built from a resource record, exact-name
 * lookups, the hidden-type list, field-count rules for user-defined types, and the tag factories
 * and duplication. Tests that build the table from settings run in a child process through
 * expectInChild, because constructing a second table ends the process. The other tests share the
 * table returned by pTestTagTypes. Changes made there can carry over into later tests unless a
 * test restores them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "contig.h"
#include "oligoTag.h"
#include "tag.h"
#include "tagsTestSupport.h"
#include "userDefinedTagField.h"
#include "vek_exception.h"

namespace {

// Runs the check in a child process with its own table; the child ends
// with status 0 when every expectation held.
void expectInChild(const std::function<void()>& check) {
  // EXPECT_EXIT runs the block in a child process, so the table it builds never reaches the
  // parent. The child's exit code turns any failed expectation into a nonzero status, which the
  // parent then reports. The empty pattern accepts any stderr output.
  EXPECT_EXIT(
      {
        forgetParentsTagTypes();
        check();
        exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TagTypeTable, DefaultsGiveTheBuiltInTypesTearAndTheHiddenList) {
  expectInChild([] {
    sorvelResources record = defaultRecord();
    // A comment color set in the record replaces the built-in color, as the "comment" row below
    // expects.
    record.soTagColorComment_ = "hotpink";
    saveTagTypes(&record);
    tagTypes* p = tagTypes::pGlobalTagTypes_;
    // 57 is the default type count, including tear. The loop allows equal neighbours, since it
    // only checks that no entry sorts before the one preceding it.
    EXPECT_EQ(p->dapTagTypes_.length(), 57);
    for (int n = 1; n < p->dapTagTypes_.length(); ++n)
      EXPECT_FALSE(*p->dapTagTypes_[n] < *p->dapTagTypes_[n - 1]);
    // Each row gives a type's expected color, whether it goes on reads, consensus or both, and
    // whether users may add it.
    struct { const char* szName; const char* szColor; tagType::readOrConsensusType e; bool bAdd; } aCases[] = {
        {"edit", "DarkOliveGreen1", tagType::onReadsAndConsensus, false},
        {"comment", "hotpink", tagType::onReadsAndConsensus, true},
        {"oligo", "Yellow", tagType::onConsensus, true},
        {"G_dropout", "Plum1", tagType::onReads, true},
        {"doNotFinish", "saddle brown", tagType::onReadsAndConsensus, true},
        {"automatedEdit", "paleturquoise1", tagType::onConsensus, false},
        {"tear", "magenta", tagType::onConsensus, false},
    };
    for (auto& c : aCases) {
      tagType* pType = p->pGetTagType(c.szName);
      ASSERT_NE(pType, nullptr) << c.szName;
      EXPECT_STREQ(pType->soColor_.data(), c.szColor);
      EXPECT_EQ(pType->eReadOrConsensus_, c.e) << c.szName;
      EXPECT_EQ(pType->bUserCanAdd_, c.bAdd) << c.szName;
    }
    tagType* pTear = p->pGetTagType("tear");
    // tear must be user-defined before the static_cast below is valid. It carries exactly one
    // field type.
    ASSERT_TRUE(pTear->bIsAUserDefinedTagType());
    auto* pTearType = static_cast<userDefinedTagType*>(pTear);
    ASSERT_EQ(pTearType->aUserDefinedTagFieldType_.length(), 1);
    EXPECT_STREQ(pTearType->aUserDefinedTagFieldType_[0]->soFieldName_.data(), "other_tear_tag");
    // The list keeps a comma at both ends so that a lookup can match whole names only.
    EXPECT_STREQ(p->soTagTypesToHide_.data(), ",matchElsewhereHighQual,matchElsewhereLowQual,");
    EXPECT_TRUE(p->bShowAllTags_);
  });
}

TEST(TagTypeTable, ACustomTagSettingAddsExactlyOneType) {
  expectInChild([] {
    sorvelResources record = defaultRecord();
    record.soCustomTag3_ = "myReadTag";
    record.soTagColorCustomTag3_ = "blue";
    record.soCustomConsensusTag15_ = "myConsTag";
    record.bHideSomeTagTypesAtStartup_ = true;
    saveTagTypes(&record);
    tagTypes* p = tagTypes::pGlobalTagTypes_;
    // Each custom setting adds one type: 57 + 2 = 59. A soCustomTag slot gives a read type and a
    // soCustomConsensusTag slot gives a consensus type.
    EXPECT_EQ(p->dapTagTypes_.length(), 59);
    EXPECT_EQ(p->pGetTagType("myReadTag")->eReadOrConsensus_, tagType::onReads);
    EXPECT_TRUE(p->pGetTagType("myReadTag")->bUserCanAdd_);
    EXPECT_EQ(p->pGetTagType("myConsTag")->eReadOrConsensus_, tagType::onConsensus);
    // bHideSomeTagTypesAtStartup_ set in the record turns bShowAllTags_ off, in contrast with the
    // default seen above.
    EXPECT_FALSE(p->bShowAllTags_);
  });
}

TEST(TagTypeTable, ASecondTableEndsTheProcess) {
  pTestTagTypes();
  // pTestTagTypes makes sure one table exists, so `new tagTypes` hits the second-constructor check
  // and exits with status 255.
  EXPECT_EXIT(new tagTypes, ::testing::ExitedWithCode(255), "Fatal program error:  tagTypes ctor called twice. ");
}

TEST(TagTypeTable, LookupsAreExactAndDuplicatesStay) {
  tagTypes* p = pTestTagTypes();
  EXPECT_TRUE(p->bIsAValidTagType("comment"));
  // Lookups are case-sensitive: "Comment" matches nothing.
  EXPECT_FALSE(p->bIsAValidTagType("Comment"));
  EXPECT_EQ(p->pGetTagType("Comment"), nullptr);
  const int nBefore = p->dapTagTypes_.length();
  // An empty name adds nothing. A repeated name is stored again rather than merged, so two calls
  // add two entries.
  p->assignValidTagType("", "red", tagType::onReads, true);
  EXPECT_EQ(p->dapTagTypes_.length(), nBefore);
  p->assignValidTagType("twiceNamed", "red", tagType::onReads, true);
  p->assignValidTagType("twiceNamed", "blue", tagType::onReads, true);
  EXPECT_EQ(p->dapTagTypes_.length(), nBefore + 2);
  EXPECT_TRUE(p->bIsAValidTagType("twiceNamed"));
  try {
    // An unknown name throws ProgramLogicError. ADD_FAILURE is reached only if no exception is
    // thrown.
    p->pGetGuiColorTextForTagType("noSuchType");
    ADD_FAILURE();
  } catch (const ProgramLogicError& e) {
    EXPECT_TRUE(e.soMessage_.bStartsWith("could not find tag type \"noSuchType\" at "));
  }
}

TEST(TagTypeTable, HiddenTypesMatchWholeNames) {
  tagTypes* p = pTestTagTypes();
  const RWCString soSaved = p->soTagTypesToHide_;
  // Whitespace-separated names become a comma-wrapped list: "alpha  beta" gives ",alpha,beta,". An
  // empty list and a null pointer both give an empty string.
  struct { const char* szList; const char* szExpected; } aCases[] = {
      {"alpha  beta", ",alpha,beta,"}, {"", ""}, {nullptr, ""}, {"ab", ",ab,"}};
  for (auto& c : aCases) {
    p->setTagTypesToHide(c.szList);
    EXPECT_STREQ(p->soTagTypesToHide_.data(), c.szExpected);
  }
  EXPECT_TRUE(p->bAreTagsOfThisTypeHidden("ab"));
  // "a" is not hidden even though it is a substring of "ab", because the search looks for ",a,".
  EXPECT_FALSE(p->bAreTagsOfThisTypeHidden("a"));
  EXPECT_FALSE(p->bAreTagsOfThisTypeHidden("b"));
  // Restores the shared table's list for later tests.
  p->soTagTypesToHide_ = soSaved;
}

TEST(TagTypeTable, FieldCountsFollowTheRepeatCodes) {
  pTestTagTypes();
  userDefinedTagType type("counted", "red", nullptr, tagType::onConsensus, true);
  // Per the messages below, code 1 means exactly one copy, 2 means zero or one, and 4 means one or
  // more. The field using code 3 passes with no copies.
  struct { const char* szName; int nCode; } aFields[] = {{"one", 1}, {"maybe", 2}, {"any", 3}, {"some", 4}};
  for (auto& f : aFields) {
    auto* p = new userDefinedTagFieldType;
    p->soFieldName_ = f.szName;
    p->eFieldType_ = userDefinedTagFieldType::eInteger;
    p->nRepeatCode_ = f.nCode;
    type.aUserDefinedTagFieldType_.append(p);
  }
  auto field = [&](int nType) {
    auto* p = new userDefinedIntegerTagField;
    p->pUserDefinedTagFieldType_ = type.aUserDefinedTagFieldType_[nType];
    return static_cast<userDefinedTagField*>(p);
  };
  RWCString soError = "untouched";
  // A null list counts as zero copies of every field, and the first field that breaks its rule is
  // reported.
  EXPECT_FALSE(type.bCorrectNumberOfEachField(nullptr, soError));
  EXPECT_STREQ(soError.data(), "one must have exactly one copy but found 0 copies so far");

  RWTPtrOrderedVector<userDefinedTagField> a;
  a.append(field(0));
  a.append(field(1));
  a.append(field(1));
  // One "one" and two "maybe" fields fail on "maybe". After one "maybe" is removed, "some" fails
  // with zero copies.
  EXPECT_FALSE(type.bCorrectNumberOfEachField(&a, soError));
  EXPECT_STREQ(soError.data(), "maybe must have 0 or one copy but found 2 copies so far");
  deleteUserDefinedTagField(a.removeLast());
  EXPECT_FALSE(type.bCorrectNumberOfEachField(&a, soError));
  EXPECT_STREQ(soError.data(), "some must have 1 or more copies but found none");
  a.append(field(3));
  // Resetting shows that a passing check leaves soError unchanged.
  soError = "untouched";
  EXPECT_TRUE(type.bCorrectNumberOfEachField(&a, soError));
  EXPECT_STREQ(soError.data(), "untouched");
  for (int n = 0; n < a.length(); ++n) deleteUserDefinedTagField(a[n]);
  for (int n = 0; n < type.aUserDefinedTagFieldType_.length(); ++n) delete type.aUserDefinedTagFieldType_[n];
}

TEST(TagTypeTable, FactoriesAndDuplicates) {
  tagTypes* p = pTestTagTypes();
  Contig contig(RWCString("Contig7"), nullptr);
  RWCString soBases("acgtacgtac");
  contig.setSequence(soBases);
  bool bCancelled = true;
  for (bool bComplemented : {false, true}) {
    contig.bComplemented_ = bComplemented;
    // The misc data is "C" or "U", depending on whether the contig is complemented, followed by
    // the last argument. The date is 13 characters, the same length as the fixed date string used
    // below.
    std::unique_ptr<tag> pTag(p->pCreateConsensusTag("contigName", "c", 2, 4, &contig, false, bCancelled, "Contig9"));
    ASSERT_TRUE(pTag);
    EXPECT_FALSE(bCancelled);
    EXPECT_STREQ(pTag->soMiscData_.data(), bComplemented ? "CContig9" : "UContig9");
    EXPECT_STREQ(pTag->soSource_.data(), "sorvel");
    EXPECT_EQ(pTag->soDate_.length(), 13);
  }
  contig.bComplemented_ = false;

  tag plain(nullptr, &contig, "comment", 1, 3, false, "keep me", "sorvel", "130828:140509", false);
  plain.soMiscData_ = "misc";
  // The copy's source becomes the original source plus "_duplicated_from_" plus the original
  // source again. The comment, date and misc data are carried over unchanged.
  std::unique_ptr<tag> pCopy(p->pDuplicateTag(&plain));
  ASSERT_TRUE(pCopy);
  EXPECT_STREQ(pCopy->soSource_.data(), "sorvel_duplicated_from_sorvel");
  EXPECT_STREQ(pCopy->soComment_.data(), "keep me");
  EXPECT_STREQ(pCopy->soDate_.data(), "130828:140509");
  EXPECT_STREQ(pCopy->soMiscData_.data(), "misc");
  plain.nID_ = 4;
  // With nID_ set to 4, no copy is made and null is returned.
  EXPECT_EQ(p->pDuplicateTag(&plain), nullptr);

  oligoTag oligo(&contig, 2, 5, "sorvel", "130828:140509", false, "proj.3", "acgt", 58, true, "t1 t2", "");
  // Duplicating an oligo tag keeps the oligoTag type along with its name and complement flag.
  std::unique_ptr<tag> pOligoCopy(p->pDuplicateTag(&oligo));
  auto* pO = dynamic_cast<oligoTag*>(pOligoCopy.get());
  ASSERT_NE(pO, nullptr);
  EXPECT_STREQ(pO->soOligoName_.data(), "proj.3");
  EXPECT_TRUE(pO->bComplementedWithRespectToWayQuelpCreatedContig_);
}

}  // namespace
