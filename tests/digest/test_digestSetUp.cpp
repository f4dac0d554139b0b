// The checks of the digest set-up dialog's answers, without widgets: the
// enzymes taken from both lists, and each way of saying what to digest,
// with the message each mistake gives and what the next dialog remembers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assembly.h"
#include "contig.h"
#include "digestSetUp.h"
#include "featuresTestSupport.h"
#include "modelParameters.h"

namespace {

// Each test gets fresh parameters whose common enzyme list is BglII then EcoRV, and an assembly of
// three contigs; Contig5 holds 800 bases and Contig3 and Contig12 hold 1200, which become the
// upper bounds in the position messages.
class DigestSetUp : public ::testing::Test {
 protected:
  std::unique_ptr<Assembly> pAssembly;
  void SetUp() override {
    pFeaturesTestParameters();
    sorvelParameters* pCP = pModelParameters();
    pCP->soCommonRestrictionEnzymes_ = "BglII EcoRV";
    // The enzyme list is rebuilt from the string just set, so the common selections below refer to
    // these two names.
    pCP->makeListOfRestrictionEnzymes();
    pAssembly.reset(new Assembly(FileName("setUp.fasta.screen.ace.1")));
    for (const char* sz : {"Contig3", "Contig5", "Contig12"}) {
      Contig* p = new Contig(RWCString(sz), pAssembly.get());
      RWCString so(std::string(std::string(sz) == "Contig5" ? 800 : 1200, 'a').c_str());
      p->setSequence(so);
      pAssembly->addContig(p);
    }
  }
  // Builds answers for digesting part of the clone with the first common enzyme (BglII) chosen, so
  // only the contig chain and the two positions vary between cases.
  digestSetUpAnswers partOfClone(const char* szChain, const char* szLeft, const char* szRight) {
    digestSetUpAnswers a;
    a.aCommonSelected = {1};
    a.bPartOfClone = true;
    a.soChain = szChain;
    a.soLeftStart = szLeft;
    a.soRightEnd = szRight;
    return a;
  }
};

TEST_F(DigestSetUp, EnzymesFromBothListsInOrder) {
  sorvelParameters* pCP = pModelParameters();
  digestSetUp s;
  RWCString so;
  digestSetUpAnswers a;
  a.bEntireClone = true;
  // With no enzyme in either list the refusal is REFUSED_MAIN, unlike the chain mistakes below,
  // which give REFUSED_DIALOG.
  EXPECT_EQ(s.check(pAssembly.get(), a, so), digestSetUp::REFUSED_MAIN);
  EXPECT_EQ(std::string(so.data()), "You must select at least 1 enzyme");

  // Selections are 1-based: common {2, 1} yields EcoRV then BglII in that order, and huge {1} adds
  // the parameters' first restriction enzyme after them.
  a.aCommonSelected = {2, 1};
  a.aHugeSelected = {1};
  ASSERT_EQ(s.check(pAssembly.get(), a, so), digestSetUp::ACCEPTED) << so.data();
  ASSERT_EQ(s.aSelectedEnzymeNames_.length(), 3);
  EXPECT_EQ(std::string(s.aSelectedEnzymeNames_[0].data()), "EcoRV");
  EXPECT_EQ(std::string(s.aSelectedEnzymeBases_[0].data()), "gatatc");
  EXPECT_EQ(std::string(s.aSelectedEnzymeNames_[1].data()), "BglII");
  EXPECT_EQ(s.aSelectedEnzymeNames_[2], pCP->apRestrictionEnzymes_[0]->soName_);
  EXPECT_EQ(s.cWhatToDigest_, 'w');
}

TEST_F(DigestSetUp, ChainsOfContigs) {
  struct testCase {
    const char* szChain;
    const char* szLeft;
    const char* szRight;
    digestSetUp::eResult eExpected;
    const char* szMessageStart;
  };
  // The start position is checked against the chain's first contig (Contig3, 1200) and the end
  // against its last (Contig5, 800), so 0 and 900 are refused with different ranges.
  const testCase aCases[] = {
      {"  ", "1", "10", digestSetUp::REFUSED_DIALOG, "To do a digest of less than the entire assembly"},
      {"3-7", "1", "10", digestSetUp::REFUSED_DIALOG, "cannot find contig 7 in the assembly. To do a digest"},
      {"3-5c", "x", "10", digestSetUp::REFUSED_DIALOG, "leftmost contig start pos must be numeric"},
      {"3-5c", "1", "", digestSetUp::REFUSED_DIALOG, "rightmost contig end pos must be numeric"},
      {"3-5c", "0", "10", digestSetUp::REFUSED_DIALOG,
       "leftmost contig start pos must be between 1 and 1200, the range of positions of contig Contig3"},
      {"3-5c", "1", "900", digestSetUp::REFUSED_DIALOG,
       "rightmost contig end pos must be between 1 and 800, the range of positions of contig Contig5"},
      // blanks around the dashes are no matter; no pair joins the two contigs
      {" 3 - 5c ", "1", "800", digestSetUp::ASK,
       "No forward/reverse pair information connecting right end of Contig3 to right end of Contig5   Do you want to "
       "proceed (Yes) or not proceed (No) and modify your contig map?"},
      {"12", " 5 ", "700", digestSetUp::ACCEPTED, ""},
  };
  // A fresh digestSetUp is used for each case, and only the start of each message is compared
  // because the longer ones go on past it.
  for (const testCase& c : aCases) {
    digestSetUp s;
    RWCString so;
    EXPECT_EQ(s.check(pAssembly.get(), partOfClone(c.szChain, c.szLeft, c.szRight), so), c.eExpected) << c.szChain;
    EXPECT_EQ(std::string(so.data()).substr(0, strlen(c.szMessageStart)), c.szMessageStart) << c.szChain;
  }
  digestSetUp s;
  RWCString so;
  // After ASK the chain is stored without its blanks, and accept() copies the choice into the
  // parameters as kind 'p', with its map and positions kept for the next dialog.
  ASSERT_EQ(s.check(pAssembly.get(), partOfClone(" 3 - 5c ", "1", "800"), so), digestSetUp::ASK);
  EXPECT_EQ(std::string(s.soContigMap_.data()), "3-5c");
  s.accept();
  sorvelParameters* pCP = pModelParameters();
  EXPECT_EQ(pCP->cWhatToDigestLastTime_, 'p');
  EXPECT_EQ(std::string(pCP->soContigMapLastTime_.data()), "3-5c");
  EXPECT_EQ(pCP->nLeftmostContigStartPosLastTime_, 1);
  EXPECT_EQ(pCP->nRightmostContigEndPosLastTime_, 800);
}

// A single contig may be named by number or by full name; its positions become 1 through its
// length, and accept() records 't' with the text as typed.
TEST_F(DigestSetUp, OneEntireContigByNameOrNumber) {
  digestSetUp s;
  RWCString so;
  digestSetUpAnswers a;
  // Only the huge list is used here, which is enough to pass the enzyme check.
  a.aHugeSelected = {5};
  a.bSingleContig = true;
  a.soSingleContig = "12";
  ASSERT_EQ(s.check(pAssembly.get(), a, so), digestSetUp::ACCEPTED) << so.data();
  EXPECT_EQ(std::string(s.soContigMap_.data()), "12");
  EXPECT_EQ(s.nLeftmostContigStartPos_, 1);
  EXPECT_EQ(s.nRightmostContigEndPos_, 1200);
  s.accept();
  EXPECT_EQ(pModelParameters()->cWhatToDigestLastTime_, 't');
  EXPECT_EQ(std::string(pModelParameters()->soSingleContigLastTime_.data()), "12");
  a.soSingleContig = "Contig5";
  // The same digestSetUp is checked again after accept(), and the end position follows the newly
  // named contig.
  EXPECT_EQ(s.check(pAssembly.get(), a, so), digestSetUp::ACCEPTED);
  EXPECT_EQ(s.nRightmostContigEndPos_, 800);
  a.soSingleContig = "99";
  EXPECT_EQ(s.check(pAssembly.get(), a, so), digestSetUp::REFUSED_DIALOG);
  EXPECT_EQ(std::string(so.data()), "could not find contig 99");
}

}  // namespace
