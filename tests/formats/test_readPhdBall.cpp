/*
 * Checks that phd data survives a round trip: reads' qualities, peak positions, tags and
 * whole-read items are written as single phd files or phd-ball blocks, by the helpers here or by
 * the reads' own writers, and read back into bare copies of the same reads. The copies sit in
 * testAssembly, which answers the readers' name lookups from its own list and owns every read it
 * makes. Further tests cover version choice, the message each bad block gives, the reader for
 * added reads and its stop request, very long names and very large balls, TIME normalisation, and
 * a read-ahead on several threads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "contig.h"
#include "formatsTestSupport.h"
#include "phdBallAhead.h"
#include "phdReaderState.h"
#include "readLists.h"
#include "readPHD.h"
#include "readPhdBall.h"
#include "tag.h"
#include "tagType.h"
#include "userDefinedTagField.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// An assembly the ball readers can query. It keeps its reads in a vector in the order they were
// added, and those reads are placed on a single contig.
class testAssembly : public phdBallAssembly {
 public:
  // Every read made by add is placed on this contig, which lives as long as the assembly.
  std::unique_ptr<Contig> pContig{new Contig((char*)"Contig1", 2, 0, false, nullptr)};
  std::vector<LocatedFragment*> aReads;
  bool bChromatsPresent = true;
  // Gives the contig 300 bases; reads are placed from position 101 by default, so a read of a few
  // hundred bases stays within it.
  testAssembly() { pContig->makeASequenceOfNs(300); }
  // The assembly owns each read it made and any called-base sequence a reader attached to it. The
  // sequence is freed and cleared before its read is deleted.
  ~testAssembly() {
    for (LocatedFragment* p : aReads) {
      delete p->pSeqOmbryCalledBases_;
      p->pSeqOmbryCalledBases_ = nullptr;
      delete p;
    }
  }
  // Makes a read and fills the fields a reader checks. Example: add("ra", ..., 1) gives chromat
  // file ra.scf, phd file ra.phd.1 and the shared timestamp.
  LocatedFragment* add(const char* szName, const char* szBases, bool bComplemented, int nVersion,
                       int nAlignStart = 101) {
    LocatedFragment* p = new LocatedFragment(RWCString(szName), bComplemented, pContig.get(), nAlignStart);
    RWCString so(szBases);
    p->setSequence(so);
    p->nVersion_ = nVersion;
    // All reads share this timestamp. A ball block whose TIME differs from it is rejected for that
    // read, as the versions test shows.
    p->soPHDTimeStamp_ = "Thu Jul 27 12:33:48 2000";
    p->soChromatFilename_ = RWCString(szName) + ".scf";
    p->soPHDFilename_ = RWCString(szName) + ".phd." + RWCString((long)nVersion);
    aReads.push_back(p);
    return p;
  }
  // a read with p's name, orientation and bases but nothing from its phd data
  LocatedFragment* addCopyOf(LocatedFragment* p) {
    // The copy is allocated with new[] and must be freed with delete[] once the new read has taken
    // its bases.
    char* sz = p->szGetCopyOfSeq();
    // The copy is always given version 1, whatever version p has.
    LocatedFragment* q = add(p->soName_.data(), sz, p->bComplemented_, 1);
    delete[] sz;
    return q;
  }
  // A linear search by exact name. A block for a name that was never added, such as "nobody", gets
  // null.
  LocatedFragment* pGetLocatedFragmentByName(const RWCString& so) override {
    for (LocatedFragment* p : aReads)
      if (p->soName_ == so) return p;
    return nullptr;
  }
  int nGetNumberOfReads() override { return (int)aReads.size(); }
  // Gives the same answer for every chromat name.
  bool bIsChromatFilePresent(const RWCString&) override { return bChromatsPresent; }
};

// Returns the read's padded bases, pads included, as an RWCString. The copy from szGetCopyOfSeq is
// freed here.
RWCString soBasesOf(LocatedFragment* p) {
  char* sz = p->szGetCopyOfSeq();
  RWCString so(sz);
  delete[] sz;
  return so;
}

// The DNA lines of a read in its direction of sequencing, pads skipped, as
// the phd writers put them.
std::string soDnaLines(LocatedFragment* p, bool bLowerCase) {
  // Walks the read in its direction of sequencing. For a complemented read of length n, step k
  // uses padded position n-k+1, complements the base and mirrors the peak against
  // nTraceArrayMaxIndex_. Example: rb "tt*gca" with max index 1000 starts at position 6, 'a'
  // becomes 't', and peak 601 becomes 399, giving "t 61 399".
  std::string so;
  const int n = p->length();
  for (int k = 1; k <= n; ++k) {
    const int nPos = p->bComplemented_ ? n - k + 1 : k;
    const Ntide nt = (*p)[nPos];
    // A pad has no DNA line, so the lines count unpadded bases only.
    if (nt.bIsPad()) continue;
    char c = p->bComplemented_ ? cComplementBase(nt.cGetBase()) : nt.cGetBase();
    // tolower is passed an unsigned char so that negative char values are never handed to it.
    if (bLowerCase) c = (char)tolower((unsigned char)c);
    int nPeak = p->nGetPointPos(nPos);
    if (p->bComplemented_) nPeak = p->nTraceArrayMaxIndex_ - nPeak;
    so += std::string(1, c) + " " + std::to_string(nt.ucGetQuality()) + " " +
          std::to_string(nPeak) + "\n";
  }
  return so;
}

// Turns the tag's padded consensus range into unpadded read positions. A complemented read's range
// is then counted from the other end, and its ends are swapped so the first is still the smaller.
std::string soTagBlock(tag* pTag, LocatedFragment* p) {
  // positions in the read's direction of sequencing, unpadded
  int n1 = p->nUnpaddedIndex(pTag->nPaddedConsPosStart_ - p->nAlignStart_ + 1);
  int n2 = p->nUnpaddedIndex(pTag->nPaddedConsPosEnd_ - p->nAlignStart_ + 1);
  // Example with fillSourceReads' tag over consensus 102..104: rb "tt*gca" has unpadded range 2..3
  // and 5 unpadded bases, so it becomes 5-3+1=4 and 5-2+1=3, written as "3 4".
  if (p->bComplemented_) {
    const int nLen = p->nGetUnpaddedSeqLength();
    // Holds the old start, because n1 is overwritten before n2 needs it.
    const int n = n1;
    n1 = nLen - n2 + 1;
    n2 = nLen - n + 1;
  }
  return "BEGIN_TAG\nTYPE: " + std::string(pTag->soType_.data()) + "\nSOURCE: " +
         pTag->soSource_.data() + "\nUNPADDED_READ_POS: " + std::to_string(n1) + " " +
         std::to_string(n2) + "\nDATE: " + pTag->soDate_.data() + "\nBEGIN_COMMENT\n" +
         pTag->soComment_.data() + "\nEND_COMMENT\nEND_TAG\n\n";
}

// All whole-read item blocks come first and then all tag blocks, each in stored order. The same
// text goes into both layouts.
std::string soTrailer(LocatedFragment* p) {
  std::string so;
  for (int n = 0; n < p->aWholeReadItems_.length(); ++n)
    so += p->aWholeReadItems_[n]->soGetBlockText().data();
  for (int n = 0; n < p->aTags_.length(); ++n) so += soTagBlock(p->aTags_[n], p);
  return so;
}

// A single phd file and a phd-ball entry in the layouts the writers use.
std::string soPhdFileText(LocatedFragment* p) {
  // Single-file layout: the name has no version, blank lines surround the comment section, a DYE
  // line is present and the DNA is lower case.
  return "BEGIN_SEQUENCE " + std::string(p->soName_.data()) +
         "\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: " + p->soChromatFilename_.data() +
         "\nTIME: " + p->soPHDTimeStamp_.data() + "\nTRACE_ARRAY_MIN_INDEX: 0\n"
         "TRACE_ARRAY_MAX_INDEX: " + std::to_string(p->nTraceArrayMaxIndex_) +
         "\nCHEM: term\nDYE: big\n\nEND_COMMENT\n\nBEGIN_DNA\n" + soDnaLines(p, true) +
         "END_DNA\n\n" + soTrailer(p) + "END_SEQUENCE\n";
}

// Ball layout: the name is followed by its version, no blank lines surround the comment, there is
// no DYE line, and the bases keep the case they have in the read.
std::string soPhdBallEntry(LocatedFragment* p, int nVersion = 1) {
  return "BEGIN_SEQUENCE " + std::string(p->soName_.data()) + " " + std::to_string(nVersion) +
         "\nBEGIN_COMMENT\nCHROMAT_FILE: " + p->soChromatFilename_.data() + "\nTIME: " +
         p->soPHDTimeStamp_.data() + "\nTRACE_ARRAY_MIN_INDEX: 0\nTRACE_ARRAY_MAX_INDEX: " +
         std::to_string(p->nTraceArrayMaxIndex_) + "\nCHEM: term\nEND_COMMENT\nBEGIN_DNA\n" +
         soDnaLines(p, false) + "END_DNA\n\n" + soTrailer(p) + "END_SEQUENCE\n";
}

// Two reads, one complemented, with qualities, peaks, a tag and an item.
void fillSourceReads(testAssembly& a) {
  // Each read has one pad, so 7 and 6 padded bases give 6 and 5 unpadded ones.
  const char* aszBases[] = {"ac*gtac", "tt*gca"};
  for (int r = 0; r < 2; ++r) {
    // ra is uncomplemented and rb is complemented, so both directions of the writers and readers
    // are tested.
    LocatedFragment* p = a.add(r ? "rb" : "ra", aszBases[r], r == 1, 1);
    // The maximum trace index is the value that complemented peaks are mirrored against.
    p->nTraceArrayMaxIndex_ = 1000;
    p->createPointPosArray(true, 1000, p->length(), true);
    for (int n = 1; n <= p->length(); ++n) {
      if ((*p)[n].bIsPad()) continue;
      (*p)[n].setQuality((unsigned char)(10 * n + r));
      // Peaks follow the same scheme, 100*n+r, so position 7 of ra gets 700.
      p->setPointPos(n, 100 * n + r);
    }
    // A comment tag over consensus 102..104, which is padded read positions 2..4 for reads
    // starting at 101.
    p->aTags_.append(new tag(p, nullptr, "comment", 102, 104, true, "a note", "me",
                             "02/10/07 12:37:23", false));
    // The item's text runs over two lines, so the readers must keep a line break inside an item.
    p->aWholeReadItems_.append(
        new wholeReadItem(p, "chimera", "someone", "990224:045110", "line one\nline two"));
  }
}

// Compares only what phd text carries: non-pad qualities and peaks, the one tag's range and
// comment, the item's text, and the trace maximum and chemistry that fillSourceReads and the text
// fix.
void expectSameData(LocatedFragment* pFrom, LocatedFragment* pTo) {
  SCOPED_TRACE(pFrom->soName_.data());
  // Pads sit at the same padded positions in both reads only if the lengths match, so a mismatch
  // stops the comparison.
  ASSERT_EQ(pFrom->length(), pTo->length());
  for (int n = 1; n <= pFrom->length(); ++n) {
    if ((*pFrom)[n].bIsPad()) continue;
    EXPECT_EQ((*pFrom)[n].ucGetQuality(), (*pTo)[n].ucGetQuality()) << n;
    EXPECT_EQ(pFrom->nGetPointPos(n), pTo->nGetPointPos(n)) << n;
  }
  ASSERT_EQ(pTo->aTags_.length(), 1);
  EXPECT_EQ(pTo->aTags_[0]->nPaddedConsPosStart_, pFrom->aTags_[0]->nPaddedConsPosStart_);
  EXPECT_EQ(pTo->aTags_[0]->nPaddedConsPosEnd_, pFrom->aTags_[0]->nPaddedConsPosEnd_);
  EXPECT_EQ(std::string(pTo->aTags_[0]->soComment_.data()), "a note");
  ASSERT_EQ(pTo->aWholeReadItems_.length(), 1);
  EXPECT_EQ(pTo->aWholeReadItems_[0]->soGetBlockText(), pFrom->aWholeReadItems_[0]->soGetBlockText());
  EXPECT_EQ(pTo->nTraceArrayMaxIndex_, 1000);
  EXPECT_EQ(std::string(pTo->soChemistry_.data()), "term");
}

// Writes the helper text as separate phd files and as one ball, then reads back through the
// single-file reader and through the ball reader.
TEST(readPhdBall, readsWrittenAsPhdFilesAndAsABallReadBackEqual) {
  pFormatsTestParameters();
  testAssembly source;
  fillSourceReads(source);
  const std::string soDir = soMakeTempDir();
  std::string soBall;
  for (LocatedFragment* p : source.aReads) {
    // Each file is named after soPHDFilename_, which is where the single-file reader looks for it.
    writeTextFile(soDir + "/" + p->soPHDFilename_.data(), soPhdFileText(p));
    soBall += soPhdBallEntry(p);
  }
  writeTextFile(soDir + "/phd.ball.1", soBall);

  {
    // Points the single-file reader at the directory that holds ra.phd.1 and rb.phd.1.
    setTestPhdDirectory(soDir);
    testAssembly target;
    for (LocatedFragment* p : source.aReads) {
      // The copy has names, bases and orientation but no qualities, peaks, tags or items, so
      // everything compared must come from the file.
      LocatedFragment* q = target.addCopyOf(p);
      readPHDFileToSetQualitiesAndPeakPositions2(q, false);
      expectSameData(p, q);
    }
  }
  {
    testAssembly target;
    for (LocatedFragment* p : source.aReads) target.addCopyOf(p);
    // The counter lives in shared parameters, so it is cleared before it counts the blocks used by
    // this read alone.
    pGetPhdReaderParameters()->nPhdFilesRead_ = 0;
    readFileOfPhdFiles(target, FileName((soDir + "/phd.ball.1").c_str()));
    // One block was used for each of the two reads.
    EXPECT_EQ(pGetPhdReaderParameters()->nPhdFilesRead_, 2);
    for (size_t n = 0; n < source.aReads.size(); ++n) {
      expectSameData(source.aReads[n], target.aReads[n]);
      EXPECT_TRUE(target.aReads[n]->bPHDRead_);
    }
  }
}

// The same round trip, with the text produced by the read's own writers instead of the helper
// layouts.
TEST(readPhdBall, readsFromTheSystemsOwnWritersReadBackEqual) {
  pFormatsTestParameters();
  testAssembly source;
  fillSourceReads(source);
  const std::string soDir = soMakeTempDir();
  setTestPhdDirectory(soDir);
  FILE* pBall = fopen((soDir + "/phd.ball.1").c_str(), "w");
  for (LocatedFragment* p : source.aReads) {
    // expectSameData needs the trace indexes and "term" chemistry in the text, so both fields are
    // set before writing.
    p->bPHDHasTraceArrayIndexes_ = true;
    p->soChemistry_ = "term";
    p->writePHD(FileName(p->soPHDFilename_));
    // Every block goes into one open ball file in the order of the reads. The file is closed
    // before any reader opens it.
    p->writeReadToPhdBall(pBall);
  }
  fclose(pBall);
  {
    testAssembly target;
    for (LocatedFragment* p : source.aReads) {
      LocatedFragment* q = target.addCopyOf(p);
      readPHDFileToSetQualitiesAndPeakPositions2(q, false);
      expectSameData(p, q);
    }
  }
  testAssembly target;
  for (LocatedFragment* p : source.aReads) target.addCopyOf(p);
  readFileOfPhdFiles(target, FileName((soDir + "/phd.ball.1").c_str()));
  for (size_t n = 0; n < source.aReads.size(); ++n) expectSameData(source.aReads[n], target.aReads[n]);
}

// A user-defined tag type with a floating field and any number of string
// fields, known to the tag code while the test runs.
struct userTagTypeInstalled {
  // The hooks are saved before the constructor body replaces them and are restored by the
  // destructor, so later tests see the original lookups.
  tagHooks saved = getTagHooks();
  userTagTypeInstalled() {
    // A static local is built once per process and shared by every instance. The capture-free
    // lambdas below can still refer to it.
    static userDefinedTagType* pType = [] {
      auto* p = new userDefinedTagType("cloneCheck", "orange", nullptr, tagType::onReadsAndConsensus, true);
      auto* pScore = new userDefinedTagFieldType;
      pScore->soFieldName_ = "score";
      pScore->eFieldType_ = userDefinedTagFieldType::eFloating;
      auto* pRemark = new userDefinedTagFieldType;
      pRemark->soFieldName_ = "remark";
      pRemark->eFieldType_ = userDefinedTagFieldType::eString;
      // The remark field may repeat any number of times, unlike the score field.
      pRemark->nRepeatCode_ = userDefinedTagFieldType::nAnyNumber;
      p->aUserDefinedTagFieldType_.append(pScore);
      p->aUserDefinedTagFieldType_.append(pRemark);
      return p;
    }();
    // Only "cloneCheck" resolves to a user-defined type; every other name gets null.
    getTagHooks().pfnGetTagType = [](const RWCString& so) -> tagType* {
      return so == "cloneCheck" ? pType : nullptr;
    };
    // Just "comment" and "cloneCheck" are valid types here, so the "HAF3" tag is one the table
    // does not know.
    getTagHooks().pfnIsAValidTagType = [](const RWCString& so) {
      return so == "comment" || so == "cloneCheck";
    };
  }
  ~userTagTypeInstalled() { getTagHooks() = saved; }
};

// The highest tag ID that any reader passed to the pfnFindLargestTagIDSoFar hook. It is cleared
// before each read.
long nLargestTagIDReported = 0;

// Writes each user-defined field as it would appear in an ace file and joins the results. A tag
// with no field array gives an empty string, so tags with and without fields compare by text.
std::string soFieldTexts(tag* pTag) {
  std::ostringstream os;
  if (pTag->pArrayOfUserDefinedTagFields_)
    for (int n = 0; n < pTag->pArrayOfUserDefinedTagFields_->length(); ++n)
      (*pTag->pArrayOfUserDefinedTagFields_)[n]->writeThyselfToAceFile(os);
  return os.str();
}

// Tags of every kind, one of a type the table lacks, written by the
// system's writers and read back by both readers.
TEST(readPhdBall, tagsFromTheSystemsWriterReadBackEqualThroughBothReaders) {
  pFormatsTestParameters();
  userTagTypeInstalled types;
  // Keeps the maximum of the IDs reported, so several reports still leave the largest.
  getTagHooks().pfnFindLargestTagIDSoFar = [](long n) {
    if (n > nLargestTagIDReported) nLargestTagIDReported = n;
  };
  testAssembly source;
  // complemented, so the writer counts its positions from the other end
  LocatedFragment* p = source.add("rc", "ac*gtacgt", true, 1);
  p->nTraceArrayMaxIndex_ = 1000;
  p->createPointPosArray(true, 1000, p->length(), true);
  for (int n = 1; n <= p->length(); ++n) {
    if ((*p)[n].bIsPad()) continue;
    (*p)[n].setQuality((unsigned char)(5 * n));
    p->setPointPos(n, 100 * n);
  }
  p->bPHDHasTraceArrayIndexes_ = true;
  p->soChemistry_ = "term";
  // A line of over nine thousand characters, placed in both a comment and a string field, that
  // both readers must return whole.
  const RWCString soLong = RWCString(std::string(9000, 'L').c_str()) + " end of a long line";
  // The comment has three lines and the last one starts with spaces, so line breaks and leading
  // blanks must both survive.
  tag* pComment = new tag(p, nullptr, "comment", 102, 106, true,
                          RWCString("first line\n") + soLong + "\n  indented", "me", "02/10/07 12:37:23", false);
  // A non-zero ID that both readers must report to the hook.
  pComment->nID_ = 4711;
  p->aTags_.append(pComment);
  tag* pCheck = new tag(p, nullptr, "cloneCheck", 104, 109, true, "", "sorvel", "020807:123723", false);
  // The tag constructor found the type through the pfnGetTagType hook installed above.
  ASSERT_NE(pCheck->pUserDefinedTagType_, nullptr);
  RWCString soError;
  // Gives the tag a float and a two-line remark that includes the long line. Each value is checked
  // against its field type.
  ASSERT_TRUE(pCheck->pUserDefinedTagType_->aUserDefinedTagFieldType_[0]->bIsOK("0.25", pCheck, soError));
  ASSERT_TRUE(pCheck->pUserDefinedTagType_->aUserDefinedTagFieldType_[1]->bIsOK(
      RWCString("two lines\n") + soLong, pCheck, soError));
  p->aTags_.append(pCheck);
  // a type no table knows (another assembler's) is kept as it is
  p->aTags_.append(new tag(p, nullptr, "HAF3", 105, 107, true, "", "MIRA", "02/10/07 12:37:23", false));

  const std::string soDir = soMakeTempDir();
  setTestPhdDirectory(soDir);
  p->writePHD(FileName(p->soPHDFilename_));
  FILE* pBall = fopen((soDir + "/phd.ball.1").c_str(), "w");
  p->writeReadToPhdBall(pBall);
  fclose(pBall);
  // the writer counts in the direction of sequencing; a tag written on its
  // own for a complemented read gives the same range in the other order
  const std::string soBall = soDir + "/phd.ball.1";
  const std::string soFile = soDir + "/" + p->soPHDFilename_.data();
  // The comment tag covers consensus 102..106, which is padded 2..6 and unpadded 2..5 of 8.
  // Counted from the other end, that is 8-5+1=4 to 8-2+1=7.
  const std::string soAsWritten = "UNPADDED_READ_POS: 4 7\n";
  ASSERT_NE(soReadTextFile(soBall).find(soAsWritten), std::string::npos);
  ASSERT_NE(soReadTextFile(soFile).find(soAsWritten), std::string::npos);

  // Compares every field a reader sets. The type pointer must be the same static object for
  // cloneCheck and null for the other two tags.
  auto expectSameTags = [&](LocatedFragment* q) {
    ASSERT_EQ(q->aTags_.length(), 3);
    for (int n = 0; n < 3; ++n) {
      tag* pFrom = p->aTags_[n];
      tag* pTo = q->aTags_[n];
      SCOPED_TRACE(pFrom->soType_.data());
      EXPECT_EQ(pTo->soType_, pFrom->soType_);
      EXPECT_EQ(pTo->soSource_, pFrom->soSource_);
      EXPECT_EQ(pTo->soDate_, pFrom->soDate_);
      EXPECT_EQ(pTo->nPaddedConsPosStart_, pFrom->nPaddedConsPosStart_);
      EXPECT_EQ(pTo->nPaddedConsPosEnd_, pFrom->nPaddedConsPosEnd_);
      EXPECT_EQ(pTo->soComment_, pFrom->soComment_);
      EXPECT_EQ(pTo->nID_, pFrom->nID_);
      EXPECT_EQ(pTo->pUserDefinedTagType_, pFrom->pUserDefinedTagType_);
      EXPECT_EQ(soFieldTexts(pTo), soFieldTexts(pFrom));
    }
    // the tag's id reaches the assembly, so new tags get higher ones
    EXPECT_EQ(nLargestTagIDReported, 4711);
  };
  // The first pass reads the files as written. The second swaps the comment tag's ends, and both
  // readers must still give the same padded range.
  for (bool bReversed : {false, true}) {
    SCOPED_TRACE(bReversed ? "reversed positions" : "as written");
    if (bReversed)
      for (const std::string& soPath : {soBall, soFile}) {
        std::string so = soReadTextFile(soPath);
        // Only the first match, which is the comment tag's range, is rewritten.
        so.replace(so.find(soAsWritten), soAsWritten.size(), "UNPADDED_READ_POS: 7 4\n");
        writeTextFile(soPath, so);
      }
    {
      testAssembly target;
      LocatedFragment* q = target.addCopyOf(p);
      // Cleared before each reader, so the later check sees only that reader's report.
      nLargestTagIDReported = 0;
      readPHDFileToSetQualitiesAndPeakPositions2(q, false);
      expectSameTags(q);
    }
    testAssembly target;
    LocatedFragment* q = target.addCopyOf(p);
    nLargestTagIDReported = 0;
    readFileOfPhdFiles(target, FileName(soBall.c_str()));
    expectSameTags(q);
  }
}

// A floating field is written as a stream writes a double ("%g": at most six
// significant digits) in an ace file and in the read's own phd file, and
// with six decimals ("%f") in a phd ball.
TEST(readPhdBall, floatingFieldsAreWrittenAsEachFileHoldsThem) {
  pFormatsTestParameters();
  userTagTypeInstalled types;
  const struct {
    const char* szValue;
    const char* szAceAndPhdFile;
    const char* szBall;
  } aCases[] = {
      {"0.0000001", "score 1e-07\n", "score 0.000000\n"},
      {"1234567", "score 1.23457e+06\n", "score 1234567.000000\n"},
      {"0.5", "score 0.5\n", "score 0.500000\n"},
  };
  const std::string soDir = soMakeTempDir();
  setTestPhdDirectory(soDir);
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szValue);
    testAssembly assembly;
    LocatedFragment* p = assembly.add("r", "acgtacgt", false, 1);
    // Peaks 10*n. The read is uncomplemented, so none are mirrored.
    p->createPointPosArray(true, 1000, p->length(), true);
    for (int n = 1; n <= p->length(); ++n) p->setPointPos(n, 10 * n);
    // The tag has no field values yet; the score field is added through bIsOK below.
    tag* pTag = new tag(p, nullptr, "cloneCheck", 102, 104, true, "", "sorvel", "020807:123723", false);
    RWCString soError;
    ASSERT_TRUE(pTag->pUserDefinedTagType_->aUserDefinedTagFieldType_[0]->bIsOK(c.szValue, pTag, soError))
        << soError.data();
    p->aTags_.append(pTag);

    std::ostringstream ace;
    // The ace text only goes to a stream, so all three formats can be checked in one pass.
    pTag->writeTagToAceFile(ace);
    p->writePHD(FileName(p->soPHDFilename_));
    const std::string soBall = soDir + "/phd.ball.1";
    // The ball is rewritten for each case, so each search sees only this case's tag.
    FILE* pBall = fopen(soBall.c_str(), "w");
    ASSERT_TRUE(pBall);
    p->writeReadToPhdBall(pBall);
    ASSERT_EQ(fclose(pBall), 0);
    EXPECT_NE(ace.str().find(c.szAceAndPhdFile), std::string::npos) << ace.str();
    const std::string soFile = soReadTextFile(soDir + "/" + p->soPHDFilename_.data());
    EXPECT_NE(soFile.find(c.szAceAndPhdFile), std::string::npos) << soFile;
    EXPECT_NE(soReadTextFile(soBall).find(c.szBall), std::string::npos) << soReadTextFile(soBall);
  }
}

// A ball with blocks of several versions, an unknown read, a time mismatch and, in a second ball,
// a bad version word.
TEST(readPhdBall, versionsFailedBlocksAndUnknownReads) {
  pFormatsTestParameters();
  testAssembly source;
  fillSourceReads(source);
  LocatedFragment* pA = source.aReads[0];
  LocatedFragment* pB = source.aReads[1];
  const std::string soDir = soMakeTempDir();
  // rb's entry at version 2, the version its target read asks for, with its time changed below.
  std::string soBadTime = soPhdBallEntry(pB, 2);
  // Only the first "Thu Jul" is replaced, which is the one on the TIME line, so the block's time
  // no longer matches the read's.
  soBadTime.replace(soBadTime.find("Thu Jul"), 3, "Fri");
  // a block of an unknown read, a version-1 block of read ra (version 2),
  // its version-2 block, a version-3 block, and a block of rb whose time
  // does not match
  std::string soBall = "BEGIN_SEQUENCE nobody 1\nBEGIN_COMMENT\nEND_COMMENT\n" +
                       soPhdBallEntry(pA, 1) + soPhdBallEntry(pA, 2) + soPhdBallEntry(pA, 3) +
                       soBadTime;
  writeTextFile(soDir + "/phd.ball.1", soBall);
  testAssembly target;
  // Both target reads ask for version 2. ra is uncomplemented and rb is complemented, as in the
  // source.
  LocatedFragment* qA = target.add("ra", soBasesOf(pA).data(), false, 2);
  LocatedFragment* qB = target.add("rb", soBasesOf(pB).data(), true, 2);
  pGetPhdReaderParameters()->nPhdFilesRead_ = 0;
  readFileOfPhdFiles(target, FileName((soDir + "/phd.ball.1").c_str()));
  // Three of the five blocks count as read.
  EXPECT_EQ(pGetPhdReaderParameters()->nPhdFilesRead_, 3);
  EXPECT_TRUE(qA->bPHDRead_);
  EXPECT_TRUE(qA->bOmbryCallsRead_);
  ASSERT_NE(qA->pSeqOmbryCalledBases_, nullptr);
  // ra's called bases are its 6 unpadded bases; the pad in "ac*gtac" is not among them.
  EXPECT_EQ(qA->pSeqOmbryCalledBases_->length(), 6);
  EXPECT_FALSE(qB->bPHDRead_);  // its own phd file is tried next

  // A version word that is not a number throws instead of costing only the block.
  writeTextFile(soDir + "/phd.ball.2", "BEGIN_SEQUENCE ra 2a\n");
  try {
    readFileOfPhdFiles(target, FileName((soDir + "/phd.ball.2").c_str()));
    // Reached only if no exception was thrown.
    ADD_FAILURE();
  } catch (const InputDataError& e) {
    // The message names the ball and quotes the offending line, newline included.
    EXPECT_NE(std::string(e.soMessage_.data()).find(" is corrupted since line BEGIN_SEQUENCE ra 2a\n has bad version"),
              std::string::npos);
  }
}

// Compares the added-reads reader with records of a real ball produced by Biopython. The test is
// skipped when the data directory or Biopython is missing.
TEST(readPhdBall, addedReadsFromRealBallsAgreeWithBiopythonAndCopy) {
  sorvelParameters* pCP = pFormatsTestParameters();
  const std::string soDir = soRealDataDir();
  if (soDir.empty()) GTEST_SKIP() << "no real data directory";
  const std::string soPath = soDir + "/phd/three_reads.phd";
  bool bAvailable = false;
  const std::vector<std::string> aLines = biopythonRecords(soPath, bAvailable);
  if (!bAvailable) GTEST_SKIP() << "Biopython is not available";
  std::vector<std::array<std::string, 4>> aExpected;
  for (const std::string& soLine : aLines) {
    std::istringstream is(soLine);
    std::array<std::string, 4> a;
    // Each record line holds name, bases, comma-separated qualities and comma-separated peaks.
    // Lines that do not have four words are dropped.
    if (is >> a[0] >> a[1] >> a[2] >> a[3]) aExpected.push_back(a);
  }
  ASSERT_EQ(aExpected.size(), 3u);

  const RWCString soOldPeaks = pCP->soStoreTracePeakPositions_;
  // Peaks are compared below, so they are always stored during this read and the old setting is
  // restored afterwards.
  pCP->soStoreTracePeakPositions_ = "always";
  const std::string soTmp = soMakeTempDir();
  // Every block used is copied to this new ball, and each read records its name.
  pCP->filNewPhdBall_ = (soTmp + "/new.ball").c_str();
  FILE* pNew = fopen(pCP->filNewPhdBall_.data(), "w");
  // The three reads come from the records, so every block in the ball is a desired one.
  readsSortedByReadName aReads(3, (char*)"reads");
  std::vector<std::unique_ptr<LocatedFragment>> aOwned;
  for (const auto& e : aExpected) {
    aOwned.emplace_back(new LocatedFragment(RWCString(e[0].c_str()), false, nullptr, 1));
    aReads.append(aOwned.back().get());
  }
  // The reader's progress messages go to stderr and are checked word for word.
  testing::internal::CaptureStderr();
  readFileOfPhdFilesForAddedReads(aReads, FileName(soPath.c_str()), true, pNew, nullptr);
  const std::string soErr = testing::internal::GetCapturedStderr();
  fclose(pNew);
  EXPECT_NE(soErr.find("opening " + soPath + "\n"), std::string::npos) << soErr;
  EXPECT_NE(soErr.find("read phds in " + soPath + " found: 1 totals: used: 0\n"), std::string::npos) << soErr;
  EXPECT_NE(soErr.find("Number of reads read: 3 Number of these that are desired: 3 Number of desired reads: 3\n"),
            std::string::npos)
      << soErr;
  pCP->soStoreTracePeakPositions_ = soOldPeaks;
  for (size_t r = 0; r < aExpected.size(); ++r) {
    // Each read must now have called bases, because its block was in the ball.
    Sequence* pSeq = aOwned[r]->pSeqOmbryCalledBases_;
    ASSERT_NE(pSeq, nullptr);
    std::string soBases, soQual, soPeaks;
    for (int n = 1; n <= pSeq->length(); ++n) {
      soBases += (*pSeq)[n].cGetBase();
      soQual += (n > 1 ? "," : "") + std::to_string((*pSeq)[n].ucGetQuality());
      soPeaks += (n > 1 ? "," : "") + std::to_string(pSeq->nGetPointPos(n));
    }
    EXPECT_EQ(soBases, aExpected[r][1]);
    EXPECT_EQ(soQual, aExpected[r][2]);
    EXPECT_EQ(soPeaks, aExpected[r][3]);
    EXPECT_EQ(std::string(aOwned[r]->soPhdBallFilename_.data()), soTmp + "/new.ball");
    // The reads here are not in a testAssembly, so their called bases are freed and cleared by
    // hand.
    delete pSeq;
    aOwned[r]->pSeqOmbryCalledBases_ = nullptr;
  }
  // every block was used, so the copy is the whole ball
  EXPECT_EQ(soReadTextFile(soTmp + "/new.ball"), soReadTextFile(soPath));
}

// A failed block of a ball costs only its read, whose own phd file is then
// tried; each check of the comment and DNA sections gives its message.
TEST(readPhdBall, eachFailedBlockGivesItsMessageAndTheWalkGoesOn) {
  pFormatsTestParameters();
  testAssembly source;
  fillSourceReads(source);
  const std::string soGoodA = soPhdBallEntry(source.aReads[0]);
  const std::string soGoodB = soPhdBallEntry(source.aReads[1]);
  // The cases assume ra's first DNA line is position 1 with quality 10 and peak 100, and its last
  // is position 7, "c 70 700".
  ASSERT_NE(soGoodA.find("BEGIN_DNA\na 10 100\n"), std::string::npos) << soGoodA;
  ASSERT_NE(soGoodA.find("c 70 700\nEND_DNA"), std::string::npos) << soGoodA;
  const std::string soDir = soMakeTempDir();
  const std::string soBall = soDir + "/phd.ball.1";
  const std::string soForm = "(base)(space)(quality)(space)(peak position)";
  // One damage to ra's block and the message it must produce.
  struct badBlock {
    std::string soOld, soNew;  // the change to the good block of read ra
    bool bCutAfter;            // the block ends the ball right after soOld
    std::string soMessage;
  };
  // Examples: dropping "c 70 700" leaves 5 of ra's 6 unpadded bases, adding "a 5 800" makes 7, and
  // "t" where the read has "a" is a base mismatch.
  const std::vector<badBlock> aCases = {
      {"TIME: Thu Jul 27 12:33:48 2000\n", "", false,
       "did not find TIME: in the BEGIN_COMMENT/END_COMMENT section of the phd block"},
      {"CHEM: term\n", "CHEM: term\nQUALITY_LEVELS: x\n", false, "quality levels not numeric"},
      {"MIN_INDEX: 0\n", "MIN_INDEX: 0x\n", false,
       "line should have been TRACE_ARRAY_MIN_INDEX: ### but ### wasn't numeric"},
      {"MAX_INDEX: 1000\n", "MAX_INDEX: x\n", false,
       "line should have been TRACE_ARRAY_MAX_INDEX: ###  but ### wasn't numeric"},
      {"CHEM: term\n", "CHEM:\n", false, "line should have been CHEM: (prim, term, or unknown)"},
      {"CHEM: term\n", "CHEM: term\nDYE:\n", false,
       "line should have been DYE: ( rhod, big, ET, d-rhod, or unknown )"},
      {"TIME: Thu", "TIME: Fri", false,
       "phdball timestamp mismatch:  ace file says Thu Jul 27 12:33:48 2000 but phdball " + soBall +
           " says Fri Jul 27 12:33:48 2000 for read ra"},
      {"c 70 700\n", "", false, "The phd file has only 5 bases but the ace file has 6 bases"},
      {"c 70 700\n", "c 70 700\na 5 800\n", false,
       "too many bases in phd file for uncomplemented read.  At least 7 bases in phd file but only 6 unpadded "
       "bases in ace file"},
      {"\na 10 100\n", "\nt 10 100\n", false,
       "ace file says base at nPaddedSequencePos 1 or nBases 1 is a but PHD file says t which on top strand is: t "
       "for read ra at line "},
      {"\na 10 100\n", "\n* 10 100\n", false, "expected letter in position 0 of this line but instead found \"* 10 100\n\""},
      {"\na 10 100\n", "\na10 100\n", false,
       "expected line of the form " + soForm + " but the first space was not in column 2"},
      {"\na 10 100\n", "\na 10x100\n", false, "illegal character follows quality"},
      {"\na 10 100\n", "\na 10 100x\n", false,
       "this line should be of form " + soForm +
           " where quality and peak position are numeric but something non-numeric follows the peak position.  "
           "Line is:\n\"a 10 100x\n\""},
      {"\na 10 100\n", "\na 101 100\n", false, "quality 101 is above the highest quality 100"},
      {"BEGIN_SEQUENCE ra 1\n", "", true,
       "premature end of file while looking for BEGIN_COMMENT for phd file comment section"},
      {"CHEM: term\n", "", true, "premature end of file while looking for END_COMMENT"},
      {"END_COMMENT\n", "", true, "premature end of file while looking for BEGIN_DNA"},
      {"\na 10 100\n", "", true, "premature end of file while looking for END_DNA"},
  };
  for (const badBlock& c : aCases) {
    SCOPED_TRACE(c.soNew + c.soMessage);
    std::string soBad = soGoodA;
    const size_t nAt = soBad.find(c.soOld);
    ASSERT_NE(nAt, std::string::npos);
    // A cut keeps the block up to and including soOld and drops the rest, so the ball ends inside
    // the block.
    if (c.bCutAfter)
      soBad.erase(nAt + c.soOld.size());
    else
      soBad.replace(nAt, c.soOld.size(), c.soNew);
    // a block cut short ends the ball, after the good block of rb
    writeTextFile(soBall, c.bCutAfter ? soGoodB + soBad : soBad + soGoodB);
    testAssembly target;
    LocatedFragment* qA = target.add("ra", soBasesOf(source.aReads[0]).data(), false, 1);
    LocatedFragment* qB = target.add("rb", soBasesOf(source.aReads[1]).data(), true, 1);
    pGetPhdReaderParameters()->nPhdFilesRead_ = 0;
    testing::internal::CaptureStderr();
    readFileOfPhdFiles(target, FileName(soBall.c_str()));
    const std::string soErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(soErr.find(c.soMessage), std::string::npos) << soErr;
    // ra's failed block leaves it unread, so its own phd file would be tried next.
    EXPECT_FALSE(qA->bPHDRead_);
    EXPECT_TRUE(qB->bPHDRead_);
    expectSameData(source.aReads[1], qB);
  }
  int nStatus = 0;
  // Removes the temporary directory through the shell; the exit status is not checked.
  soRunCommand("rm -rf '" + soDir + "'", nStatus);
}

// An empty number after QUALITY_LEVELS:, TRACE_ARRAY_MIN_INDEX: or
// TRACE_ARRAY_MAX_INDEX: is 0: the block is read, by the reader of an
// assembly's balls and by that of added reads alike, and the read keeps its
// qualities.
TEST(readPhdBall, anEmptyNumberInTheCommentIsZero) {
  pFormatsTestParameters();
  testAssembly source;
  fillSourceReads(source);
  const std::string soGood = soPhdBallEntry(source.aReads[0]);
  const std::string soDir = soMakeTempDir();
  const std::string soBall = soDir + "/phd.ball.1";
  const struct {
    const char* szOld;
    const char* szNew;
    // A pointer to member, so one loop can preset and check a different field of the read in each
    // case.
    int LocatedFragment::*pnNumber;  // the number read (a member of the read)
  } aCases[] = {
      {"CHEM: term\n", "CHEM: term\nQUALITY_LEVELS:\n", &LocatedFragment::nQualityLevels_},
      {"TRACE_ARRAY_MIN_INDEX: 0\n", "TRACE_ARRAY_MIN_INDEX:\n", &LocatedFragment::nTraceArrayMinIndex_},
      {"TRACE_ARRAY_MAX_INDEX: 1000\n", "TRACE_ARRAY_MAX_INDEX:  \n", &LocatedFragment::nTraceArrayMaxIndex_},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szNew);
    std::string so = soGood;
    ASSERT_NE(so.find(c.szOld), std::string::npos);
    so.replace(so.find(c.szOld), strlen(c.szOld), c.szNew);
    writeTextFile(soBall, so);

    testAssembly target;
    LocatedFragment* q = target.add("ra", soBasesOf(source.aReads[0]).data(), false, 1);
    // Preset to 7, so reading 0 afterwards shows the reader set the field.
    q->*c.pnNumber = 7;
    testing::internal::CaptureStderr();
    readFileOfPhdFiles(target, FileName(soBall.c_str()));
    const std::string soErr = testing::internal::GetCapturedStderr();
    // A failed block reports an exception on stderr; none may appear here.
    EXPECT_EQ(soErr.find("exception thrown"), std::string::npos) << soErr;
    ASSERT_TRUE(q->bPHDRead_);
    EXPECT_EQ(q->*c.pnNumber, 0);
    for (int n = 1; n <= q->length(); ++n)
      if (!(*q)[n].bIsPad()) EXPECT_EQ((*q)[n].ucGetQuality(), (*source.aReads[0])[n].ucGetQuality()) << n;

    // The same ball is read again by the added-reads reader, with no copy file and no assembly.
    readsSortedByReadName aAdded(1, (char*)"reads");
    std::unique_ptr<LocatedFragment> pAdded(new LocatedFragment(RWCString("ra"), false, nullptr, 1));
    aAdded.append(pAdded.get());
    pAdded.get()->*c.pnNumber = 7;
    std::string soError = "no error";
    testing::internal::CaptureStderr();
    try {
      readFileOfPhdFilesForAddedReads(aAdded, FileName(soBall.c_str()), false, nullptr, nullptr);
    } catch (const ExceptionBase& e) {
      soError = e.soMessage_.data();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(soError, "no error");
    ASSERT_NE(pAdded->pSeqOmbryCalledBases_, nullptr);
    // 6 is ra's unpadded length, so the whole DNA section was read.
    EXPECT_EQ(pAdded->pSeqOmbryCalledBases_->length(), 6);
    EXPECT_EQ(pAdded.get()->*c.pnNumber, 0);
    delete pAdded->pSeqOmbryCalledBases_;
    pAdded->pSeqOmbryCalledBases_ = nullptr;
  }
  int nStatus = 0;
  soRunCommand("rm -rf '" + soDir + "'", nStatus);
}

// A read of added reads' blocks told to stop ends at the next block: the
// blocks after it are not read.
TEST(readPhdBall, addedReadsStopAtTheNextBlockWhenTold) {
  pFormatsTestParameters();
  const std::string soDir = soMakeTempDir();
  const std::string soBall = soDir + "/added.ball";
  std::string soText;
  // Three blocks of two bases each, with no version numbers.
  for (const char* szName : {"r1", "r2", "r3"})
    soText += std::string("BEGIN_SEQUENCE ") + szName +
              "\nBEGIN_COMMENT\nCHROMAT_FILE: none\nTIME: Thu Jul 27 12:33:48 2000\nEND_COMMENT\nBEGIN_DNA\n"
              "a 10 5\nc 20 15\nEND_DNA\nEND_SEQUENCE\n\n";
  writeTextFile(soBall, soText);
  // Name lookups throw, so if the added-reads reader asked for a read, an exception other than
  // phdReadStopped would escape and the test would error.
  struct stoppedAfter : phdBallAssembly {
    int nBlocksLeft;
    explicit stoppedAfter(int n) : nBlocksLeft(n) {}
    LocatedFragment* pGetLocatedFragmentByName(const RWCString&) override { throw phdReadNeedsAssembly(); }
    int nGetNumberOfReads() override { throw phdReadNeedsAssembly(); }
    bool bIsChromatFilePresent(const RWCString&) override { return false; }
    // Post-decrement: answers no n times and yes after that. Example: n=1 lets r1 be read and
    // stops before r2.
    bool bStopReading() override { return nBlocksLeft-- <= 0; }
  };
  // 0 stops before any block, 1 after r1, and 3 never stops, so no exception is thrown.
  for (int nBlocks : {0, 1, 3}) {
    readsSortedByReadName aReads(3, (char*)"reads");
    std::vector<std::unique_ptr<LocatedFragment>> aOwned;
    for (const char* szName : {"r1", "r2", "r3"}) {
      aOwned.emplace_back(new LocatedFragment(RWCString(szName), false, nullptr, 1));
      aReads.append(aOwned.back().get());
    }
    stoppedAfter assembly(nBlocks);
    std::ostringstream messages;
    bool bStopped = false;
    try {
      readFileOfPhdFilesForAddedReads(aReads, FileName(soBall.c_str()), false, nullptr, &assembly, &messages);
    } catch (const phdReadStopped&) {
      bStopped = true;
    }
    EXPECT_EQ(bStopped, nBlocks < 3) << nBlocks;
    for (int n = 0; n < 3; ++n) {
      // Exactly the first nBlocks reads have called bases.
      EXPECT_EQ(aOwned[size_t(n)]->pSeqOmbryCalledBases_ != nullptr, n < nBlocks) << nBlocks << " read " << n;
      delete aOwned[size_t(n)]->pSeqOmbryCalledBases_;
      aOwned[size_t(n)]->pSeqOmbryCalledBases_ = nullptr;
    }
  }
}

// Failures while reading the blocks of reads being added: each gives its
// message, and a read met twice is a fault of the caller.
TEST(readPhdBall, addedReadsRefuseBadBlocksAndAReadMetTwice) {
  sorvelParameters* pCP = pFormatsTestParameters();
  const RWCString soOldPeaks = pCP->soStoreTracePeakPositions_;
  // Stores peaks, so peak lines are parsed fully, with the setting restored at the end.
  pCP->soStoreTracePeakPositions_ = "always";
  const std::string soDir = soMakeTempDir();
  const std::string soBall = soDir + "/added.ball";
  const std::string soBlock =
      "BEGIN_SEQUENCE r1\nBEGIN_COMMENT\nCHROMAT_FILE: r1.scf\nTIME: Thu Jul 27 12:33:48 2000\n"
      "TRACE_ARRAY_MAX_INDEX: 100\nEND_COMMENT\nBEGIN_DNA\na 10 5\nc 20 15\nEND_DNA\nEND_SEQUENCE\n";
  // Writes the text, reads it for the single read r1 and returns the message, or "no error".
  // bLogicError tells a ProgramLogicError from an InputDataError.
  auto soRead = [&](const std::string& soText, bool& bLogicError) {
    writeTextFile(soBall, soText);
    readsSortedByReadName aReads(1, (char*)"reads");
    std::unique_ptr<LocatedFragment> pRead(new LocatedFragment(RWCString("r1"), false, nullptr, 1));
    aReads.append(pRead.get());
    std::string soError = "no error";
    bLogicError = false;
    try {
      readFileOfPhdFilesForAddedReads(aReads, FileName(soBall.c_str()), false, nullptr, nullptr);
    } catch (const ProgramLogicError& e) {
      bLogicError = true;
      soError = e.soMessage_.data();
    } catch (const InputDataError& e) {
      soError = e.soMessage_.data();
    }
    delete pRead->pSeqOmbryCalledBases_;
    pRead->pSeqOmbryCalledBases_ = nullptr;
    return soError;
  };
  const std::string soForm = "(base)(space)(quality)(space)(peak position)";
  const std::pair<std::string, std::string> aBad[] = {
      // the line must go on past the key, so only a last line without its
      // newline can fail
      {"CHROMAT_FILE: r1.scf\n", "CHROMAT_FILE:"},
      {"a 10 5\n", "a10 5\n"},
      {"a 10 5\n", "a 10 5x\n"},
      {"a 10 5\n", "a 101 5\n"},
  };
  const std::string aMessages[] = {
      "line should have been CHROMAT: (chromat_file)",
      "expected line of the form " + soForm + " but the first space was not in column 2",
      "this line should be of form " + soForm +
          " where quality and peak position are numeric but something non-numeric follows the peak position.",
      "quality 101 is above the highest quality 100",
  };
  bool bLogicError = false;
  for (size_t n = 0; n < std::size(aBad); ++n) {
    std::string so = soBlock;
    so.replace(so.find(aBad[n].first), aBad[n].first.size(), aBad[n].second);
    // Cuts the text right after the 13 characters of "CHROMAT_FILE:", so the ball ends on that key
    // with no newline.
    if (n == 0) so.erase(so.find("CHROMAT_FILE:") + 13);
    const std::string soError = soRead(so, bLogicError);
    EXPECT_FALSE(bLogicError);
    EXPECT_NE(soError.find(aMessages[n]), std::string::npos) << soError;
  }
  testing::internal::CaptureStderr();
  // The same block twice: the second time, r1 has already been read.
  const std::string soError = soRead(soBlock + soBlock, bLogicError);
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(bLogicError) << soError;
  EXPECT_NE(soErr.find("Fatal error.  read r1 has already been read once.  Why did this occur?  Possibilities "
                       "include that there are 2 reads with the same name or that this read was already in the "
                       "ace file\n"),
            std::string::npos)
      << soErr;
  pCP->soStoreTracePeakPositions_ = soOldPeaks;
  int nStatus = 0;
  soRunCommand("rm -rf '" + soDir + "'", nStatus);
}

// Read names longer than any line buffer find their blocks.
TEST(readPhdBall, aLongReadNameFindsItsBlock) {
  pFormatsTestParameters();
  testAssembly source;
  fillSourceReads(source);
  LocatedFragment* pFrom = source.aReads[1];
  const std::string soName(700, 'n');
  const std::string soDir = soMakeTempDir();
  std::string soBlock = soPhdBallEntry(pFrom);
  // The first " rb " is in the BEGIN_SEQUENCE line, before the version. The chromat name "rb.scf"
  // does not match.
  soBlock.replace(soBlock.find(" rb "), 4, " " + soName + " ");
  writeTextFile(soDir + "/phd.ball.1", soBlock);
  testAssembly target;
  LocatedFragment* q = target.add(soName.c_str(), soBasesOf(pFrom).data(), true, 1);
  pGetPhdReaderParameters()->nPhdFilesRead_ = 0;
  readFileOfPhdFiles(target, FileName((soDir + "/phd.ball.1").c_str()));
  EXPECT_TRUE(q->bPHDRead_);
  EXPECT_EQ(pGetPhdReaderParameters()->nPhdFilesRead_, 1);
  expectSameData(pFrom, q);
  int nStatus = 0;
  soRunCommand("rm -rf '" + soDir + "'", nStatus);
}

// A ball of a few megabytes, so that its lines straddle the reader's buffer
// many times, with DNA lines in every form the reader accepts: each base
// comes back with its quality and peak position.
TEST(readPhdBall, aLargeBallWithEveryFormOfDnaLineReadsBackEqual) {
  pFormatsTestParameters();
  // The forms add extra spaces, leading zeros on the quality or a string of zeros before the peak.
  const char* aszForm[] = {"%c %d %d\n", "%c  %d %d\n", "%c 0%d %d\n", "%c 00%d %d\n",
                           "%c %d 000000000%d\n", "%c %d  %d\n", "%c %d %d\n"};
  const int nForms = int(sizeof(aszForm) / sizeof(aszForm[0]));
  testAssembly source, target;
  std::string soBall;
  for (int r = 0; r < 1500; ++r) {
    std::string soBases;
    // A pad wherever n%37 is 5 (n = 5, 42, 79, ...). The other bases cycle through acgt with an
    // offset per read.
    for (int n = 0; n < 200; ++n) soBases += n % 37 == 5 ? '*' : "acgt"[(n * 7 + r) % 4];
    const bool bComp = r % 2 == 1;
    const std::string soName = "read" + std::to_string(r);
    LocatedFragment* p = source.add(soName.c_str(), soBases.c_str(), bComp, 1);
    p->nTraceArrayMaxIndex_ = 30000;
    p->createPointPosArray(false, 30000, p->length(), true);
    std::string soDna;
    for (int k = 1; k <= p->length(); ++k) {
      // Lines are written in sequencing order, so a complemented read is walked from its end.
      const int nPos = bComp ? p->length() - k + 1 : k;
      if ((*p)[nPos].bIsPad()) continue;
      // Qualities stay within 0..100, the range the reader accepts.
      const int nQuality = (k * 13 + r) % 101;
      const int nPeak = (k * 977 + r) % 30000;
      (*p)[nPos].setQuality((unsigned char)nQuality);
      // A complemented read's stored peak is mirrored against the maximum of 30000, as the reader
      // mirrors the line's value back.
      p->setPointPos(nPos, bComp ? 30000 - nPeak : nPeak);
      char c = bComp ? cComplementBase((*p)[nPos].cGetBase()) : (*p)[nPos].cGetBase();
      if ((k + r) % 5 == 0) c = (char)toupper((unsigned char)c);
      char szLine[64];
      // The form is chosen by (k+r)%7, so every form appears in every read.
      snprintf(szLine, sizeof(szLine), aszForm[(k + r) % nForms], c, nQuality, nPeak);
      soDna += szLine;
    }
    soBall += "BEGIN_SEQUENCE " + soName + "\nBEGIN_COMMENT\nCHROMAT_FILE: " + soName +
              ".scf\nTIME: " + p->soPHDTimeStamp_.data() +
              "\nTRACE_ARRAY_MIN_INDEX: 0\nTRACE_ARRAY_MAX_INDEX: 30000\nEND_COMMENT\nBEGIN_DNA\n" +
              soDna + "END_DNA\n\nEND_SEQUENCE\n";
    target.addCopyOf(p);
  }
  // size_t(3) << 20 is 3145728 bytes.
  ASSERT_GT(soBall.size(), size_t(3) << 20);
  const std::string soDir = soMakeTempDir();
  writeTextFile(soDir + "/phd.ball.1", soBall);
  pGetPhdReaderParameters()->nPhdFilesRead_ = 0;
  readFileOfPhdFiles(target, FileName((soDir + "/phd.ball.1").c_str()));
  EXPECT_EQ(pGetPhdReaderParameters()->nPhdFilesRead_, 1500);
  for (size_t r = 0; r < source.aReads.size(); ++r) {
    LocatedFragment* pFrom = source.aReads[r];
    LocatedFragment* pTo = target.aReads[r];
    SCOPED_TRACE(pFrom->soName_.data());
    ASSERT_TRUE(pTo->bPHDRead_);
    for (int n = 1; n <= pFrom->length(); ++n) {
      if ((*pFrom)[n].bIsPad()) continue;
      ASSERT_EQ((*pFrom)[n].ucGetQuality(), (*pTo)[n].ucGetQuality()) << n;
      ASSERT_EQ(pFrom->nGetPointPos(n), pTo->nGetPointPos(n)) << n;
    }
  }
  int nStatus = 0;
  soRunCommand("rm -rf '" + soDir + "'", nStatus);
}

// The TIME: line's five words, the year after a time-zone word taken instead
// of it; missing words stay empty.
TEST(readPhdBall, timeLinesAreNormalised) {
  const struct {
    const char* szLine;
    const char* szTime;
  } aCase[] = {
      {"TIME: Thu Jul 27 12:33:48 2000\n", "Thu Jul 27 12:33:48 2000"},
      {"TIME:\tThu  Jul 27   12:33:48 PDT 2000 extra\n", "Thu Jul 27 12:33:48 2000"},
      {"  TIME: Thu Jul 27 12:33:48\n", "Thu Jul 27 12:33:48 "},
      {"TIME: Thu\n", "Thu    "},
  };
  for (const auto& c : aCase)
    EXPECT_EQ(std::string(soNormalisedPhdTime(c.szLine, "here", 1).data()), c.szTime) << c.szLine;
  // The key must be exactly "TIME:"; "TIMES:" throws.
  EXPECT_THROW(soNormalisedPhdTime("TIMES: Thu Jul 27 12:33:48 2000\n", "here", 1), ExceptionBase);
}

// An assembly that the threads reading a ball ahead may ask, and that
// holds one of them: a thread that looks up soHeld_ waits until the reading
// thread itself has looked up soReleasing_, which it does only when it
// reads the chunk of that read ahead itself (as it does while it waits for
// the chunk the held thread is in).
class heldAssembly : public testAssembly {
 public:
  std::string soHeld_, soReleasing_;

  // Tells the reader that lookups may come from its other threads.
  bool bAnswersFromManyThreads() override { return true; }
  LocatedFragment* pGetLocatedFragmentByName(const RWCString& so) override {
    // Only the thread that built the assembly releases; only other threads can be held.
    if (std::this_thread::get_id() == readingThread_) {
      if (so == soReleasing_.c_str()) {
        std::lock_guard<std::mutex> lock(mutex_);
        bReleasing_ = true;
        released_.notify_all();
      }
    } else if (so == soHeld_.c_str()) {
      std::unique_lock<std::mutex> lock(mutex_);
      // Waits at most five seconds. The predicate also covers a release that came before the wait.
      // Which of the two ended the wait is recorded.
      if (released_.wait_for(lock, std::chrono::seconds(5), [&] { return bReleasing_; }))
        bReleasedByTheReadingThread_ = true;
      else
        bTimedOut_ = true;
    }
    // Whether held or not, the lookup then answers as testAssembly does.
    return testAssembly::pGetLocatedFragmentByName(so);
  }
  bool bTimedOut() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bTimedOut_;
  }
  bool bReleasedByTheReadingThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bReleasedByTheReadingThread_;
  }

 private:
  // Set when the assembly is built, so it must be built on the thread that calls the reader.
  const std::thread::id readingThread_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable released_;
  bool bReleasing_ = false;
  bool bReleasedByTheReadingThread_ = false;  // a thread was held and so released
  bool bTimedOut_ = false;
};

// A whole-read item still open at the end of a chunk: its reader reads on
// into the next chunk, and the reading thread, waiting for that chunk, may
// read a chunk ahead itself meanwhile, items included. The item it was in
// is still read as on one thread: ra's primer item runs through rb's block
// to the first closing brace there, its first line making ra a walk, and
// rb's primer item then makes ra a univ rev (rb's block is not read). A
// thread is held so that the reading thread reads ahead while it is in the
// item; where the threads stand when the load starts is up to them, so it
// is repeated until the one held was released so.
TEST(readPhdBall, anItemOpenAtAChunkEndReadsAsOnOneThread) {
  pFormatsTestParameters();
  const char* aszNames[] = {"r0", "ra", "rb", "r3", "rc", "r5"};
  const std::string soBases = "acgtacgtacgtacgtacgt";
  std::vector<std::string> aEntries;
  for (const char* szName : aszNames) {
    std::string soDna;
    for (size_t n = 0; n < soBases.size(); ++n)
      soDna += soBases.substr(n, 1) + " " + std::to_string(10 + n) + " " + std::to_string(10 * n) + "\n";
    // Every entry has a template item naming t_<name> and a primer item. ra's primer item has no
    // closing brace and no END_SEQUENCE, so it runs on into rb's block.
    std::string soItems = std::string("WR{\ntemplate someone 080319:183828\nname: t_") + szName +
                          "\n}\n\nWR{\nprimer someone 080319:183828\n";
    soItems += std::string(szName) == "ra" ? "type: walk\n" : "type: univ rev\n}\n\nEND_SEQUENCE\n";
    aEntries.push_back(std::string("BEGIN_SEQUENCE ") + szName + " 1\nBEGIN_COMMENT\nCHROMAT_FILE: " + szName +
                       ".scf\nTIME: Thu Jul 27 12:33:48 2000\nTRACE_ARRAY_MIN_INDEX: 0\nTRACE_ARRAY_MAX_INDEX: "
                       "1000\nEND_COMMENT\nBEGIN_DNA\n" + soDna + "END_DNA\n\n" + soItems);
  }
  // every entry of the same length, two to a chunk: rb and rc start chunks,
  // and ra's item is open at the end of the first
  const size_t nEntryBytes = 1024;
  std::string soBall;
  for (std::string& so : aEntries) {
    ASSERT_LT(so.size(), nEntryBytes);
    // Blank lines after END_DNA bring each entry to exactly 1024 bytes. This puts r0 and ra in the
    // first chunk, rb and r3 in the second, and rc and r5 in the third.
    so.insert(so.find("END_DNA\n") + 8, nEntryBytes - so.size(), '\n');
    soBall += so;
  }
  const std::string soDir = soMakeTempDir();
  const std::string soBall1 = soDir + "/phd.ball.1";
  writeTextFile(soBall1, soBall);

  // the reads and what the ball gave each, or the load's failure
  auto soLoad = [&](unsigned nThreads, heldAssembly& target) {
    for (const char* szName : aszNames) target.add(szName, soBases.c_str(), false, 1);
    // Sets the thread count through the environment and sets the chunk size to two entries. Both
    // are reset after the load.
    setenv("SORVEL_THREADS", std::to_string(nThreads).c_str(), 1);
    phdBallAhead::setChunkBytes(2 * nEntryBytes);
    phdBallAhead::setReadTakenChunksHere(false);
    std::ostringstream os;
    testing::internal::CaptureStderr();
    try {
      readFileOfPhdFiles(target, FileName(soBall1.c_str()));
    } catch (const ExceptionBase& e) {
      os << "load failed: " << e.soMessage_.data() << "\n";
    }
    testing::internal::GetCapturedStderr();
    unsetenv("SORVEL_THREADS");
    phdBallAhead::setChunkBytes(0);
    phdBallAhead::setReadTakenChunksHere(true);
    // The lines are built from the target's reads in the order they were added, so loads with
    // different thread counts can be compared as strings.
    for (LocatedFragment* p : target.aReads) {
      os << p->soName_.data() << " read " << p->bPHDRead_ << " primer " << p->nPrimerType_ << " template ["
         << p->soTemplateName_.data() << "] qualities";
      for (int n = 1; n <= p->length(); ++n) os << " " << int((*p)[n].ucGetQuality());
      os << "\n";
    }
    return os.str();
  };
  heldAssembly one;
  // The single-thread load gives the result that every two-thread load must equal.
  const std::string soOne = soLoad(1, one);
  // ra and rc are read with their own template names; rb, whose block is swallowed by ra's item,
  // is not read.
  EXPECT_NE(soOne.find("ra read 1 primer 2 template [t_ra]"), std::string::npos) << soOne;
  EXPECT_NE(soOne.find("rb read 0"), std::string::npos) << soOne;
  EXPECT_NE(soOne.find("rc read 1 primer 2 template [t_rc]"), std::string::npos) << soOne;

  bool bHeldOnce = false;
  // Up to 200 loads, stopping at the first in which rb's lookup was held and then released by the
  // reading thread.
  for (int nTry = 0; nTry < 200 && !bHeldOnce; ++nTry) {
    heldAssembly many;
    many.soHeld_ = "rb";
    many.soReleasing_ = "rc";
    const std::string soMany = soLoad(2, many);
    // A timeout would mean the reading thread never looked up rc while rb's lookup was waiting.
    ASSERT_FALSE(many.bTimedOut()) << "try " << nTry;
    ASSERT_EQ(soMany, soOne) << "try " << nTry;
    bHeldOnce = many.bReleasedByTheReadingThread();
  }
  EXPECT_TRUE(bHeldOnce);
  int nStatus = 0;
  // Removes the temporary directory with the ball.
  soRunCommand("rm -rf '" + soDir + "'", nStatus);
}

}  // namespace
