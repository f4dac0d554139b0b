// Experiment records (CT{ blocks of type pelorunExp): read back as written,
// written back unchanged, and each fault failing only its own block.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "pelorunExpTag.h"
#include "sorvelParameters.h"
#include "tagLineSource.h"
#include "tagRecords.h"
#include "tagsTestSupport.h"
#include "vek_exception.h"

namespace {

// Sets up the tag-type table and the complement table, then builds a 30-base Contig1 with its
// displayable range and unpadded positions. The readers' lookup below maps the name Contig1 to
// this contig.
struct contigFixture {
  std::unique_ptr<Contig> pContig;
  contigFixture() {
    pTestTagTypes();
    setComplementBaseTable();
    pContig.reset(new Contig(RWCString("Contig1"), nullptr));
    RWCString soCons("acgtacgtacgtacgtacgtacgtacgtac");
    pContig->setSequence(soCons);
    pContig->updateFirstAndLastDisplayableContigPos();
    pContig->setUnpaddedPositionsArray();
  }
};

// Returns the process's global parameters, building them from the built-in record only when none
// exist yet. The lambda runs once, so every call returns the same object. The record is static, so
// it lives as long as the parameters made from it.
sorvelParameters* pParameters() {
  static sorvelParameters* p = [] {
    if (sorvelParameters::pGlobalSorvelParameters_) return sorvelParameters::pGlobalSorvelParameters_;
    static sorvelResources record = defaultRecord();
    return new sorvelParameters(&record);
  }();
  return p;
}

// Wraps data lines in one consensus block of type pelorunExp, at padded positions 5 5 by default:
// sBlock("U\n") gives CT{, the tag line, U, } and a blank line. The tests expect writeTagToAceFile
// to give back exactly this text.
std::string sBlock(const std::string& sData, const char* szPositions = "5 5") {
  return std::string("CT{\nContig1 pelorunExp pelorun ") + szPositions + " 240101:101010\n" + sData +
         "}\n\n";
}

// Reads the blocks of a file one after the other; a block that fails gives
// its message instead of a tag.
struct blockResult {
  // Null when the block failed; sError is empty when it succeeded.
  std::unique_ptr<tag> pTag;
  std::string sError;
};

// Every line equal to "CT{\n" starts a block (bReadLine keeps the newline). pReadAceConsensusTag
// reads that block from the same source, so scanning resumes after the lines it consumed. Other
// lines are skipped, and the contig lookup answers only Contig1.
std::vector<blockResult> readBlocks(contigFixture& f, const std::string& sText) {
  FILE* pFile = tmpfile();
  fwrite(sText.data(), 1, sText.size(), pFile);
  rewind(pFile);
  fileTagLineSource source(pFile, "test.ace", fileTagLineSource::eAceFile);
  std::vector<blockResult> a;
  RWCString soLine;
  while (source.bReadLine(soLine)) {
    if (soLine != "CT{\n") continue;
    blockResult r;
    try {
      r.pTag.reset(pReadAceConsensusTag(source, [&f](const RWCString& so) {
        return so == "Contig1" ? f.pContig.get() : nullptr;
      }));
    } catch (InputDataError& e) {
      r.sError = e.soMessage_.data();
    }
    a.push_back(std::move(r));
  }
  fclose(pFile);
  return a;
}

std::string sWritten(tag* pTag) {
  std::ostringstream os;
  pTag->writeTagToAceFile(os);
  return os.str();
}

// One record's data lines and the values the reader should set from them. In the records below,
// purpose weak or weakness gives 1, single subclone bases fixed gives 2, extend contig 3 and flank
// gap 4. Univ fwd gives primer kind 1, univ rev 2, pcr end 3 and customPrimer 4. Values the data
// do not give are -1, and a block without an offsets line gives 0 0 0.
struct expectedRecord {
  const char* szData;
  bool bComplemented;
  int nPurpose, nExtension, nSingleFixed;
  int nStart, nEnd, nOffset;
  int nPrimerKind;
  double dErrorsFixed, dOriginalErrors;
  int nOriginalSingleSubclone;
  const char* szPrimer;
  std::vector<int> aIDs;
  std::vector<std::string> aTemplates;
};

TEST(PelorunExpTag, RecordsAsWrittenReadBackAndWriteBackUnchanged) {
  contigFixture f;
  // Reset so that, after reading, the highest ID equals the largest expID read, which is 21 from
  // the fifth record.
  pParameters()->nHighestExperimentID_ = 0;
  const expectedRecord aRecords[] = {
      {"U\npurpose: extend contig 12 bases\n10 400 -30\ndyeTerm univ fwd\n"
       "fix cons errors:  3.5 original cons errors: 1e+06\noriginal single subclone bases: 7\n"
       "expID_and_template: 5 tmplA\n",
       false, 3, 12, -1, 10, 400, -30, 1, 3.5, 1e6, 7, "", {5}, {"tmplA"}},
      // a dye-primer custom primer whose high-quality part is one base
      {"C\npurpose: weak\n20 20 0\ndyePrimer customPrimer\nfix cons errors:  2\n"
       "original single subclone bases: 0\nprimer: acgtacgtacgtacgtac temp: 55 id: Contig1.1\n"
       "expID_and_template: 17 tmplB, 9 tmplC, 11 tmplD\n",
       true, 1, -1, -1, 20, 20, 0, 4, 2.0, -1.0, 0, "acgtacgtacgtacgtac", {17, 9, 11},
       {"tmplB", "tmplC", "tmplD"}},
      {"U\npurpose: single subclone bases fixed: 42\n5 300 0\ndyeTerm univ rev\n"
       "original single subclone bases: 42\nexpID_and_template: 3 tmplE\n",
       false, 2, -1, 42, 5, 300, 0, 2, -1.0, -1.0, 42, "", {3}, {"tmplE"}},
      {"U\npurpose: flank gap\n1 350 12\ndyePrimer univ fwd\nexpID_and_template: 8 tmplF\n"
       "existing reads: r1 r2\n",
       false, 4, -1, -1, 1, 350, 12, 1, -1.0, -1.0, -1, "", {8}, {"tmplF"}},
      // flank gap without offsets; a whole-clone custom primer
      {"Cetera\npurpose: flank gap\ndyeTerm customPrimer\nprimer: ggggcccc temp: 50 id: Contig1.2\n"
       "expID_and_template: 21 whole clone\n",
       true, 4, -1, -1, 0, 0, 0, 4, -1.0, -1.0, -1, "ggggcccc", {21}, {"whole clone"}},
      {"U\npurpose: weakness\n3 90 0\ndyeTerm pcr end\nfix cons errors: 0.5\n"
       "expID_and_template: 2 tmplG\n",
       false, 1, -1, -1, 3, 90, 0, 3, 0.5, -1.0, -1, "", {2}, {"tmplG"}},
  };
  std::string sFile;
  // All six records go into one file and are read in order, so aRead[n] belongs to aRecords[n].
  for (const expectedRecord& r : aRecords) sFile += sBlock(r.szData);
  std::vector<blockResult> aRead = readBlocks(f, sFile);
  ASSERT_EQ(aRead.size(), std::size(aRecords));
  for (size_t n = 0; n < aRead.size(); ++n) {
    SCOPED_TRACE(aRecords[n].szData);
    const expectedRecord& r = aRecords[n];
    ASSERT_EQ(aRead[n].sError, "");
    auto* p = dynamic_cast<pelorunExpTag*>(aRead[n].pTag.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pContig_, f.pContig.get());
    EXPECT_STREQ(p->soType_.data(), "pelorunExp");
    EXPECT_EQ(p->nPaddedConsPosStart_, 5);
    EXPECT_EQ(p->nID_, -666);
    // A first line beginning with C, even Cetera, marks the record complemented; U leaves it
    // uncomplemented.
    EXPECT_EQ(p->bComplementedWithRespectToWayQuelpCreatedContig_, r.bComplemented);
    EXPECT_EQ(p->nPurpose_, r.nPurpose);
    EXPECT_EQ(p->nExtensionLength_, r.nExtension);
    EXPECT_EQ(p->nSingleSubcloneBasesFixed_, r.nSingleFixed);
    EXPECT_EQ(p->nHighQualityStart_, r.nStart);
    EXPECT_EQ(p->nHighQualityEnd_, r.nEnd);
    EXPECT_EQ(p->nOffset_, r.nOffset);
    EXPECT_EQ(p->nPrimerKind_, r.nPrimerKind);
    EXPECT_DOUBLE_EQ(p->dErrorsFixed_, r.dErrorsFixed);
    EXPECT_DOUBLE_EQ(p->dOriginalConsensusErrors_, r.dOriginalErrors);
    EXPECT_EQ(p->nOriginalSingleSubcloneBases_, r.nOriginalSingleSubclone);
    EXPECT_STREQ(p->soCustomPrimer_.data(), r.szPrimer);
    // Experiment IDs and template names are parallel arrays, one pair per entry of the
    // expID_and_template line; "21 whole clone" keeps the two-word template name.
    ASSERT_EQ(p->aExpID_.length(), (int)r.aIDs.size());
    for (size_t i = 0; i < r.aIDs.size(); ++i) {
      EXPECT_EQ(p->aExpID_[i], r.aIDs[i]);
      EXPECT_STREQ(p->aTemplateNames_[i].data(), r.aTemplates[i].c_str());
    }
    // The write reproduces the data byte for byte. That includes the double space after fix cons
    // errors:, the 1e+06, the Cetera line and the existing reads line that sets no member. So the
    // text written is the kept data lines, not one rebuilt from the members.
    EXPECT_EQ(sWritten(p), sBlock(r.szData));
  }
  // new experiments get ids above every id read
  EXPECT_EQ(pParameters()->nHighestExperimentID_, 21);
}

// The ID: line and the COMMENT{ to C} lines are lifted out of the data wherever they stand. The
// block ends at a line of } with spaces around it, while }tail is kept as data.
TEST(PelorunExpTag, IDCommentAndTheEndLineMayStandAnywhere) {
  contigFixture f;
  const std::string sData =
      "U\nID: 31\npurpose: flank gap\nCOMMENT{\nchosen\nby hand\nC}\n1 350 0\ndyeTerm univ rev\n"
      "expID_and_template: 8 tmplF\n}tail\n";
  std::vector<blockResult> aRead =
      readBlocks(f, "CT{\nContig1 pelorunExp pelorun 4 4 240101:101010\n" + sData + "  }  \n\n");
  ASSERT_EQ(aRead.size(), 1u);
  ASSERT_EQ(aRead[0].sError, "");
  tag* p = aRead[0].pTag.get();
  EXPECT_EQ(p->nID_, 31);
  // The comment loses the newline of its last line.
  EXPECT_STREQ(p->soComment_.data(), "chosen\nby hand");
  // the text keeps every data line on its own line
  EXPECT_STREQ(p->soMiscData_.data(),
               "U\npurpose: flank gap\n1 350 0\ndyeTerm univ rev\nexpID_and_template: 8 tmplF\n}tail\n");
  // Written back, the kept data come first, then the ID: line, then the comment block, then a bare
  // } line and a blank line, whatever order they had when read.
  EXPECT_EQ(sWritten(p), "CT{\nContig1 pelorunExp pelorun 4 4 240101:101010\n" +
                             std::string(p->soMiscData_.data()) +
                             "ID: 31\nCOMMENT{\nchosen\nby hand\nC}\n}\n\n");
}

TEST(PelorunExpTag, OnlyACommentWordFollowedByWhiteSpaceStartsTheComment) {
  contigFixture f;
  const std::string sData = "U\npurpose: flank gap\n1 350 0\ndyeTerm univ rev\nexpID_and_template: 8 t\n";
  struct commentCase {
    const char* szLine;
    bool bStartsComment;
  } aCases[] = {
      {"COMMENT{\n", true},   {"COMMENT{  \n", true}, {"COMMENT{\t\r\n", true},
      {"COMMENT{x\n", false}, {"COMMENT\n", false},  {"comment{\n", false},
  };
  // A case that does not start a comment leaves all three lines, noted and C} included, in the
  // data, and the comment stays empty. Matching is case-sensitive, and the brace may be followed
  // only by spaces, tabs or a carriage return before the newline.
  for (const commentCase& c : aCases) {
    SCOPED_TRACE(c.szLine);
    const std::string sLines = std::string(c.szLine) + "noted\nC}\n";
    std::vector<blockResult> aRead = readBlocks(f, sBlock(sData + sLines));
    ASSERT_EQ(aRead.size(), 1u);
    ASSERT_EQ(aRead[0].sError, "");
    const tag* p = aRead[0].pTag.get();
    if (c.bStartsComment) {
      EXPECT_STREQ(p->soComment_.data(), "noted");
      EXPECT_STREQ(p->soMiscData_.data(), sData.c_str());
    } else {
      EXPECT_STREQ(p->soComment_.data(), "");
      EXPECT_EQ(std::string(p->soMiscData_.data()), sData + sLines);
    }
  }
}

TEST(PelorunExpTag, AFaultFailsOnlyItsOwnBlock) {
  contigFixture f;
  const std::string sGood = "U\npurpose: flank gap\n1 350 0\ndyeTerm univ fwd\nexpID_and_template: 8 t\n";
  std::string sHundred = sGood;
  // Five good data lines plus notes 5 to 99 make 100 data lines, the most a block may have; the
  // last bad case adds one more.
  for (int n = 5; n < 100; ++n) sHundred += "note " + std::to_string(n) + "\n";
  struct badCase {
    std::string sData;
    const char* szMessage;
  } aCases[] = {
      {"", "in pelorunTag with only0 data lines but needed line 0\n contents: \n"
           "while looking for U or C line\n"},
      {"U\n", "in pelorunTag with only1 data lines but needed line 1\n contents: \nU\n"
              "while reading next line which should be purpose:"},
      {"X\npurpose: weak\n", " in pelorunExpTag:\n with 2 lines\nError in pelorunExpTag\nfound: \n"
                             "X\npurpose: weak\nan pelorunExp tag should have its first data line"},
      {"U\npurpose: extend contig 12\n1 2\ndyeTerm univ fwd\n", "but expected 12\n to be numeric"},
      {"U\npurpose: extend\n", "but extend was followed by  instead of \"contig\""},
      {"U\npurpose: single subclone fixed: 3\n", "but after \"single subclone\" expected \"bases\""},
      {"U\npurpose: sideways\n", "but unrecognized purpose sideways"},
      {"U\npurpose: weak\ndyeTerm univ fwd\n",
       "but high quality part of read start must be numeric but instead was dyeTerm"},
      {"U\npurpose: weak\n30 20\n", "read start must be < high quality part of read end: 30 20"},
      {"U\npurpose: flank gap\n1 9 x\n", "the this offset is not numeric: x"},
      {"U\npurpose: flank gap\n1 9\n", "expecting line: dyeTerm univ fwd or univ rev or customPrimer"},
      {"U\npurpose: flank gap\ndyeThing univ fwd\n", "but instead started with dyeThing"},
      {"U\npurpose: flank gap\ndyeTerm univ sideways\n", "unrecognized word sideways after univ"},
      {"U\npurpose: flank gap\ndyeTerm\n", "but instead started with dyeTerm\n"},
      {"U\npurpose: weak\n1 9\ndyeTerm univ fwd\nfix cons errors: many\n",
       "the fix cons errors number many wasn't numeric"},
      {"U\npurpose: flank gap\n1 9\ndyeTerm univ fwd\noriginal single subclone bases: x\n",
       "the number  x\n was not numeric"},
      {"U\npurpose: flank gap\n1 9\ndyeTerm customPrimer\nprimer:\n", "the line ended after primer:"},
      {"U\npurpose: flank gap\n1 9\ndyeTerm univ fwd\nexpID_and_template: 8 t, 9 u\n",
       "but there was something following"},
      {"U\npurpose: flank gap\n1 9\ndyeTerm univ fwd\nexpID_and_template: x t\n",
       "but 1st word x was not numeric"},
      {"U\npurpose: flank gap\n1 9\ndyeTerm univ fwd\nexpID_and_template: 8\n",
       "but found only 1 word after the expID_and_template:"},
      {"U\nID: x1\n", "ID: line in pelorunExp tag not followed by a number but rather by:  x1\n"},
      {sHundred + "one too many\n", "a pelorunExp tag may have at most 100 data lines"},
  };
  // each bad block stands between two good ones, and a block of 100 data
  // lines is good
  std::string sFile = sBlock(sHundred);
  for (const badCase& c : aCases) sFile += sBlock(c.sData) + sBlock(sGood);
  std::vector<blockResult> aRead = readBlocks(f, sFile);
  ASSERT_EQ(aRead.size(), 1 + 2 * std::size(aCases));
  EXPECT_EQ(aRead[0].sError, "");
  for (size_t n = 0; n < std::size(aCases); ++n) {
    SCOPED_TRACE(aCases[n].sData);
    const std::string& sError = aRead[1 + 2 * n].sError;
    EXPECT_EQ(sError.rfind("ace file error detected from source file parseAceFile at ", 0), 0u);
    // Each message is matched as a substring of the reader's full error text, so a fragment of it
    // is enough.
    EXPECT_NE(sError.find(aCases[n].szMessage), std::string::npos) << sError;
    EXPECT_EQ(aRead[2 + 2 * n].sError, "");
    // The good block after each bad one is still read as a pelorunExpTag, so reading resumes after
    // the faulty block.
    EXPECT_NE(dynamic_cast<pelorunExpTag*>(aRead[2 + 2 * n].pTag.get()), nullptr);
  }
  // the line number quoted is that of the block's end line
  EXPECT_NE(aRead[1].sError.find("Error in file test.ace before line " +
                                 std::to_string(107) + " in pelorunTag"),
            std::string::npos)
      << aRead[1].sError;
}

// A record carried into a contig of the other orientation (a join, a
// repaired contig end) turns its strand, and the file it is saved to says so.
TEST(PelorunExpTag, CarriedIntoTheOtherOrientationTheFileKeepsItsStrand) {
  contigFixture f;
  const std::string sTail = "purpose: weak\n3 90 0\ndyeTerm univ fwd\nfix cons errors: 0.5\nexpID_and_template: 2 t\n";
  const std::string sFile = sBlock("U\n" + sTail) + sBlock("C\n" + sTail);
  std::vector<blockResult> aRead = readBlocks(f, sFile);
  ASSERT_EQ(aRead.size(), 2u);
  std::string sFlipped;
  for (blockResult& r : aRead) {
    ASSERT_EQ(r.sError, "");
    // flipOrientation changes the U or C line of the kept data, as the written text then shows: U
    // becomes C and C becomes U, and the other lines stay unchanged.
    r.pTag->flipOrientation();
    sFlipped += sWritten(r.pTag.get());
  }
  EXPECT_EQ(sFlipped, sBlock("C\n" + sTail) + sBlock("U\n" + sTail));
  // Reading the flipped text back sets the strand from the new first line, so the first block is
  // now complemented and the second is not.
  std::vector<blockResult> aAgain = readBlocks(f, sFlipped);
  ASSERT_EQ(aAgain.size(), 2u);
  EXPECT_TRUE(dynamic_cast<pelorunExpTag*>(aAgain[0].pTag.get())->bComplementedWithRespectToWayQuelpCreatedContig_);
  EXPECT_FALSE(dynamic_cast<pelorunExpTag*>(aAgain[1].pTag.get())->bComplementedWithRespectToWayQuelpCreatedContig_);
}

}  // namespace
