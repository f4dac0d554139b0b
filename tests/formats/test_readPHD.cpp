/*
 * Tests the phd reader on its two paths. readArrays drives the array path, which fills
 * caller-sized buffers of bases, qualities and peaks and returns comment fields; the start-up path
 * fills a LocatedFragment already placed in a contig. Real files are compared with Biopython.
 * Files built by soPhdFile check line parsing, complementing, tags, whole-read items, and the
 * message text for each bad comment, DNA or tag line. Start-up tests first point the phd directory
 * at a temp directory, because that path finds the file from the read's phd file name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "contig.h"
#include "formatsTestSupport.h"
#include "phdReaderState.h"
#include "readPHD.h"
#include "tag.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// Everything the array path returns; -1 marks comment values the file did not set, and nBases is
// the number of bases read.
struct phdArrays {
  std::string soBases;
  std::vector<int> aQualities;
  std::vector<int> aPeaks;
  RWCString soTime, soABI, soOmbry, soCallMethod, soChem, soDye;
  int nMin = -1, nMax = -1, nLevels = -1, nBases = 0;
  bool bMaxGiven = false;
};

// Sizes the buffers with nReadPHDFileForSize and fills qualities and peaks with -7 so unwritten
// slots show up, then trims all three to nBases. The last argument is true exactly when no read is
// given.
phdArrays readArrays(const std::string& soPath, bool bComplement = false,
                     LocatedFragment* pRead = nullptr) {
  const int nSize = nReadPHDFileForSize(FileName(soPath.c_str()));
  phdArrays a;
  // One more char than the size, and the size itself is one more than the base count (4 for three
  // bases below).
  std::vector<char> aBases(nSize + 1);
  a.aQualities.assign(nSize, -7);
  a.aPeaks.assign(nSize, -7);
  readPHDFileAndMaybeComplement(FileName(soPath.c_str()), bComplement, pRead, nSize, aBases.data(),
                                a.aQualities.data(), a.aPeaks.data(), a.soTime, a.soABI, a.soOmbry,
                                a.soCallMethod, a.soChem, a.soDye, a.nMin, a.nMax, a.bMaxGiven,
                                a.nLevels, a.nBases, pRead == nullptr);
  a.soBases.assign(aBases.data(), a.nBases);
  a.aQualities.resize(a.nBases);
  a.aPeaks.resize(a.nBases);
  return a;
}

// Comma-joined, the form biopythonRecords gives for qualities and peaks.
std::string soJoin(const std::vector<int>& a) {
  std::string so;
  for (size_t n = 0; n < a.size(); ++n) so += (n ? "," : "") + std::to_string(a[n]);
  return so;
}

TEST(readPHD, realFilesAgreeWithBiopython) {
  pFormatsTestParameters();
  const std::string soDir = soRealDataDir();
  if (soDir.empty()) GTEST_SKIP() << "no real data directory";
  for (const char* szFile : {"310.ab1.phd.1", "3730.ab1.phd.1", "read454.phd"}) {
    const std::string soPath = soDir + "/phd/" + szFile;
    bool bAvailable = false;
    std::vector<std::string> aExpected = biopythonRecords(soPath, bAvailable);
    if (!bAvailable) GTEST_SKIP() << "Biopython is not available";
    // Each real file holds one sequence.
    ASSERT_EQ(aExpected.size(), 1u) << szFile;
    phdArrays a = readArrays(soPath);
    std::istringstream is(aExpected[0]);
    std::string soName, soBases, soQualities, soPeaks;
    is >> soName >> soBases >> soQualities >> soPeaks;
    EXPECT_EQ(a.soBases, soBases) << szFile;
    EXPECT_EQ(soJoin(a.aQualities), soQualities) << szFile;
    EXPECT_EQ(soJoin(a.aPeaks), soPeaks) << szFile;
    EXPECT_GT(a.nBases, 20) << szFile;
  }
  // Comment fields are checked on this one file only.
  phdArrays a = readArrays(soDir + "/phd/310.ab1.phd.1");
  EXPECT_EQ(std::string(a.soTime.data()), "Sat Dec 12 13:03:52 2026");
  EXPECT_EQ(std::string(a.soChem.data()), "unknown");
  EXPECT_EQ(std::string(a.soDye.data()), "big");
  EXPECT_EQ(std::string(a.soOmbry.data()), "TT_3.0.4beta");
  EXPECT_EQ(a.nLevels, 43);
  EXPECT_EQ(a.nMax, 9825);
  EXPECT_TRUE(a.bMaxGiven);
}

// A single-read phd file with trace bounds 0 and 100, CHEM term and DYE big; soTrailer goes
// between END_DNA and END_SEQUENCE and carries tags and WR items.
std::string soPhdFile(const std::string& soTime, const std::string& soDna,
                      const std::string& soTrailer = "") {
  return "BEGIN_SEQUENCE r1\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: r1.scf\nTIME: " + soTime +
         "\nTRACE_ARRAY_MIN_INDEX: 0\nTRACE_ARRAY_MAX_INDEX: 100\nCHEM: term\nDYE: big\n\n"
         "END_COMMENT\n\nBEGIN_DNA\n" +
         soDna + "END_DNA\n\n" + soTrailer + "END_SEQUENCE\n";
}

TEST(readPHD, linesTimesAndComplementing) {
  pFormatsTestParameters();
  const std::string soDir = soMakeTempDir();
  const std::string soPath = soDir + "/r1.phd.1";
  // a line without a peak position gets peak 0; the time zone stays apart
  writeTextFile(soPath, soPhdFile("Sat Dec 12 13:03:52 PST 2026", "A 10 5\nc  20 15\ng 30\n"));
  // The upper-case A is read as a, and the double space before 20 is accepted.
  phdArrays a = readArrays(soPath);
  EXPECT_EQ(a.soBases, "acg");
  EXPECT_EQ(soJoin(a.aQualities), "10,20,30");
  EXPECT_EQ(soJoin(a.aPeaks), "5,15,0");
  EXPECT_EQ(std::string(a.soTime.data()), "Sat Dec 12 13:03:52 PST 2026");
  EXPECT_EQ(nReadPHDFileForSize(FileName(soPath.c_str())), 4);

  writeTextFile(soPath, soPhdFile("Sat Dec 12 13:03:52 2026", "a 10 5\nc 20 15\ng 30 25\n"));
  // Complementing reverses the order and complements each base, and peaks mirror as 100 minus the
  // peak: 25, 15, 5 become 75, 85, 95.
  a = readArrays(soPath, true);
  EXPECT_EQ(a.soBases, "cgt");
  EXPECT_EQ(soJoin(a.aQualities), "30,20,10");
  EXPECT_EQ(soJoin(a.aPeaks), "75,85,95");

  // Each bad DNA line and the fragment its message must contain; both 101 and 300 are refused
  // above quality 100.
  struct badCase {
    const char* szDna;
    const char* szMessage;
  } aBad[] = {
      {"* 10 5\n", "expected letter in position 0"},
      {"a10 5\n", "the first space was not in column 2"},
      {"a 10 x\n", "something non-numeric follows the peak position"},
      {"a 10x\n", "illegal character follows quality"},
      {"a 101 5\n", "quality 101 is above the highest quality 100"},
      {"a 300 5\n", "quality 300 is above the highest quality 100"},
  };
  for (const badCase& c : aBad) {
    writeTextFile(soPath, soPhdFile("Sat Dec 12 13:03:52 2026", c.szDna));
    try {
      readArrays(soPath);
      ADD_FAILURE() << c.szDna;
    } catch (const InputDataError& e) {
      EXPECT_NE(std::string(e.soMessage_.data()).find(c.szMessage), std::string::npos)
          << e.soMessage_.data();
    }
  }
}

// One read of the given bases in a contig, with a phd file name and time.
struct placedRead {
  std::unique_ptr<Contig> pContig;
  LocatedFragment* pRead;
  // Places the read at contig position 101 in a run of 200 N, so read position n lies at consensus
  // 100 + n. The phd name and time stamp set here must match the files the tests write.
  placedRead(const char* szBases, bool bComplemented, const char* szChromat = "r1.scf") {
    pContig.reset(new Contig((char*)"Contig1", 1, 0, false, nullptr));
    pContig->makeASequenceOfNs(200);
    pRead = new LocatedFragment(RWCString("r1"), bComplemented, pContig.get(), 101);
    RWCString so(szBases);
    pRead->setSequence(so);
    pRead->soPHDFilename_ = "r1.phd.1";
    pRead->soPHDTimeStamp_ = "Sat Dec 12 13:03:52 2026";
    pRead->soChromatFilename_ = szChromat;
    pContig->addLocatedFragment(pRead);
  }
  ~placedRead() {
    delete pRead;
  }
};

TEST(readPHD, startUpPathPlacesQualitiesPeaksTagsAndItems) {
  pFormatsTestParameters();
  const std::string soDir = soMakeTempDir();
  // The start-up path looks up r1.phd.1 in this directory.
  setTestPhdDirectory(soDir);
  const std::string soTrailer =
      "WR{\nprimer ombryQuelp 990224:045110\ntype: univ rev\n}\n\n"
      "WR{\nchimera someone 990224:045110\nline one\n\n\n}\n\n"
      "BEGIN_TAG\nTYPE: comment\nSOURCE: me\nUNPADDED_READ_POS: 1 2\nDATE: 02/10/07 12:37:23\n"
      "BEGIN_COMMENT\nfirst\nsecond\nEND_COMMENT\nEND_TAG\n";
  // a time-zone word is passed over on this path
  writeTextFile(soDir + "/r1.phd.1",
                soPhdFile("Sat Dec 12 13:03:52 PST 2026", "A 10 5\nc 20 15\ng 30 25\n", soTrailer));
  {
    placedRead r("a*cg", false);
    // Pads get no phd line, so the three qualities land on read positions 1, 3 and 4 and skip the
    // '*' at 2.
    readPHDFileToSetQualitiesAndPeakPositions2(r.pRead, false);
    EXPECT_TRUE(r.pRead->bPHDRead_);
    EXPECT_EQ((*r.pRead)[1].ucGetQuality(), 10);
    EXPECT_EQ((*r.pRead)[3].ucGetQuality(), 20);
    EXPECT_EQ((*r.pRead)[4].ucGetQuality(), 30);
    EXPECT_EQ(r.pRead->nGetPointPos(1), 5);
    EXPECT_EQ(r.pRead->nGetPointPos(4), 25);
    // Read type 2 comes from the WR primer item in the trailer.
    EXPECT_EQ(r.pRead->nReadType_, 2);
    // Only the chimera item is kept as a whole-read item, and its trailing blank lines are dropped
    // from its data.
    ASSERT_EQ(r.pRead->aWholeReadItems_.length(), 1);
    EXPECT_EQ(std::string(r.pRead->aWholeReadItems_[0]->soData_.data()), "line one");
    ASSERT_EQ(r.pRead->aTags_.length(), 1);
    tag* pTag = r.pRead->aTags_[0];
    // unpadded 1..2 of a read with a pad after its first base at 101
    EXPECT_EQ(pTag->nPaddedConsPosStart_, 101);
    EXPECT_EQ(pTag->nPaddedConsPosEnd_, 103);
    // Comment lines are joined with newlines, with none at the end.
    EXPECT_EQ(std::string(pTag->soComment_.data()), "first\nsecond");
    EXPECT_EQ(std::string(pTag->soDate_.data()), "02/10/07 12:37:23");
  }
  {
    // complemented: the first DNA line is the read's last base
    placedRead r("cg*t", true);
    // For the read cg*t, the first phd line (quality 10, peak 5) lands on position 4 with peak 100
    // - 5 = 95, and the last (peak 25) lands on position 1 with 75.
    readPHDFileToSetQualitiesAndPeakPositions2(r.pRead, true);
    EXPECT_EQ((*r.pRead)[4].ucGetQuality(), 10);
    EXPECT_EQ((*r.pRead)[1].ucGetQuality(), 30);
    EXPECT_EQ(r.pRead->nGetPointPos(4), 95);
    EXPECT_EQ(r.pRead->nGetPointPos(1), 75);
  }
  // The read has too few bases, more bases than the phd file, a base that differs, or a time stamp
  // other than the one the read carries.
  struct badCase {
    const char* szReadBases;
    const char* szTime;
    const char* szMessage;
  } aBad[] = {
      {"ac", "Sat Dec 12 13:03:52 2026", "too many bases in phd file for uncomplemented read"},
      {"acg*t", "Sat Dec 12 13:03:52 2026", "The phd file has only 3 bases but the ace file has 4"},
      {"att", "Sat Dec 12 13:03:52 2026", "ace file says base at nPaddedSequencePos 2"},
      {"acg", "Sun Dec 13 13:03:52 2026", "PHD file timestamp mismatch:  ace file says Sat Dec"},
  };
  for (const badCase& c : aBad) {
    writeTextFile(soDir + "/r1.phd.1",
                  soPhdFile(c.szTime, "a 10 5\nc 20 15\ng 30 25\n"));
    placedRead r(c.szReadBases, false);
    try {
      readPHDFileToSetQualitiesAndPeakPositions2(r.pRead, true);
      ADD_FAILURE() << c.szReadBases;
    } catch (const InputDataError& e) {
      EXPECT_NE(std::string(e.soMessage_.data()).find(c.szMessage), std::string::npos)
          << e.soMessage_.data();
    }
  }
}

// The checks of the comment lines, on both reading paths.
TEST(readPHD, eachCommentCheckGivesItsMessage) {
  pFormatsTestParameters();
  const std::string soDir = soMakeTempDir();
  setTestPhdDirectory(soDir);
  const std::string soPath = soDir + "/r1.phd.1";
  const std::string soGood = soPhdFile("Sat Dec 12 13:03:52 2026", "a 10 5\nc 20 15\ng 30 25\n");
  // Each case replaces the first match of szOld in soGood with szNew, so each check is tried on
  // its own.
  struct badComment {
    const char* szOld;
    const char* szNew;
    const char* szMessage;
  } aCases[] = {
      {"CHEM: term\n", "CHEM: term\nQUALITY_LEVELS: x\n", "quality levels not numeric:  "},
      {"MIN_INDEX: 0\n", "MIN_INDEX: 0x\n", "line should have been TRACE_ARRAY_MIN_INDEX: ### but ### wasn't numeric"},
      {"MAX_INDEX: 100\n", "MAX_INDEX: x\n", "line should have been TRACE_ARRAY_MAX_INDEX: ###  but ### wasn't numeric"},
      {"CHEM: term\n", "CHEM:\n", "line should have been CHEM: (prim, term, or unknown)"},
      {"DYE: big\n", "DYE:\n", "line should have been DYE: ( rhod, big, ET, d-rhod, or unknown )"},
  };
  for (const badComment& c : aCases) {
    SCOPED_TRACE(c.szNew);
    std::string so = soGood;
    so.replace(so.find(c.szOld), strlen(c.szOld), c.szNew);
    writeTextFile(soPath, so);
    // The same bad line must give the same message on both paths.
    for (bool bStartUp : {false, true}) {
      std::string soError = "no error";
      try {
        if (bStartUp) {
          placedRead r("acg", false);
          readPHDFileToSetQualitiesAndPeakPositions2(r.pRead, true);
        } else {
          readArrays(soPath);
        }
      } catch (const ExceptionBase& e) {
        soError = e.soMessage_.data();
      }
      EXPECT_NE(soError.find(c.szMessage), std::string::npos) << (bStartUp ? "start-up: " : "") << soError;
    }
  }
  // an empty QUALITY_LEVELS: is 0, on both paths, and the file is read
  std::string soEmpty = soGood;
  // 11 is the length of the CHEM: term line with its newline.
  soEmpty.replace(soEmpty.find("CHEM: term\n"), 11, "CHEM: term\nQUALITY_LEVELS:\n");
  writeTextFile(soPath, soEmpty);
  EXPECT_EQ(readArrays(soPath).nLevels, 0);
  {
    placedRead r("acg", false);
    // A nonzero value first, so the check below shows the start-up path wrote 0.
    r.pRead->nQualityLevels_ = 7;
    readPHDFileToSetQualitiesAndPeakPositions2(r.pRead, true);
    EXPECT_TRUE(r.pRead->bPHDRead_);
    EXPECT_EQ(r.pRead->nQualityLevels_, 0);
    EXPECT_EQ((*r.pRead)[3].ucGetQuality(), 30);
  }
  // a time run into its keyword is still read as the time, by both paths
  std::string so = soGood;
  // 9 is the length of TIME: Sat; the replacement drops the space.
  so.replace(so.find("TIME: Sat"), 9, "TIME:Sat");
  writeTextFile(soPath, so);
  EXPECT_EQ(std::string(readArrays(soPath).soTime.data()), "Sat Dec 12 13:03:52 2026");
  placedRead r("acg", false);
  readPHDFileToSetQualitiesAndPeakPositions2(r.pRead, true);
  EXPECT_TRUE(r.pRead->bPHDRead_);
  int nStatus = 0;
  // Removes the temp directory; the status is ignored.
  soRunCommand("rm -rf '" + soDir + "'", nStatus);
}

// A bad tag block in a read's own phd file ends the read with the report
// form of single phd files.
TEST(readPHD, badTagBlocksGiveTheirMessagesInTheFilesForms) {
  pFormatsTestParameters();
  // only the comment type is known here, whatever other tests installed
  const auto pfnOldValid = getTagHooks().pfnIsAValidTagType;
  // The old hook is put back after the loop; only EXPECT checks come before that, so the restore
  // always runs.
  getTagHooks().pfnIsAValidTagType = [](const RWCString& so) { return so == "comment"; };
  const std::string soDir = soMakeTempDir();
  setTestPhdDirectory(soDir);
  const std::string soPath = soDir + "/r1.phd.1";
  const std::string soStart = "BEGIN_TAG\nTYPE: comment\nSOURCE: me\n";
  // Each case holds the tag text, the prefix the whole message must start with, and a fragment it
  // must contain. A lowercase source: line gets the form with file name and line; the others get
  // the source-file form. Positions 1 9 lie past the 3-base read.
  struct badTag {
    std::string soTag;
    std::string soStartsWith;
    std::string soMessage;
  } aCases[] = {
      {"BEGIN_TAG\nTYPE:\n", "Error detected from source file readPHD at ", "\nno type after TYPE:\nTYPE:\n"},
      {"BEGIN_TAG\nTYPE: comment\nsource: x\n", "Problem reading phd file " + soPath + " at line ",
       " detected from source file readPHD at line "},
      {"BEGIN_TAG\nTYPE: comment\nsource: x\n", "Problem reading phd file ",
       "\nin tag, expecting SOURCE: line after TYPE: line but found source: x\n"},
      {soStart + "UNPADDED_READ_POS: 1 9\n", "Error detected from source file readPHD at ",
       "\ntag must have 1 <= start position <= end position <= 3 since the tag must be within the bounds of the read\n"},
      {soStart + "UNPADDED_READ_POS: 1 2\nDATE: 02/10/07 12:37:23\nextra\n", "Error detected from source file readPHD at ",
       "\npremature end of file while looking for END_TAG\n"},
  };
  for (const badTag& c : aCases) {
    SCOPED_TRACE(c.soTag);
    std::string so = soPhdFile("Sat Dec 12 13:03:52 2026", "a 10 5\nc 20 15\ng 30 25\n", c.soTag);
    // Without END_SEQUENCE, the last case runs off the end of the file inside its tag.
    so.erase(so.rfind("END_SEQUENCE\n"));
    writeTextFile(soPath, so);
    placedRead r("acg", false);
    std::string soError = "no error";
    try {
      readPHDFileToSetQualitiesAndPeakPositions2(r.pRead, false);
    } catch (const InputDataError& e) {
      soError = e.soMessage_.data();
    }
    // rfind from position 0 matches only a prefix at the very start.
    EXPECT_EQ(soError.rfind(c.soStartsWith, 0), 0u) << soError;
    EXPECT_NE(soError.find(c.soMessage), std::string::npos) << soError;
    // A rejected tag must not be left on the read.
    EXPECT_EQ(r.pRead->aTags_.length(), 0);
  }
  getTagHooks().pfnIsAValidTagType = pfnOldValid;
  int nStatus = 0;
  soRunCommand("rm -rf '" + soDir + "'", nStatus);
}

}  // namespace
