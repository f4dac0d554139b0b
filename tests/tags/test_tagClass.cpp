/*
 * Exercises the tag base class and oligoTag on a small contig with one read. It covers the date
 * form each kind of tag gets and whether a type name finds a user-defined type. It also covers
 * navigator texts cut to a width, the oligo's 3' end under complementing, position checks reported
 * through the popup hook, and a user-defined read tag asking for its fields through a hook.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "baseTables.h"
#include "contig.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "tag.h"
#include "tagsTestSupport.h"
#include "toolkitHooks.h"

namespace {

std::string sLastPopup;
void recordPopup(const char* sz) { sLastPopup = sz; }

struct contigWithRead {
  std::unique_ptr<Contig> pContig;
  LocatedFragment* pRead;
  contigWithRead() {
    pTestTagTypes();
    setComplementBaseTable();
    pContig.reset(new Contig(RWCString("Contig3"), nullptr));
    RWCString so("acgt*acgtacgtacgtacg");  // one pad at padded 5
    pContig->setSequence(so);
    pContig->updateFirstAndLastDisplayableContigPos();
    pContig->setUnpaddedPositionsArray();
    // readA starts at padded contig position 3, and its ten padded bases reach position 12. With
    // the contig pad at 5, that is unpadded 3 to 11, the bounds the read-tag check reports below.
    pRead = new LocatedFragment(RWCString("readA"), false, pContig.get(), 3);
    RWCString soRead("gt*acgtacg");
    pRead->setSequence(soRead);
    pContig->addLocatedFragment(pRead);
  }
  ~contigWithRead() {
    pContig.reset();
    delete pRead;
  }
};

TEST(TagClass, DatesTypesAndExtraInformation) {
  contigWithRead f;
  tag onRead(f.pRead, nullptr, "comment", 3, 4, true, "", "sorvel", "", false);
  tag onCons(nullptr, f.pContig.get(), "cloneCheck", 3, 4, false, "", "sorvel", "", false);
  // A read tag gets a 17-character date with a space at index 8, and a consensus tag gets a
  // 13-character one.
  EXPECT_EQ(onRead.soDate_.length(), 17);
  EXPECT_EQ(onRead.soDate_[8], ' ');
  EXPECT_EQ(onCons.soDate_.length(), 13);
  EXPECT_EQ(onRead.pContig_, f.pContig.get());
  // A type name finds a user-defined type only if it is declared, as cloneCheck is in the test
  // tag-types file; comment and notAType are not.
  EXPECT_EQ(onRead.pUserDefinedTagType_, nullptr);
  EXPECT_FALSE(onRead.bTagHasExtraInformation());
  EXPECT_NE(onCons.pUserDefinedTagType_, nullptr);
  EXPECT_TRUE(onCons.bTagHasExtraInformation());
  tag unknown(nullptr, f.pContig.get(), "notAType", 3, 4, false, "", "sorvel", "", false);
  EXPECT_EQ(unknown.pUserDefinedTagType_, nullptr);
}

TEST(TagClass, NavigatorTexts) {
  contigWithRead f;
  tag t(nullptr, f.pContig.get(), "comment", 1, 2, false, std::string(60, 'c').c_str(), "sorvel", "", false);
  // 60 comment characters at width 50 give 47 characters and three dots; at width 3 the result is
  // empty.
  EXPECT_EQ(std::string(t.soGetExtraInformationForNavigator(50).data()), std::string(47, 'c') + "...");
  EXPECT_STREQ(t.soGetExtraInformationForNavigator(3).data(), "");
  t.soComment_ = "abc";
  t.soMiscData_ = "def";
  EXPECT_STREQ(t.soGetExtraInformationForNavigator(50).data(), "abcdef");

  oligoTag o(f.pContig.get(), 2, 9, "sorvel", "", false, "name12", "acgt", 55, false, "t1 t2", "abc");
  const std::string s = o.soGetExtraInformationForNavigator(1000).data();
  // The oligo's text is the comment padded to 18 columns, a space, the name padded to 15, a space
  // and the templates: 18 + 1 + 15 + 1 + 5 = 40 characters.
  EXPECT_EQ(s, "abc" + std::string(15, ' ') + " name12" + std::string(9, ' ') + " t1 t2");
  EXPECT_EQ(s.size(), 40u);
}

TEST(TagClass, OligoThreePrimeEndFollowsTheContigOrientation) {
  contigWithRead f;
  oligoTag o(f.pContig.get(), 6, 9, "sorvel", "", false, "p.1", "acgt", 55, false, "clone", "");
  // The 3' end is the end position while the contig is uncomplemented and the start once it is
  // complemented; flipping the oligo moves it back to the end.
  EXPECT_TRUE(o.bIsThisThe3PrimeEnd(9));
  EXPECT_FALSE(o.bIsThisThe3PrimeEnd(6));
  f.pContig->bComplemented_ = true;
  EXPECT_TRUE(o.bIsThisThe3PrimeEnd(6));
  o.flipOrientation();
  EXPECT_TRUE(o.bIsThisThe3PrimeEnd(9));
}

TEST(TagClass, CheckingTypedPositions) {
  contigWithRead f;
  getToolkitHooks().pfnPopupErrorMessage = recordPopup;
  tag edit(nullptr, f.pContig.get(), "edit", 6, 7, false, "", "sorvel", "", false);
  struct {
    int nStart, nEnd;
    bool bOK;
    const char* szMessage;
  } aCases[] = {
      {20, 10, false, "Please help me out by making the start position <= end position"},
      {0, 3, false, "Tag's Start and End Consensus Positions must be between 1 and 19 "},
      {5, 7, false, "you can't delete or modify edit tags"},
      {5, 6, true, ""},
  };
  for (auto& c : aCases) {
    sLastPopup = "";
    // Positions are typed unpadded, so 5 to 6 are padded 6 to 7, the edit tag's own span; only
    // that range passes, and any change to an edit tag is refused. The start > end check comes
    // before the range check, whose bounds 1 and 19 are the 20 padded bases less the pad.
    EXPECT_EQ(edit.bCheckTag(c.nStart, c.nEnd), c.bOK);
    EXPECT_EQ(sLastPopup, c.szMessage);
  }
  tag onRead(f.pRead, nullptr, "comment", 6, 7, false, "", "sorvel", "", false);
  sLastPopup = "";
  EXPECT_FALSE(onRead.bCheckTag(2, 5));
  EXPECT_EQ(sLastPopup, "Tag's Start and End Consensus Positions must be between 3 and 11 ");
  getToolkitHooks().pfnPopupErrorMessage = nullptr;
  // Contig35-6 is the contig name Contig3 followed directly by the unpadded span 5-6.
  EXPECT_STREQ(onRead.soGetBasicInformation().data(),
               (std::string("comment Contig35-6 on read readA source: sorvel date: ") + onRead.soDate_.data()).c_str());
}

bool bCancelNextForm = false;
void fakeForm(tag*, bool& bCancelled) { bCancelled = bCancelNextForm; }

TEST(TagClass, AReadTagOfAUserDefinedTypeAsksForItsFields) {
  contigWithRead f;
  getTagHooks().pfnAskUserForExtraTagInformation = fakeForm;
  bool bCancelled = false;
  // A cancelled form makes pCreateReadTag return null and report the cancel; otherwise it returns
  // the tag.
  for (bool bCancel : {false, true}) {
    bCancelNextForm = bCancel;
    std::unique_ptr<tag> p(
        tagTypes::pGlobalTagTypes_->pCreateReadTag("cloneCheck", "c", 3, 4, f.pRead, true, bCancelled));
    EXPECT_EQ(bCancelled, bCancel);
    EXPECT_EQ(p == nullptr, bCancel);
  }
  getTagHooks().pfnAskUserForExtraTagInformation = nullptr;
}

}  // namespace
