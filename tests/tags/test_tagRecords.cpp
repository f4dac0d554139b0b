/*
 * Tests reading and writing tag records. Each kind of tag is written as an ace block or a phd
 * block and read back through pReadAceReadTag, pReadAceConsensusTag or pReadPhdTag. The copy is
 * compared member by member and must write the same text again. Bad ace and phd blocks must fail
 * with their messages, typed field values are checked by kind, and field lines must follow
 * declaration order. Pointer fields are resolved through the find-tag hook, which tests point at a
 * local list and clear afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "baseTables.h"
#include "contig.h"
#include "locatedFragment.h"
#include "oligoTag.h"
#include "rwtptrorderedvector.h"
#include "tag.h"
#include "tagLineSource.h"
#include "tagRecords.h"
#include "tagsTestSupport.h"
#include "userDefinedTagField.h"
#include "vek_exception.h"

namespace {

// A contig with an uncomplemented read holding a pad and a complemented read.
struct assemblyFixture {
  std::unique_ptr<Contig> pContig;
  LocatedFragment* pRead1;
  LocatedFragment* pRead2;
  std::vector<std::unique_ptr<tag>> aConsensusTags;

  // Contig1 has 30 bases; read1 (16 padded bases, one pad) starts at padded 3 and read2.r (12
  // bases) at 10.
  assemblyFixture() {
    pTestTagTypes();
    setComplementBaseTable();
    pContig.reset(new Contig(RWCString("Contig1"), nullptr));
    RWCString soCons("acgtacgtacgtacgtacgtacgtacgtac");
    pContig->setSequence(soCons);
    pContig->updateFirstAndLastDisplayableContigPos();
    pContig->setUnpaddedPositionsArray();
    pRead1 = pAddRead("read1", "gtac*gtacgtacgta", 3, false);
    pRead2 = pAddRead("read2.r", "acgtacgtacgt", 10, true);
  }
  LocatedFragment* pAddRead(const char* szName, const char* szBases, int nAlignStart, bool bComplemented) {
    // The fixture owns each read through aReads and hands the contig the raw pointer.
    auto* p = new LocatedFragment(RWCString(szName), bComplemented, pContig.get(), nAlignStart);
    RWCString so(szBases);
    p->setSequence(so);
    pContig->addLocatedFragment(p);
    aReads.emplace_back(p);
    return p;
  }
  LocatedFragment* pFindRead(const RWCString& so) {
    for (auto& p : aReads)
      if (p->soGetName() == so) return p.get();
    return nullptr;
  }
  // The contig is released in the body, before aReads and the reads it holds are destroyed as
  // members.
  ~assemblyFixture() { pContig.reset(); }
  std::vector<std::unique_ptr<LocatedFragment>> aReads;
};

userDefinedTagType* pUserType(const char* szName) {
  // The cast assumes the named type is user-defined, as cloneCheck and tear are in the test table.
  return static_cast<userDefinedTagType*>(tagTypes::pGlobalTagTypes_->pGetTagType(szName));
}

// Gives a tag of type cloneCheck one field of every kind.
void addCheckFields(tag* pTag, const std::string& sLongLine) {
  // Field types are indexed in declaration order: 0 score (floating), 1 width (integer), 2 remark
  // (string, may repeat) and 3 partner (pointer to cloneCheck). Each value bIsOK accepts becomes a
  // field of the tag, in call order.
  userDefinedTagType* pType = pUserType("cloneCheck");
  ASSERT_EQ(pTag->pUserDefinedTagType_, pType);
  RWCString soError;
  ASSERT_TRUE(pType->aUserDefinedTagFieldType_[0]->bIsOK("0.5", pTag, soError)) << soError.data();
  // Spaces around an integer are accepted.
  ASSERT_TRUE(pType->aUserDefinedTagFieldType_[1]->bIsOK(" -25 ", pTag, soError)) << soError.data();
  // The remark holds lines shaped like block syntax: an indented }, ID: 5 and S} almost. It also
  // holds the long line and an empty last line, all of which must survive a round trip. The second
  // remark is empty.
  ASSERT_TRUE(pType->aUserDefinedTagFieldType_[2]->bIsOK(
      RWCString("first line\n  indented } line\nID: 5\nS} almost\n") + sLongLine.c_str() + "\n\n", pTag, soError));
  ASSERT_TRUE(pType->aUserDefinedTagFieldType_[2]->bIsOK("", pTag, soError));
  // a pointer field as read from a file (checked when the assembly is loaded)
  auto* pPointer = new userDefinedPointerTagField;
  pPointer->pUserDefinedTagFieldType_ = pType->aUserDefinedTagFieldType_[3];
  pPointer->nPointedToID_ = 12;
  pTag->pArrayOfUserDefinedTagFields_->append(pPointer);
}

std::string sFieldText(userDefinedTagField* p) {
  std::ostringstream os;
  p->writeThyselfToAceFile(os);
  return os.str();
}

// Everything a tag record carries, compared member by member.
void expectSameTag(tag* pWritten, tag* pRead) {
  // Fields are compared by type and by the text each writes, and the oligo members only when both
  // tags are oligos; soMiscData_ is left to the callers.
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(pRead->pLocFrag_, pWritten->pLocFrag_);
  EXPECT_EQ(pRead->pContig_, pWritten->pContig_);
  EXPECT_STREQ(pRead->soType_.data(), pWritten->soType_.data());
  EXPECT_STREQ(pRead->soSource_.data(), pWritten->soSource_.data());
  EXPECT_EQ(pRead->nPaddedConsPosStart_, pWritten->nPaddedConsPosStart_);
  EXPECT_EQ(pRead->nPaddedConsPosEnd_, pWritten->nPaddedConsPosEnd_);
  EXPECT_STREQ(pRead->soDate_.data(), pWritten->soDate_.data());
  EXPECT_EQ(pRead->bNoTrans_, pWritten->bNoTrans_);
  EXPECT_EQ(pRead->bWriteToPhdFile_, pWritten->bWriteToPhdFile_);
  EXPECT_STREQ(pRead->soComment_.data(), pWritten->soComment_.data());
  EXPECT_EQ(pRead->nID_, pWritten->nID_);
  EXPECT_EQ(pRead->pUserDefinedTagType_, pWritten->pUserDefinedTagType_);
  const int nFields = pWritten->pArrayOfUserDefinedTagFields_ ? pWritten->pArrayOfUserDefinedTagFields_->length() : 0;
  const int nReadFields = pRead->pArrayOfUserDefinedTagFields_ ? pRead->pArrayOfUserDefinedTagFields_->length() : 0;
  ASSERT_EQ(nReadFields, nFields);
  for (int n = 0; n < nFields; ++n) {
    userDefinedTagField* pA = (*pWritten->pArrayOfUserDefinedTagFields_)[n];
    userDefinedTagField* pB = (*pRead->pArrayOfUserDefinedTagFields_)[n];
    EXPECT_EQ(pB->pUserDefinedTagFieldType_, pA->pUserDefinedTagFieldType_);
    EXPECT_EQ(sFieldText(pB), sFieldText(pA));
  }
  auto* pOligoA = dynamic_cast<oligoTag*>(pWritten);
  auto* pOligoB = dynamic_cast<oligoTag*>(pRead);
  ASSERT_EQ(pOligoA == nullptr, pOligoB == nullptr);
  if (pOligoA) {
    EXPECT_STREQ(pOligoB->soOligoName_.data(), pOligoA->soOligoName_.data());
    EXPECT_STREQ(pOligoB->soOligoBases_.data(), pOligoA->soOligoBases_.data());
    EXPECT_EQ(pOligoB->nMeltingTemperature_, pOligoA->nMeltingTemperature_);
    EXPECT_EQ(pOligoB->bComplementedWithRespectToWayQuelpCreatedContig_,
              pOligoA->bComplementedWithRespectToWayQuelpCreatedContig_);
    EXPECT_STREQ(pOligoB->soTemplates_.data(), pOligoA->soTemplates_.data());
  }
}

// A FILE holding the text, read back from its start.
FILE* pFileWith(const std::string& sText) {
  FILE* p = tmpfile();
  fwrite(sText.data(), 1, sText.size(), p);
  rewind(p);
  return p;
}

// Reads the first line to choose the read-tag or consensus-tag reader, then requires exactly one
// blank line left after the record. That shows the readers consume the block through its } line
// and no further. On a throw the file is closed before the exception goes on.
tag* pReadAceBlock(assemblyFixture& f, const std::string& sBlock) {
  FILE* pFile = pFileWith(sBlock);
  fileTagLineSource source(pFile, "test.ace", fileTagLineSource::eAceFile);
  RWCString soFirst;
  EXPECT_TRUE(source.bReadLine(soFirst));
  tag* pTag = nullptr;
  try {
    if (soFirst == "RT{\n")
      pTag = pReadAceReadTag(source, nullptr, [&f](const RWCString& so) { return f.pFindRead(so); });
    else
      pTag = pReadAceConsensusTag(source, [&f](const RWCString& so) {
        return so == f.pContig->soGetName() ? f.pContig.get() : nullptr;
      });
    RWCString soRest;
    EXPECT_TRUE(source.bReadLine(soRest));
    EXPECT_STREQ(soRest.data(), "\n");
    EXPECT_FALSE(source.bReadLine(soRest));
  } catch (...) {
    fclose(pFile);
    throw;
  }
  fclose(pFile);
  return pTag;
}

std::string sAceBlock(tag* pTag) {
  std::ostringstream os;
  pTag->writeTagToAceFile(os);
  return os.str();
}

// 2205 characters, so a single line of over two thousand characters must pass through reading and
// writing whole.
const std::string sLongLine = std::string(700, 'L') + " and " + std::string(1500, 'M');

TEST(TagRecords, EveryKindOfTagComesBackFromItsAceBlock) {
  assemblyFixture f;
  Contig* pContig = f.pContig.get();
  std::vector<std::unique_ptr<tag>> aTags;

  // a read tag with a two-word date, ID, several comment lines and a long one
  aTags.emplace_back(new tag(f.pRead1, nullptr, "comment", 5, 9, false,
                             RWCString("line one\n\n  line three } \nID: not an id\n") + sLongLine.c_str() + "  \n",
                             "sorvel", "13/08/28 14:05:09", false));
  // The comment holds an empty line, an indented line ending in }, a line that looks like an ID
  // and the long line, none of which may be taken as block structure.
  aTags.back()->nID_ = 7;
  // a read tag with misc data and nothing else
  aTags.emplace_back(new tag(f.pRead2, nullptr, "cloneEnd", 12, 12, false, "", "phrap", "", false));
  aTags.back()->soMiscData_ = "->";
  // a read tag of a user-defined type with misc data, fields and an ID
  aTags.emplace_back(new tag(f.pRead1, nullptr, "cloneCheck", 4, 18, false, "checked", "sorvel", "", false));
  aTags.back()->soMiscData_ = "free text\nof two lines";
  aTags.back()->nID_ = 3;
  addCheckFields(aTags.back().get(), sLongLine);
  // consensus tags: NoTrans and ID; a two-word date with NoTrans; misc data
  aTags.emplace_back(new tag(nullptr, pContig, "comment", 1, 30, false, "x  \n", "sorvel", "130828:140509", true));
  aTags.back()->nID_ = 11;
  aTags.emplace_back(new tag(nullptr, pContig, "polymorphism", 2, 3, false, "moved from a read", "sorvel",
                             "13/08/28 14:05:09", true));
  aTags.emplace_back(new tag(nullptr, pContig, "contigEndPair", 2, 3, false, "", "sorvel", "", false));
  aTags.back()->soMiscData_ = "Contig2\ngap->\n" + RWCString(sLongLine.c_str());
  // an oligo, a tear tag and a consensus tag of a user-defined type
  aTags.emplace_back(new oligoTag(pContig, 20, 29, "sorvel", "", false, "proj.17", "acgtacgtac", 58, true,
                                  "tmpl1 tmpl2", "for the gap\nsecond line"));
  aTags.back()->nID_ = 12;
  aTags.emplace_back(new tag(nullptr, pContig, "tear", 7, 7, false, "", "sorvel", "", false));
  aTags.back()->nID_ = 13;
  {
    RWCString soError;
    auto* pTear = pUserType("tear");
    auto* pPointer = new userDefinedPointerTagField;
    pPointer->pUserDefinedTagFieldType_ = pTear->aUserDefinedTagFieldType_[0];
    // ID 14 belongs to no tag and no find hook is set, so this pointer stays an ID and is compared
    // by its written text.
    pPointer->nPointedToID_ = 14;
    aTags.back()->pArrayOfUserDefinedTagFields_ = new RWTPtrOrderedVector<userDefinedTagField>;
    aTags.back()->pArrayOfUserDefinedTagFields_->append(pPointer);
  }
  aTags.emplace_back(new tag(nullptr, pContig, "cloneCheck", 8, 9, false, "", "sorvel", "", false));
  aTags.back()->soMiscData_ = "note";
  addCheckFields(aTags.back().get(), "");

  // Reading the oligo named proj.17 raises nHighestOligoNumber to 17, which is checked after the
  // loop.
  nHighestOligoNumber = 0;
  for (auto& p : aTags) {
    const std::string sBlock = sAceBlock(p.get());
    std::unique_ptr<tag> pBack(pReadAceBlock(f, sBlock));
    SCOPED_TRACE(sBlock);
    expectSameTag(p.get(), pBack.get());
    if (!dynamic_cast<oligoTag*>(p.get())) {
      EXPECT_STREQ(pBack->soMiscData_.data(), p->soMiscData_.data());
    }
    // and the block it writes is the same again
    EXPECT_EQ(sAceBlock(pBack.get()), sBlock);
  }
  EXPECT_EQ(nHighestOligoNumber, 17);
  // The trailing spaces and newline of "x  \n" were already dropped when the tag was built.
  EXPECT_STREQ(aTags[3]->soComment_.data(), "x");
}

TEST(TagRecords, TheAceBlockLayout) {
  assemblyFixture f;
  tag consensus(nullptr, f.pContig.get(), "comment", 10, 12, false, "x  \n", "sorvel", "130828:140509", true);
  consensus.nID_ = 7;
  // ID: comes before COMMENT{, NoTrans follows the date on the tag line, and the comment is
  // written without its trailing spaces.
  EXPECT_EQ(sAceBlock(&consensus),
            "CT{\nContig1 comment sorvel 10 12 130828:140509 NoTrans\nID: 7\nCOMMENT{\nx\nC}\n}\n\n");
  tag onRead(f.pRead1, nullptr, "dataNeeded", 12, 14, false, "", "sorvel", "13/08/28 14:05:09", false);
  // Read tags are written in padded read positions: consensus 12 to 14 on read1, which starts at
  // padded 3, gives 12 - 3 + 1 = 10 to 12.
  EXPECT_EQ(sAceBlock(&onRead), "RT{\nread1 dataNeeded sorvel 10 12 13/08/28 14:05:09\n}\n\n");
}

// A single phd file is written to a stream and a ball to a FILE; the FILE's position after writing
// gives the text's length.
std::string sPhdBlock(tag* pTag, bool bBall) {
  if (!bBall) {
    std::ostringstream os;
    pTag->writeTagToPHDFile(os);
    return os.str();
  }
  FILE* p = tmpfile();
  pTag->writeTagToPHDFile(p);
  std::string s(size_t(ftell(p)), '\0');
  rewind(p);
  EXPECT_EQ(fread(&s[0], 1, s.size(), p), s.size());
  fclose(p);
  return s;
}

tag* pReadPhdBlock(LocatedFragment* pRead, const std::string& sBlock, bool bBall) {
  FILE* pFile = pFileWith(sBlock);
  fileTagLineSource source(pFile, "read.phd.1", bBall ? fileTagLineSource::ePhdBall : fileTagLineSource::ePhdFile);
  RWCString soFirst;
  EXPECT_TRUE(source.bReadLine(soFirst));
  EXPECT_STREQ(soFirst.data(), "BEGIN_TAG\n");
  // The reader maps the block's unpadded read positions through a table built from the read and
  // its unpadded length.
  phdTagPositionTable table;
  const int nUnpadded = pRead->nGetUnpaddedSeqLength();
  table.build(pRead, nUnpadded);
  tag* pTag = nullptr;
  try {
    pTag = pReadPhdTag(source, pRead, nUnpadded, &table);
  } catch (...) {
    fclose(pFile);
    throw;
  }
  fclose(pFile);
  return pTag;
}

TEST(TagRecords, EveryKindOfReadTagComesBackFromItsPhdBlock) {
  assemblyFixture f;
  std::vector<std::unique_ptr<tag>> aTags;
  // The comment contains an END_TAG line, which must not end the block.
  aTags.emplace_back(new tag(f.pRead1, nullptr, "polymorphism", 5, 9, true,
                             RWCString("line one\n\n  line three\nEND_TAG\n") + sLongLine.c_str(), "sorvel",
                             "13/08/28 14:05:09", false));
  aTags.back()->nID_ = 21;
  // On the complemented read2.r, consensus 11 to 14 are padded read positions 2 to 5. They are
  // written counted from the read's other end: 12 - 2 + 1 = 11 and 12 - 5 + 1 = 8, the
  // UNPADDED_READ_POS checked below.
  aTags.emplace_back(new tag(f.pRead2, nullptr, "cloneEnd", 11, 14, true, "", "sorvel", "", false));
  aTags.back()->soMiscData_ = RWCString("->\n") + sLongLine.c_str();
  // a date in the consensus form, as a tag read from an ace file carries it
  aTags.emplace_back(new tag(f.pRead2, nullptr, "comment", 10, 21, true, "whole read", "phrap", "020807:123723",
                             false));
  aTags.emplace_back(new tag(f.pRead1, nullptr, "cloneCheck", 3, 18, true, "fields", "sorvel", "", false));
  aTags.back()->nID_ = 22;
  addCheckFields(aTags.back().get(), sLongLine);

  for (bool bBall : {false, true}) {
    for (auto& p : aTags) {
      const std::string sBlock = sPhdBlock(p.get(), bBall);
      SCOPED_TRACE(sBlock);
      std::unique_ptr<tag> pBack(pReadPhdBlock(p->pLocFrag_, sBlock, bBall));
      expectSameTag(p.get(), pBack.get());
      if (!p->pUserDefinedTagType_) {
        EXPECT_STREQ(pBack->soMiscData_.data(), p->soMiscData_.data());
      }
      EXPECT_EQ(sPhdBlock(pBack.get(), bBall), sBlock);
    }
  }
  // the complemented read counts from its other end
  EXPECT_NE(sPhdBlock(aTags[1].get(), false).find("UNPADDED_READ_POS: 11 8\n"), std::string::npos);
  EXPECT_NE(sPhdBlock(aTags[3].get(), true).find("score 0.500000\n"), std::string::npos);
  // The FILE writer gives the floating field six decimals, while the stream writer gives the
  // shortest form.
  EXPECT_NE(sPhdBlock(aTags[3].get(), false).find("score 0.5\n"), std::string::npos);
}

// Gives the message of an InputDataError, or "no error"; other exceptions propagate.
std::string sAceError(assemblyFixture& f, const std::string& sBlock) {
  try {
    std::unique_ptr<tag> p(pReadAceBlock(f, sBlock));
  } catch (const InputDataError& e) {
    return e.soMessage_.data();
  }
  return "no error";
}

TEST(TagRecords, BadAceBlocksAreRefusedWithTheirMessages) {
  assemblyFixture f;
  const std::string sHead =
      "Tag line should be:\n<contigname or readname> <tag type> <tag source> <cons pos start> <cons pos end> <date "
      "YYMMDD>\n";
  // read1 has 16 padded bases, so a read tag ending at 17 is out of bounds, as is 31 on Contig1,
  // whose ends are 1 and 30.
  struct {
    std::string sBlock;
    std::string sMessage;
  } aCases[] = {
      {"CT{\nContig1 comment sorvel 1 2\n}\n\n", sHead + "but not all of these fields are present"},
      {"CT{\nContig1 comment sorvel 1 2 130828:140509 notrans\n}\n\n",
       sHead + "\"If tag line has a 7th parameter it should be NoTrans but it instead is notrans\""},
      {"CT{\nContig9 comment sorvel 1 2 130828:140509\n}\n\n", "consensus tag for unknown contig: Contig9"},
      {"CT{\nContig1 comment sorvel 5x 6 130828:140509\n}\n\n", sHead + "cons pos start must be numeric"},
      {"CT{\nContig1 comment sorvel 1 31 130828:140509\n}\n\n",
       sHead + "\"and <cons pos start> <= <cons pos end> (couting *'s) and both must be within the contig whose ends "
               "are 1 and 30\""},
      {"CT{\nContig1 comment sorvel 1 2 130828:140509\nID: 4x\n}\n\n",
       "ID: line not followed by a number but rather by:  4x"},
      {"CT{\nContig1 oligo sorvel 1 2 130828:140509\n}\n\n", "oligo tag did not contain any oligo information"},
      {"CT{\nContig1 oligo sorvel 1 2 130828:140509\nproj.1 acgt 55 u\nt\n}\n\n",
       "Line should be of form <oligo name> <bases> <melting temp> <complemented with respect to way quelp created "
       "contig: U or C>but <complemented with respect to way quelp created contig> is not U or C"},
      {"CT{\nContig1 tear sorvel 1 2 130828:140509\n}\n\n",
       "other_tear_tag must have exactly one copy but found 0 copies so far"},
      {"CT{\nContig1 comment sorvel 1 2 130828:140509\nno end\n",
       "premature end of file while in a comment tag from 1 to 2"},
      {"RT{\nread1 comment sorvel 1 17 13/08/28 14:05:09\n}\n\n",
       "RT tag line should be:\n<readname> <tag type> <tag source> <padded read pos start> <padded read pos end> "
       "<date YYMMDD:HH24MISS>\nwhere the padded read pos's are from the left end \"and <read pos start> <= <read "
       "pos end> (counting *'s) and must be within the reads whose ends are 1 and 16 where position 1 is always at "
       "the left end of the read\""},
      {"RT{\nnoSuchRead comment sorvel 1 2 020807:123723\n}\n\n",
       "RT read tag references read noSuchRead which cannot be found in the assembly"},
  };
  for (auto& c : aCases) {
    const std::string sError = sAceError(f, c.sBlock);
    EXPECT_TRUE(sError.rfind("ace file error detected from source file parseAceFile at ", 0) == 0) << sError;
    EXPECT_NE(sError.find("Error in file test.ace at line "), std::string::npos) << sError;
    // Each message must be the last thing in the error text, followed by exactly one newline.
    EXPECT_TRUE(sError.size() > c.sMessage.size() + 1 &&
                sError.compare(sError.size() - c.sMessage.size() - 1, std::string::npos, c.sMessage + "\n") == 0)
        << sError << "\nexpected: " << c.sMessage;
  }
}

TEST(TagRecords, FreeLinesOfACommentTagAreItsComment) {
  assemblyFixture f;
  // With no COMMENT{ block, the free lines of a comment tag are its comment.
  std::unique_ptr<tag> pRT(pReadAceBlock(f, "RT{\nread1 comment phrap 2 3 020807:123723\nfirst\nsecond\n}\n\n"));
  EXPECT_STREQ(pRT->soComment_.data(), "first\nsecond");
  EXPECT_STREQ(pRT->soMiscData_.data(), "");
  EXPECT_STREQ(pRT->soDate_.data(), "020807:123723");
  // Read position 2 on read1, which starts at padded 3, is consensus 2 + 3 - 1 = 4.
  EXPECT_EQ(pRT->nPaddedConsPosStart_, 4);
  std::unique_ptr<tag> pCT(
      pReadAceBlock(f, "CT{\nContig1 comment phrap 2 3 020807:123723 NoTrans extra\nCOMMENT{\nc\nC}\nfree\n}\n\n"));
  EXPECT_STREQ(pCT->soComment_.data(), "c");
  EXPECT_STREQ(pCT->soMiscData_.data(), "free");
  EXPECT_TRUE(pCT->bNoTrans_);
}

std::string sPhdError(LocatedFragment* pRead, const std::string& sBody) {
  try {
    std::unique_ptr<tag> p(pReadPhdBlock(pRead, "BEGIN_TAG\n" + sBody, false));
  } catch (const InputDataError& e) {
    return e.soMessage_.data();
  }
  return "no error";
}

TEST(TagRecords, BadPhdBlocksAreRefusedWithTheirMessages) {
  assemblyFixture f;
  // The fixed lines must come in the order TYPE:, SOURCE:, UNPADDED_READ_POS:, DATE:. read1's 16
  // padded bases with one pad give the bound 15 in the position message.
  const std::string sStart = "TYPE: comment\nSOURCE: sorvel\n";
  struct {
    std::string sBody;
    std::string sMessage;
  } aCases[] = {
      {"TYPE:\n", "no type after TYPE:\nTYPE:\n"},
      {sStart + "UNPADDED_READ_POS: 0 4\n",
       "tag must have 1 <= start position <= end position <= 15 since the tag must be within the bounds of the read"},
      {sStart + "UNPADDED_READ_POS: 2 x\n", "non-numeric start or end position for tag\nUNPADDED_READ_POS: 2 x\n"},
      {sStart + "UNPADDED_READ_POS: 2 4\nDATE: 2002/10/07 12:37:23\n",
       "date and time must each be exactly 8 characters YY/MM/DD HH:MI:SS\nDATE: 2002/10/07 12:37:23\n"},
      {sStart + "UNPADDED_READ_POS: 2 4\nDATE: 02/10/07 12:37:23\nID: x\n",
       "ID: line not followed by a number but rather by:  x"},
      {sStart + "UNPADDED_READ_POS: 2 4\nDATE: 02/10/07 12:37:23\n", "premature end of file while in tag"},
      {"", "premature end of file while looking for TYPE:"},
      {"TYPO: comment\n", "no type after TYPE:\nTYPO: comment\n"},
      {"TYPE: comment\n", "premature end of file while looking for SOURCE:"},
      {sStart, "premature end of file while looking for UNPADDED READ POS:"},
      {sStart + "UNPADDED_READ_POS: 2\n", "missing start of end position for tag\nUNPADDED_READ_POS: 2\n"},
      {sStart + "UNPADDED_READ_POS: 2 4\n", "premature end of file while looking for DATE:"},
      {sStart + "UNPADDED_READ_POS: 2 4\nDATE: 02/10/07 12:37:23\nID: 5\n",
       "premature end of file in a tag after reading a tag ID"},
      {sStart + "UNPADDED_READ_POS: 2 4\nDATE: 02/10/07 12:37:23\nBEGIN_COMMENT\nx\n",
       "premature end of file while looking for END_COMMENT in comment tag"},
      {sStart + "UNPADDED_READ_POS: 2 4\nDATE: 02/10/07 12:37:23\nBEGIN_COMMENT\nx\nEND_COMMENT\n",
       "premature end of file while in tag and just completed reading comment"},
      {sStart + "UNPADDED_READ_POS: 2 4\nDATE: 02/10/07 12:37:23\nextra\n",
       "premature end of file while looking for END_TAG"},
  };
  for (auto& c : aCases) {
    const std::string sError = sPhdError(f.pRead1, c.sBody);
    EXPECT_NE(sError.find("Error in file read.phd.1 at line "), std::string::npos) << sError;
    EXPECT_NE(sError.find("\n" + c.sMessage + "\n"), std::string::npos) << sError << "\nexpected: " << c.sMessage;
  }
  const std::string sProblem = sPhdError(f.pRead1, "TYPE: comment\nsource: x\n");
  EXPECT_EQ(sProblem.rfind("Problem reading file of phd files read.phd.1 at line 3 detected from source file ", 0),
            0u);
  EXPECT_NE(sProblem.find("in tag, expecting SOURCE: line after TYPE: line but found source: x\n"), std::string::npos);
  // the other lines of fixed place are reported in the same form
  const std::pair<std::string, std::string> aProblems[] = {
      {sStart + "UNPADDED_READ_POSITION: 2 4\n",
       "tag should have UNPADDED_READ_POS: on line following SOURCE: line but instead has UNPADDED_READ_POSITION: 2 4\n"},
      {sStart + "UNPADDED_READ_POS: 2 4\nDAT: 02/10/07 12:37:23\n",
       "UNPADDED_READ_POS: line should be followed by DATE: line but instead has DAT: 02/10/07 12:37:23\n"},
      {sStart + "UNPADDED_READ_POS: 2 4\nDATE: 02/1x/07 12:37:23\n",
       "date and time must be of form  YY/MM/DD HH:MI:SS but they were not numeric.  Instead found 02/1x/07 "
       "12:37:23\n"},
  };
  for (const auto& [sBody, sMessage] : aProblems) {
    const std::string sError = sPhdError(f.pRead1, sBody);
    EXPECT_EQ(sError.rfind("Problem reading file of phd files read.phd.1 at line ", 0), 0u) << sError;
    EXPECT_NE(sError.find(sMessage), std::string::npos) << sError << "\nexpected: " << sMessage;
  }
}

// The assembly's tags for pointer lookups in this test.
std::vector<tag*>* pTagsForLookup = nullptr;
// Searches the list a test sets, in order; each test that points the hook here clears it at its
// end.
tag* pFindTestTag(long nID) {
  for (tag* p : *pTagsForLookup)
    if (p->nID_ == nID) return p;
  return nullptr;
}

TEST(TagRecords, PointersAreResolvedOrExplained) {
  assemblyFixture f;
  std::vector<std::unique_ptr<tag>> aOwned;
  std::vector<tag*> aTags;
  auto add = [&](tag* p, long nID) {
    p->nID_ = nID;
    aOwned.emplace_back(p);
    aTags.push_back(p);
    return p;
  };
  // IDs 1 and 2 are a tear on the consensus and a comment on read1, the targets of the pointer
  // cases below.
  tag* pTear1 = add(new tag(nullptr, f.pContig.get(), "tear", 5, 6, false, "", "sorvel", "", false), 1);
  add(new tag(f.pRead1, nullptr, "comment", 5, 6, false, "", "sorvel", "", false), 2);
  pTagsForLookup = &aTags;
  getTagHooks().pfnFindTagWithThisID = pFindTestTag;
  RWCString soErrors;
  // Target 1 is a tear and resolves. Target 2 names a comment, a wrong type, and 3 names no tag,
  // so each leaves the pointer null and adds a line to soErrors. soErrors collects messages across
  // calls, each beginning with a newline.
  for (long nTarget : {1L, 2L, 3L}) {
    std::unique_ptr<tag> pTear(new tag(nullptr, f.pContig.get(), "tear", 10, 10, false, "", "sorvel", "", false));
    auto* pField = new userDefinedPointerTagField;
    pField->pUserDefinedTagFieldType_ = pUserType("tear")->aUserDefinedTagFieldType_[0];
    pField->nPointedToID_ = nTarget;
    pTear->pArrayOfUserDefinedTagFields_ = new RWTPtrOrderedVector<userDefinedTagField>;
    pTear->pArrayOfUserDefinedTagFields_->append(pField);
    pTear->dealWithPointerFields(soErrors);
    EXPECT_EQ(pField->pPointedToTag_, nTarget == 1 ? pTear1 : nullptr);
  }
  EXPECT_STREQ(soErrors.data(),
               "\nTag of type tear at Contig1 10-10 on consensus is supposed to point to a tag of type tear but its "
               "id of 2 specifies a tag of type comment located at Contig1 5-6 on read read1"
               "\nTag of type tear at Contig1 10-10 on consensus specifies an id of 3 but cannot find any tag with "
               "that ID");
  RWCString soMessage;
  // Typing a value for the pointer field looks the ID up at once through the hook and refuses an
  // unknown one.
  EXPECT_FALSE(pUserType("tear")->aUserDefinedTagFieldType_[0]->bIsOK("9", pTear1, soMessage));
  EXPECT_STREQ(soMessage.data(), "entered field other_tear_tag: there is no with ID 9");
  getTagHooks().pfnFindTagWithThisID = nullptr;
  pTagsForLookup = nullptr;
}

}  // namespace

namespace {

// A value typed for a declared field is checked against the field's kind and,
// for a pointer, against the tag it names; a refused value adds nothing.
TEST(TagRecords, TypedFieldValuesAreCheckedByKind) {
  assemblyFixture f;
  std::vector<tag*> aTags;
  std::unique_ptr<tag> pComment(new tag(f.pRead1, nullptr, "comment", 5, 6, false, "", "sorvel", "", false));
  pComment->nID_ = 2;
  aTags.push_back(pComment.get());
  pTagsForLookup = &aTags;
  getTagHooks().pfnFindTagWithThisID = pFindTestTag;
  userDefinedTagType* pType = pUserType("cloneCheck");
  std::unique_ptr<tag> pTag(new tag(nullptr, f.pContig.get(), "cloneCheck", 1, 2, false, "", "sorvel", "", false));
  // The wrong-type message gives the comment's unpadded start and end, taken from the tag itself.
  const std::string sWrongType = "entered field partner: the tag with this ID is of type comment at location Contig1 from " +
                                 std::to_string(pComment->nGetUnpaddedStart()) + " to " +
                                 std::to_string(pComment->nGetUnpaddedEnd()) +
                                 " but this field requires a pointer to a tag of type cloneCheck";
  struct {
    int nField;
    const char* szValue;
    std::string sMessage;
  } aCases[] = {
      {1, "4.2", "entered field width is not an integer"},
      {0, "abc", "entered field score is not a floating point number"},
      {3, "x", "entered field partner is not an integer"},
      {3, "7", "entered field partner: there is no with ID 7"},
      {3, "2", sWrongType},
  };
  for (auto& c : aCases) {
    RWCString soMessage;
    EXPECT_FALSE(pType->aUserDefinedTagFieldType_[c.nField]->bIsOK(c.szValue, pTag.get(), soMessage)) << c.szValue;
    EXPECT_EQ(std::string(soMessage.data()), c.sMessage);
  }
  EXPECT_EQ(pTag->pArrayOfUserDefinedTagFields_->length(), 0);
  getTagHooks().pfnFindTagWithThisID = nullptr;
  pTagsForLookup = nullptr;
}

TEST(TagRecords, FieldLinesFollowTheDeclarationOrder) {
  assemblyFixture f;
  const std::string sTagLine = "CT{\nContig1 cloneCheck sorvel 1 2 130828:140509\n";
  // accepted: a field type may be skipped and may repeat; a zero-line string
  {
    // score comes first, width is skipped, remark repeats and partner comes last. remark 0{
    // followed by S} gives an empty string, and remark 1{ takes one line with its spaces kept.
    std::unique_ptr<tag> p(pReadAceBlock(f, sTagLine + "score 2.5\nremark 0{\nS}\nremark 1{\n a  b \nS}\n"
                                                       "partner 3\n}\n\n"));
    ASSERT_EQ(p->pArrayOfUserDefinedTagFields_->length(), 4);
    auto* pEmpty = static_cast<userDefinedStringTagField*>((*p->pArrayOfUserDefinedTagFields_)[1]);
    EXPECT_STREQ(pEmpty->soValue_.data(), "");
    auto* pText = static_cast<userDefinedStringTagField*>((*p->pArrayOfUserDefinedTagFields_)[2]);
    EXPECT_STREQ(pText->soValue_.data(), " a  b ");
  }
  const std::string sSpecified = " is specified in the file ";
  struct {
    std::string sBody;
    std::string sEnd;
  } aCases[] = {
      {"width 3\nscore 1\n", "could not recognize userDefinedTagFieldType score or it is out of order in line score 1\n"},
      {"score 1\nwidth 4.5\n", " but instead of a number there is 4.5"},
      {"score 1\nwidth 4x\n", " but instead of a number there is 4x"},
      {"score one\n", " but instead of a number there is one"},
      {"score 1\nremark 2\n", " but the { is missing and instead this line contains: remark 2\n"},
      {"score 1\nremark x{\n", " but the last field which should be a number is instead x and the whole line is:\n"
                               "remark x{\n"},
      {"score 1\nremark 1{\ntext\n}\n", "followed by 1 lines of text followed by\nS}\n but the S} is missing"},
      {"score 1\npartner p\n", "partner: (integer)\nwhere (integer) is the tag id of the tag pointed to"},
      {"width 2\n", "score must have exactly one copy but found 0 copies so far"},
  };
  for (auto& c : aCases) {
    const std::string sError = sAceError(f, sTagLine + c.sBody + "}\n\n");
    // Each expected text must end the message, with one character after it.
    EXPECT_TRUE(sError.size() > c.sEnd.size() &&
                sError.compare(sError.size() - c.sEnd.size() - 1, c.sEnd.size(), c.sEnd) == 0)
        << sError << "\nexpected end: " << c.sEnd;
  }
  // The number error also names the field, here width.
  EXPECT_NE(sAceError(f, sTagLine + "score 1\nwidth 4.5\n}\n\n").find("width" + sSpecified), std::string::npos);
}

}  // namespace
