// Singlet phd files: the record filled from the comment and the whole-read
// items, and the high-quality segment from the DNA lines.
#include <gtest/gtest.h>

#include <memory>

#include "aceTestSupport.h"
#include "assembly.h"
#include "contig.h"
#include "formatsTestSupport.h"
#include "locatedFragment.h"
#include "phdReaderState.h"
#include "readPHDOfSinglet.h"
#include "singletInfo.h"
#include "soFormat.h"
#include "vek_exception.h"

namespace {

// Builds a phd file: sequence s1, a comment block holding sComment, a DNA block holding sDna, and
// then sAfter after END_SEQUENCE, which is where the WR{ items go.
std::string sPhd(const std::string& sComment, const std::string& sDna, const std::string& sAfter) {
  return "BEGIN_SEQUENCE s1\n\nBEGIN_COMMENT\n\n" + sComment + "END_COMMENT\n\nBEGIN_DNA\n" + sDna +
         "END_DNA\n\nEND_SEQUENCE\n" + sAfter;
}

// Writes one DNA line per quality, with base a and, when bPeaks is set, a peak position of ten
// times the index; for example, {20, 30} gives "a 20 0" and "a 30 10".
std::string sDnaOf(const std::vector<int>& aQualities, bool bPeaks = true) {
  std::string so;
  for (size_t n = 0; n < aQualities.size(); ++n)
    so += "a " + std::to_string(aQualities[n]) + (bPeaks ? " " + std::to_string(n * 10) : "") + "\n";
  return so;
}

// Reads a singlet file of the given text; the error text when it fails.
std::string sReadSinglet(const std::string& sDir, const std::string& sText, singletInfo& info,
                         bool& bExpID) {
  // Always writes s1.phd.1, so each call replaces the previous case's file; the reader finds it
  // through the directory set by setTestPhdDirectory.
  writeTextFile(sDir + "/s1.phd.1", sText);
  info.soPhdFile_ = "s1.phd.1";
  // Only InputDataError becomes a return value; any other exception ends the test.
  try {
    readPHDOfSinglet(bExpID, &info);
  } catch (InputDataError& e) {
    return e.soMessage_.data();
  }
  return "";
}

TEST(singletPhd, recordFromCommentAndItems) {
  pFormatsTestParameters();
  const std::string sDir = soMakeTempDir();
  setTestPhdDirectory(sDir);
  const std::string sDna = sDnaOf({20, 30});
  // The name has two blanks before it and one after it, which the reader must trim to tmpl7.
  const std::string sTemplate = "WR{\ntemplate sorvel 240101:000000\nname:  tmpl7 \ntype: puc\n}\n";
  // Holds the expected record for each text: nExpID -1 and bExpID false without an expid item, and
  // empty strings and read type 0 without template or primer items.
  struct singletCase {
    const char* szName;
    std::string sText;
    int nExpID;
    bool bExpID;
    const char* szChemistry;
    const char* szTemplate;
    const char* szType;
    int nReadType;
  } aCases[] = {
      {"no items", sPhd("CHEM: term\nDYE: big\n", sDna, ""), -1, false, "term", "", "", 0},
      {"expid then template",
       sPhd("", sDna, "WR{\nexpid pelorun 240101:000000\n123\n}\n" + sTemplate), 123, true, "",
       "tmpl7", "puc", 0},
      // the comment scan ends at the CHEM: line
      {"chemistry with a tab", sPhd("CHEM:\tterm\nCHEM: prim\n", sDna, ""), -1, false, "term", "",
       "", 0},
      {"primer with trailing blanks",
       sPhd("", sDna, "WR{\nprimer sorvel 240101:000000\ntype: univ rev   \n}\n"), -1, false, "", "",
       "", 2},
      // another item's lines are looked at as ordinary lines
      {"unknown item", sPhd("", sDna, "WR{\nother x y\nWR{\nprimer a b\ntype: walk\n}\n"), -1,
       false, "", "", "", 4},
  };
  // bExpID starts true in each case, so the cases without an expid item show the reader setting it
  // to false.
  for (const singletCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    singletInfo info;
    bool bExpID = true;
    ASSERT_EQ(sReadSinglet(sDir, c.sText, info, bExpID), "");
    EXPECT_EQ(info.nExpID_, c.nExpID);
    EXPECT_EQ(bExpID, c.bExpID);
    EXPECT_STREQ(info.soChemistry_.data(), c.szChemistry);
    EXPECT_STREQ(info.soTemplate_.data(), c.szTemplate);
    EXPECT_STREQ(info.soTemplateType_.data(), c.szType);
    EXPECT_EQ(info.nReadType_, c.nReadType);
  }

  // The singlet reader words its own messages: an empty name: here reports "(template name) is
  // missing", while readWholeReadItem reports "nothing follows name:".
  struct errorCase {
    std::string sText;
    const char* szMessage;
  } aErrors[] = {
      {sPhd("", sDna, "WR{\nprimer a b\ntype: univ  rev\n}\n"),
       "after type: there must be one of univ fwd, univ rev, pcr end, or walk"},
      {sPhd("", sDna, "WR{\nprimer a b\ntype:\n}\n"), "In primer WR item, type line which"},
      {sPhd("", sDna, "WR{\nexpid a b\n12x\n}\n"),
       "line should have been just a number but found char x\n"},
      {sPhd("", sDna, "WR{\ntemplate a b\nname: \n}\n"), "(template name) is missing"},
      {sPhd("", sDna, "WR{\ntemplate a b\nname: t\n"), "premature end of file while in template WR item"},
      {"BEGIN_SEQUENCE s1\nBEGIN_COMMENT\nEND_COMMENT\nBEGIN_DNA\na 20 1\n",
       "premature end of file while looking for END_DNA"},
      {"BEGIN_SEQUENCE s1\n", "premature end of file while looking for BEGIN_COMMENT"},
  };
  for (const errorCase& c : aErrors) {
    SCOPED_TRACE(c.sText);
    singletInfo info;
    bool bExpID = false;
    const std::string sError = sReadSinglet(sDir, c.sText, info, bExpID);
    // Each message starts with the reporting source file, then names the phd file by its full path
    // in the test directory and gives the line number.
    EXPECT_EQ(sError.rfind("phd file error detected from source file readPHDOfSinglet at ", 0), 0u);
    EXPECT_NE(sError.find("Error in file " + sDir + "/s1.phd.1 at line "), std::string::npos);
    EXPECT_NE(sError.find(c.szMessage), std::string::npos) << sError;
  }

  // a file that is not there: reported on standard output, record kept
  singletInfo info("s2", "nothere.phd.1");
  info.soChemistry_ = "kept";
  bool bExpID = true;
  testing::internal::CaptureStdout();
  readPHDOfSinglet(bExpID, &info);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "could not open singlet phd file " + sDir + "/nothere.phd.1\n");
  EXPECT_FALSE(bExpID);
  EXPECT_STREQ(info.soChemistry_.data(), "kept");
  EXPECT_EQ(info.nHighQualityStart_, -1);
}

// The Read Info report counts and lists the ace file's singlets from their
// phd files, each once however often the report is asked for.
TEST(singletPhd, theReadReportListsTheSingletsOnce) {
  pFormatsTestParameters();
  const std::string sDir = soMakeTempDir();
  setTestPhdDirectory(sDir);
  installPhdReaderServices();
  writeTextFile(sDir + "/single1.phd.1",
                sPhd("CHEM: term\n", sDnaOf({20, 30}),
                     "WR{\nexpid pelorun 240101:000000\n12\n}\nWR{\ntemplate sorvel 240101:000000\nname: tmpl7\n"
                     "type: puc\n}\nWR{\nprimer sorvel 240101:000000\ntype: univ rev\n}\n"));
  // The expected report lists single1 as a singlet of small.ace, read from the phd file just
  // written to the test directory.
  Assembly assembly(FileName(SORVEL_TEST_DATA "/small.ace"));
  ASSERT_EQ(soLoadAce(assembly, SORVEL_TEST_DATA "/small.ace"), "");
  // Counts the contig reads of read type 2; the report's universal reverse total must be this
  // count plus one for single1, whose primer item is univ rev.
  int nReverseReads = 0;
  for (int c = 0; c < assembly.nNumContigs(); ++c)
    for (int r = 0; r < assembly.pGetContig(c)->nGetNumberOfFragsInContig(); ++r)
      nReverseReads += assembly.pGetContig(c)->pLocatedFragmentGet(r)->nReadType_ == 2;
  // Gives the fixed-width columns of template, template type, read name, chemistry and primer
  // description.
  const std::string sLine = soFormat("%-15s %-5s %-20s %-10s %-15s\n", "tmpl7", "puc", "single1", "term",
                                     "universal reverse").data();
  // The report is asked for twice; the second run must neither list single1 again nor count it a
  // second time.
  for (int nTime = 1; nTime <= 2; ++nTime) {
    SCOPED_TRACE(nTime);
    testing::internal::CaptureStdout();
    assembly.showReadInfo();
    const std::string sOut = testing::internal::GetCapturedStdout();
    const std::string sHeading = "List of Reads Put (by Quelp) into Singlets File:\n\n";
    const size_t nList = sOut.find(sHeading);
    ASSERT_NE(nList, std::string::npos) << sOut;
    // The singlet's line must come right after the heading and must not appear again after it.
    EXPECT_EQ(sOut.substr(nList + sHeading.size(), sLine.size()), sLine) << sOut.substr(nList);
    EXPECT_EQ(sOut.find(sLine, nList + sHeading.size() + sLine.size()), std::string::npos) << "listed twice";
    EXPECT_NE(sOut.find("Reads of type universal reverse: " + std::to_string(nReverseReads + 1) + "\n"),
              std::string::npos)
        << sOut;
  }
}

TEST(singletPhd, highQualitySegment) {
  pFormatsTestParameters();
  const std::string sDir = soMakeTempDir();
  // Positions are 1-based base numbers, and -1, -1 means there is no segment; {40,40,5,40,40} ends
  // at base 2 before the 5, a lone 10 among nine bases stays inside 1 to 9, and {13,13,10,0,13}
  // gives none.
  struct segmentCase {
    std::vector<int> aQualities;
    bool bPeaks;
    int nStart, nEnd;
  } aCases[] = {
      {{40, 40, 5, 40, 40}, true, 1, 2},
      {{40, 40, 40, 40, 10, 40, 40, 40, 40}, true, 1, 9},
      {{0, 0, 40, 40, 0}, true, 3, 4},
      {{13, 13, 10, 0, 13}, true, -1, -1},
      {{}, true, -1, -1},
      // lines without a peak position, as the phd writer writes them when
      // a read has none
      {{0, 0, 40, 40, 0}, false, 3, 4},
  };
  for (const segmentCase& c : aCases) {
    SCOPED_TRACE(testing::PrintToString(c.aQualities));
    const std::string sPath = sDir + "/hq.phd.1";
    writeTextFile(sPath, sPhd("", sDnaOf(c.aQualities, c.bPeaks), ""));
    singletInfo info("s", "hq.phd.1");
    FILE* p = fopen(sPath.c_str(), "r");
    fgetc(p);  // the read starts from the beginning of the file
    readPHDAgainForHighQualitySegment(&info, p);
    fclose(p);
    // nNumberOfBases_ counts the DNA lines whether or not they carry peak positions.
    EXPECT_EQ(info.nNumberOfBases_, (int)c.aQualities.size());
    EXPECT_EQ(info.nHighQualityStart_, c.nStart);
    EXPECT_EQ(info.nHighQualityEnd_, c.nEnd);
  }
  // A double blank, a non-numeric quality and a missing quality each raise ProgramLogicError in
  // this pass, not InputDataError.
  for (const char* szLine : {"a  20 5\n", "a 2x 5\n", "a\n"}) {
    SCOPED_TRACE(szLine);
    const std::string sPath = sDir + "/bad.phd.1";
    writeTextFile(sPath, sPhd("", szLine, ""));
    singletInfo info("s", "bad.phd.1");
    FILE* p = fopen(sPath.c_str(), "r");
    EXPECT_THROW(readPHDAgainForHighQualitySegment(&info, p), ProgramLogicError);
    fclose(p);
  }
}

TEST(singletPhd, filesOfTheSystemsOwnPhdWriterAreRead) {
  pFormatsTestParameters();
  const std::string sDir = soMakeTempDir();
  setTestPhdDirectory(sDir);
  std::unique_ptr<Contig> pContig(new Contig((char*)"Contig1", 1, 0, false, nullptr));
  // The contig is given 50 Ns as its sequence; the read then gets ten bases and their qualities.
  pContig->makeASequenceOfNs(50);
  std::unique_ptr<LocatedFragment> pRead(
      new LocatedFragment(RWCString("s1"), false, pContig.get(), 1));
  RWCString soBases("ACGTACGTAC");
  pRead->setSequence(soBases);
  const int aQualities[] = {0, 5, 30, 40, 40, 40, 35, 9, 0, 0};
  // Read positions are 1-based, so base n takes aQualities[n - 1].
  for (int n = 1; n <= 10; ++n) (*pRead)[n].ucQuality_ = (unsigned char)aQualities[n - 1];
  pRead->soPHDTimeStamp_ = "Thu Jul 27 12:33:48 2000";
  pRead->soChromatFilename_ = "s1.scf";
  pRead->soChemistry_ = "term";
  pRead->soTemplateName_ = "tmpl9";
  pRead->bTemplateNameFromWRItem_ = true;
  pRead->soTemplateType_ = "bac";
  pRead->bTemplateTypeFromWRItem_ = true;
  // Primer type 3 must come back as the singlet's read type.
  pRead->nPrimerType_ = 3;
  pRead->cWhichPeakPositionsAreUsed_ = 'n';
  // writePHD writes into the test phd directory, where both readers then find s1.phd.1.
  pRead->writePHD(FileName("s1.phd.1"));

  singletInfo info("s1", "s1.phd.1");
  bool bExpID = true;
  readPHDOfSinglet(bExpID, &info);
  // No expid item is written, so bExpID goes from true to false.
  EXPECT_FALSE(bExpID);
  EXPECT_STREQ(info.soChemistry_.data(), "term");
  EXPECT_STREQ(info.soTemplate_.data(), "tmpl9");
  EXPECT_STREQ(info.soTemplateType_.data(), "bac");
  EXPECT_EQ(info.nReadType_, 3);
  FILE* p = fopen((sDir + "/s1.phd.1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  readPHDAgainForHighQualitySegment(&info, p);
  fclose(p);
  EXPECT_EQ(info.nNumberOfBases_, 10);
  // Qualities 0,5,30,40,40,40,35,9,0,0 give a segment from base 3 (quality 30) to base 7 (quality
  // 35), leaving out the low ends.
  EXPECT_EQ(info.nHighQualityStart_, 3);
  EXPECT_EQ(info.nHighQualityEnd_, 7);
}

}  // namespace
