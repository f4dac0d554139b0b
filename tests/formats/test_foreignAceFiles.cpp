// Ace files as other assemblers write them (MIRA): read tags after any read
// without being counted on its RD line, consensus tags inside their contig,
// tag types of their own and DS items of their own. Nothing of it is lost:
// the tags are read, their types are added to the table once the file is
// read (with one report of what was added), and the DS items are kept.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "aceTestSupport.h"
#include "contig.h"
#include "locatedFragment.h"
#include "tag.h"
#include "tagRecords.h"
#include "toolkitHooks.h"

namespace {

const std::string soMiraLike =
    "AS 1 2\n\nCO C1 8 2 1 U\nACGTACGT\n\nBQ\n 10 20 30 40 50 60 70 80\n\nAF r1 U 1\nAF r2 U 3\nBS 1 8 r1\n\n"
    "CT{\nC1 MIRA MIRA 1 5 020202:121212 NoTrans\nCOMMENT{\nAssembled with MIRA\nC}\n}\n\n"
    "RD r1 8 0 0\nACGTACGT\n\nQA 1 8 1 8\n"
    "DS TEMPLATE: t1_1 CHROMAT_FILE: r1 PHD_FILE: r1.phd.1 TIME: Sat Jan  1 11:11:11 MEST 2000\n"
    "RT{\nr1 HAF3 MIRA 1 4 020202:121212\n}\n\n"
    "RT{\nr1 comment sorvel 2 3 020202:121212\n}\n\n"
    "RD r2 6 0 0\nGTACGT\n\nQA 1 6 1 6\n"
    "DS CHROMAT_FILE: r2 PHD_FILE: r2.phd.1 CHEM: term TIME: Thu Mar 19 18:38:28 2008 TEMPLATE: t2_1 LIB: 3k\n"
    "RT{\nr2 HAF5 MIRA 2 6 020202:121212\n}\n\n"
    "CT{\nC1 H454 MIRA 3 3 020202:121212 NoTrans\n}\n\n";

std::vector<std::string>* pAdded = nullptr;
std::vector<std::string>* pShownForeign = nullptr;

tagType* pRecordAddedType(const RWCString& soName, bool bOnReads, bool bOnConsensus) {
  pAdded->push_back(std::string(soName.data()) + (bOnReads ? " reads" : "") + (bOnConsensus ? " consensus" : ""));
  return nullptr;
}

struct foreignAceFixture : ::testing::Test {
  std::vector<std::string> aAdded, aShown;
  tempDirectory dir;
  void SetUp() override {
    pAdded = &aAdded;
    pShownForeign = &aShown;
    getTagHooks().pfnAddTagTypeFoundInFile = pRecordAddedType;
    getToolkitHooks().pfnPopupErrorMessage = [](const char* sz) { pShownForeign->push_back(sz); };
  }
  void TearDown() override {
    getTagHooks().pfnAddTagTypeFoundInFile = nullptr;
    getToolkitHooks().pfnPopupErrorMessage = nullptr;
  }
};

std::multiset<std::string> typesOf(const RWTPtrOrderedVector<tag>& aTags) {
  std::multiset<std::string> a;
  for (int n = 0; n < aTags.length(); ++n) a.insert(aTags[size_t(n)]->soType_.data());
  return a;
}

TEST_F(foreignAceFixture, TagsAmongTheContigsAndTheirTypesAreKept) {
  const std::string soPath = dir.writeFile("mira.ace", soMiraLike);
  Assembly assembly(FileName(soPath.c_str()));
  ASSERT_EQ(soLoadAce(assembly, soPath), "");
  EXPECT_TRUE(aShown.empty()) << aShown[0];
  Contig* pContig = assembly.dapContigs_[0];
  LocatedFragment* pR1 = pContig->pLocFragGetByName("r1");
  LocatedFragment* pR2 = pContig->pLocFragGetByName("r2");
  EXPECT_EQ(typesOf(pR1->aTags_), (std::multiset<std::string>{"HAF3", "comment"}));
  EXPECT_EQ(typesOf(pR2->aTags_), (std::multiset<std::string>{"HAF5"}));
  EXPECT_EQ(typesOf(pContig->aConsensusTags_), (std::multiset<std::string>{"MIRA", "H454"}));
  // read positions become consensus positions; the rest as written
  const tag* pHaf5 = pR2->aTags_[0];
  EXPECT_EQ(pHaf5->nPaddedConsPosStart_, 4);
  EXPECT_EQ(pHaf5->nPaddedConsPosEnd_, 8);
  EXPECT_EQ(std::string(pHaf5->soSource_.data()), "MIRA");
  EXPECT_EQ(std::string(pHaf5->soDate_.data()), "020202:121212");
  for (int n = 0; n < pContig->aConsensusTags_.length(); ++n)
    if (pContig->aConsensusTags_[size_t(n)]->soType_ == "MIRA") {
      EXPECT_EQ(std::string(pContig->aConsensusTags_[size_t(n)]->soComment_.data()), "Assembled with MIRA");
      EXPECT_TRUE(pContig->aConsensusTags_[size_t(n)]->bNoTrans_);
    }

  // the DS items the program does not use, before, between and after
  // those it uses, and the TIME text as written
  ASSERT_TRUE(pR1->pDSExtras_ && pR2->pDSExtras_);
  EXPECT_EQ(std::string(pR1->pDSExtras_->soItemsBefore.data()), "TEMPLATE: t1_1");
  EXPECT_EQ(std::string(pR1->pDSExtras_->soItemsBeforeTime.data()), "");
  EXPECT_EQ(std::string(pR1->pDSExtras_->soItemsAfter.data()), "");
  EXPECT_EQ(std::string(pR1->soPHDTimeStamp_.data()), "Sat Jan 1 11:11:11 2000");
  EXPECT_EQ(std::string(pR1->pDSExtras_->soTimeAsRead.data()), "Sat Jan  1 11:11:11 MEST 2000");
  EXPECT_EQ(std::string(pR2->pDSExtras_->soItemsBefore.data()), "");
  EXPECT_EQ(std::string(pR2->pDSExtras_->soItemsBeforeTime.data()), "CHEM: term");
  EXPECT_EQ(std::string(pR2->pDSExtras_->soItemsAfter.data()), "TEMPLATE: t2_1 LIB: 3k");
  EXPECT_EQ(std::string(pR2->pDSExtras_->soTimeAsRead.data()), "");

  // the types the table lacks are added once, with where their tags stand,
  // and one report says so
  const RWCString soReport = soRegisterTagTypesFoundInFile(&assembly);
  EXPECT_EQ(aAdded, (std::vector<std::string>{"H454 consensus", "HAF3 reads", "HAF5 reads", "MIRA consensus"}));
  ASSERT_EQ(aShown.size(), 1u);
  EXPECT_EQ(aShown[0], std::string(soReport.data()));
  EXPECT_NE(aShown[0].find("tags of types that sorvel did not know"), std::string::npos);
  EXPECT_NE(aShown[0].find("\nHAF3: 1 read tags, 0 consensus tags\n"), std::string::npos) << aShown[0];
  EXPECT_NE(aShown[0].find("\nH454: 0 read tags, 1 consensus tags\n"), std::string::npos) << aShown[0];
  EXPECT_EQ(aShown[0].find("comment:"), std::string::npos);
}

// A faulty tag block among the contigs is shown and the load goes on, as
// after the contigs; the blocks after it are still read.
TEST_F(foreignAceFixture, AFaultyTagBlockAmongTheContigsIsShownAndTheLoadGoesOn) {
  std::string soAce = soMiraLike;
  const std::string soBad = "RT{\nr9 HAF3 MIRA 1 4 020202:121212\n}\n\n";
  soAce.insert(soAce.find("RD r2"), soBad);
  const std::string soPath = dir.writeFile("bad.ace", soAce);
  Assembly assembly(FileName(soPath.c_str()));
  ASSERT_EQ(soLoadAce(assembly, soPath), "");
  ASSERT_EQ(aShown.size(), 1u);
  EXPECT_NE(aShown[0].find("RT read tag references read r9 which cannot be found in the assembly"), std::string::npos)
      << aShown[0];
  Contig* pContig = assembly.dapContigs_[0];
  EXPECT_EQ(pContig->pLocFragGetByName("r2")->aTags_.length(), 1);
  EXPECT_EQ(pContig->aConsensusTags_.length(), 2);
}

}  // namespace
