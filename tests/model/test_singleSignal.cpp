// Single-signal codes of a read from the base caller's poly file, and the
// relative areas of its uncalled peaks, in a project laid out as the program
// expects (the current directory is edit_dir, beside poly and chromat_dir).

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../toolkit/tempDirectory.h"
#include "modelParameters.h"
#include "modelTestFixture.h"
#include "settingFor.h"
#include "sorvelParameters.h"
#include "vekValVector.h"
#include "vek_exception.h"

namespace {

// A project tree whose edit_dir is the current directory for the test, with
// a private TMPDIR that must be empty again at the end.
struct projectDirectory {
  tempDirectory dir;
  std::string sOldDirectory;
  std::string sOldTmp;
  bool bHadTmp = false;
  projectDirectory() {
    for (const char* sz : {"edit_dir", "poly", "chromat_dir", "tmp"}) mkdir((dir / sz).c_str(), 0700);
    char szCwd[4096];
    sOldDirectory = getcwd(szCwd, sizeof szCwd) ? szCwd : "/";
    EXPECT_EQ(chdir((dir / "edit_dir").c_str()), 0);
    const char* szTmp = getenv("TMPDIR");
    bHadTmp = szTmp != nullptr;
    if (szTmp) sOldTmp = szTmp;
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  }
  ~projectDirectory() {
    if (bHadTmp)
      setenv("TMPDIR", sOldTmp.c_str(), 1);
    else
      unsetenv("TMPDIR");
    EXPECT_EQ(chdir(sOldDirectory.c_str()), 0);
  }
  int nEntriesInTmp() const {
    int n = 0;
    if (DIR* p = opendir((dir / "tmp").c_str())) {
      while (const dirent* e = readdir(p)) n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
      closedir(p);
    }
    return n;
  }
};

// A poly file: a first line, then one line per value of the eighth field.
std::string sPoly(const std::vector<std::string>& aEighth) {
  std::string s = "read 0 0\n";
  for (const std::string& sValue : aEighth) s += "A 10 100 1.0 C 12 20 " + sValue + "\n";
  return s;
}

std::string sCodes(const VEKValOrderedOffsetVector<char>* p) {
  std::string s;
  for (int n = 1; n <= p->length(); ++n) s += (*p)[n];
  return s;
}

std::string sCodesOf(LocatedFragment* p, bool bExpected = true) {
  // the vector is the caller's from the start, also when the analysis throws
  VEKValOrderedOffsetVector<char>* pCodes = nullptr;
  bool bResult = false;
  try {
    bResult = p->bGetSingleSignalBasesConsensusLength(pCodes);
  } catch (...) {
    delete pCodes;
    throw;
  }
  std::unique_ptr<VEKValOrderedOffsetVector<char>> codes(pCodes);
  EXPECT_EQ(bResult, bExpected);
  return codes ? sCodes(codes.get()) : "no vector";
}

}  // namespace

TEST(SingleSignal, CodesFromAKeptPolyFile) {
  projectDirectory project;
  settingFor<bool> filter(pModelParameters()->bAutoReportFilterSingleSignal_, true);
  modelFixture f("acgtacgtacgtacgtacgtacgt");
  // a read over 10..20 with a run of two pads; poly lines per called base
  LocatedFragment* p = f.pAddRead("r1", "acg**tacgta", 10);
  project.dir.writeFile("poly/r1.poly", sPoly({"-1.0", "-1.0", "0", "-1.0", "-1", "-1.0", "-0.99", "-1.0", "-1.0"}));
  //                             123456789012345678901234
  EXPECT_EQ(sCodesOf(p), "uuuuuuuuussmmmsssmssuuuu");

  // pads between two single-signal bases are single signal; at the read's
  // end they take their left neighbour's code
  LocatedFragment* pEnd = f.pAddRead("r2", "acgta**", 1);
  project.dir.writeFile("poly/r2.poly", sPoly({"-1.0", "-1.0", "-1.0", "-1.0", "0.5"}));
  EXPECT_EQ(sCodesOf(pEnd), "ssssmmmuuuuuuuuuuuuuuuuu");

  // a complemented read: the poly lines run from its right end
  LocatedFragment* pC = f.pAddRead("r3", "ac*gt", 3, true);
  project.dir.writeFile("poly/r3.poly", sPoly({"0.3", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0"}));
  EXPECT_EQ(sCodesOf(pC), "uussssmuuuuuuuuuuuuuuuuu");  // the sixth line has no base

  // a read hanging off both ends of the consensus: only the consensus is coded
  LocatedFragment* pOver = f.pAddRead("r4", "aa*cgtacgtacgtacgtacgtacgtac*g", -2);
  std::vector<std::string> aLines(28, "-1.0");
  project.dir.writeFile("poly/r4.poly", sPoly(aLines));
  EXPECT_EQ(sCodesOf(pOver), std::string(24, 's'));

  // a last line without a line end is read like the others
  std::string sNoLineEnd = sPoly({"-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "0.4"});
  sNoLineEnd.pop_back();
  project.dir.writeFile("poly/r1.poly", sNoLineEnd);
  EXPECT_EQ(sCodesOf(p), "uuuuuuuuussssssssssmuuuu");

  // a line far longer than a line buffer is still one line: its eighth field
  // comes after 12,000 blanks and no second line is made of its tail
  std::string sLongLine = sPoly({"-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0", "-1.0"});
  sLongLine += "A 10 100 1.0 C 12 20" + std::string(12000, ' ') + "0.4\n";
  project.dir.writeFile("poly/r1.poly", sLongLine);
  EXPECT_EQ(sCodesOf(p), "uuuuuuuuussssssssssmuuuu");

  // a field that is not a number
  project.dir.writeFile("poly/r1.poly", sPoly({"-1.0", "high"}));
  try {
    sCodesOf(p);
    ADD_FAILURE() << "no exception";
  } catch (const InputDataError& e) {
    EXPECT_STREQ(e.szGetMessage(), "high was not numeric float");
  }
  project.dir.writeFile("poly/r1.poly", "");
  EXPECT_THROW(sCodesOf(p), ProgramLogicError);
  EXPECT_EQ(project.nEntriesInTmp(), 0);
}

TEST(SingleSignal, SettingsAndMissingChromatograms) {
  projectDirectory project;
  sorvelParameters* pCP = pModelParameters();
  modelFixture f("acgtacgtac");
  LocatedFragment* p = f.pAddRead("t1b.r", "acgt", 3);
  {
    // with the filter off every position is single signal and no file is touched
    settingFor<bool> filter(pCP->bAutoReportFilterSingleSignal_, false);
    EXPECT_EQ(sCodesOf(p), "ssssssssss");
  }
  settingFor<bool> filter(pCP->bAutoReportFilterSingleSignal_, true);
  settingFor<FileName> ombry(pCP->filFullPathnameOfOmbry_, FileName(OMBRY_BINARY));
  // no poly file and no chromatogram: reported, nothing made
  testing::internal::CaptureStderr();
  EXPECT_EQ(sCodesOf(p, false), "uuuuuuuuuu");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "../chromat_dir/t1b.r does not exist\n");
  {
    // the primate project's names: "b.r" and "f.r" endings name other files
    settingFor<bool> primate(pCP->bJustForPrimateProject_, true);
    project.dir.writeFile("poly/t1.r.poly", sPoly({"-1.0", "0.2", "-1.0", "-1.0"}));
    EXPECT_EQ(sCodesOf(p), "uusmssuuuu");
    LocatedFragment* pF = f.pAddRead("t2f.r", "acgt", 3);
    project.dir.writeFile("poly/t2.f.poly", sPoly({"0.2", "-1.0", "-1.0", "-1.0"}));
    EXPECT_EQ(sCodesOf(pF), "uumsssuuuu");
  }
  // a read name that would lead out of the chromatogram directory
  LocatedFragment* pBad = f.pAddRead("../t3", "acgt", 3);
  testing::internal::CaptureStderr();
  EXPECT_EQ(sCodesOf(pBad, false), "uuuuuuuuuu");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(project.nEntriesInTmp(), 0);
}

// The base caller is run on a real chromatogram: one relative area per
// called base, the rest left at -666; its files are gone afterwards.
TEST(SingleSignal, RelativeAreasFromTheBaseCaller) {
  projectDirectory project;
  sorvelParameters* pCP = pModelParameters();
  settingFor<FileName> ombry(pCP->filFullPathnameOfOmbry_, FileName(OMBRY_BINARY));
  const std::string sScf = std::string(SORVEL_REALDATA) + "/scf/3730.v3.scf";
  ASSERT_EQ(std::system(("cp '" + sScf + "' '" + project.dir / "chromat_dir/r.scf" + "'").c_str()), 0);
  std::string sBases(1200, 'a');
  modelFixture f(sBases.c_str());
  LocatedFragment* p = f.pAddRead("r", sBases.c_str(), 1);
  p->soChromatFilename_ = "r.scf";
  vekValVector<float>* pAreas = nullptr;
  ASSERT_TRUE(p->bGetSingleSignalRelativeAreas(pAreas));
  std::unique_ptr<vekValVector<float>> areas(pAreas);
  int nSet = 0, nUncalledPeaks = 0;
  for (int k = 1; k <= 1200; ++k) {
    nSet += (*areas)[k] != -666.0f;
    nUncalledPeaks += (*areas)[k] > 0.0f;
  }
  EXPECT_EQ(nSet, 1165);  // the calls of that chromatogram
  EXPECT_GT(nUncalledPeaks, 0);
  EXPECT_EQ((*areas)[1200], -666.0f);
  EXPECT_EQ(project.nEntriesInTmp(), 0);

  // a base caller that fails is reported with its command
  settingFor<FileName> broken(pCP->filFullPathnameOfOmbry_, FileName("/bin/false"));
  try {
    p->bGetSingleSignalRelativeAreas(pAreas);
    ADD_FAILURE() << "no exception";
  } catch (const InputDataError& e) {
    EXPECT_EQ(std::string(e.szGetMessage()).find("problem running /bin/false -if "), 0u);
  }
  EXPECT_EQ(project.nEntriesInTmp(), 0);
  p->soChromatFilename_ = "missing.scf";
  pAreas = nullptr;
  EXPECT_FALSE(p->bGetSingleSignalRelativeAreas(pAreas));
  EXPECT_EQ(pAreas, nullptr);
}

// The array names its read in the container's error texts.
TEST(SingleSignal, ArrayIsNamedAfterItsRead) {
  modelFixture f("acgtacgtac");
  LocatedFragment* p = f.pAddRead("t4b.r", "acgt", 3);
  settingFor<bool> filter(pModelParameters()->bAutoReportFilterSingleSignal_, false);
  VEKValOrderedOffsetVector<char>* pCodes = nullptr;
  p->bGetSingleSignalBasesConsensusLength(pCodes);
  std::unique_ptr<VEKValOrderedOffsetVector<char>> codes(pCodes);
  ASSERT_NE(pCodes, nullptr);
  try {
    (*pCodes)[11];
    FAIL() << "no bounds fault";
  } catch (const RWInternalError& e) {
    EXPECT_NE(std::string(e.szGetMessage()).find(" name = pSingleSignalConsensusLength for t4b.r"), std::string::npos)
        << e.szGetMessage();
  }
}
