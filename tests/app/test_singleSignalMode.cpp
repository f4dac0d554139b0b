// The -singleSignal run mode on a generated project with chromatograms: it
// runs the base caller's stand-in (found where the default setting points,
// $SORVEL_HOME/bin/ombry), lists every read over the position with its code,
// leaves nothing in the temporary directory, and reports a read whose
// chromatogram is missing and goes on. The stand-in's poly files are checked
// against the chromatograms the generator wrote.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "childRun.h"
#include "runSorvel.h"
#include "runTemporaryDirectory.h"

namespace {

std::vector<std::string> aDirectoryEntries(const std::string& sDir) {
  std::vector<std::string> a;
  if (DIR* p = opendir(sDir.c_str())) {
    while (const dirent* e = readdir(p))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") a.push_back(e->d_name);
    closedir(p);
  }
  std::sort(a.begin(), a.end());
  return a;
}

// The generated project in the tree, the stand-in where SORVEL_HOME points,
// and a private TMPDIR for the runs.
class SingleSignalMode : public ::testing::Test {
 protected:
  sorvelTestTree tree;
  std::string sProject, sTmp, sOldTmp;
  bool bHadTmp = false;

  void SetUp() override {
    sProject = tree.soRoot_ + "/p";
    const std::string sCommand = std::string(MAKE_SAMPLE_PROJECT) + " --out '" + sProject +
                                 "' --reads 30 --contigs 1 --read-length 300 --seed 5 > /dev/null";
    ASSERT_EQ(std::system(sCommand.c_str()), 0);
    mkdir((tree.soSorvelHome_ + "/bin").c_str(), 0700);
    ASSERT_EQ(symlink(OMBRY_BINARY, (tree.soSorvelHome_ + "/bin/ombry").c_str()), 0);
    tree.soWork_ = sProject + "/edit_dir";
    sTmp = tree.soRoot_ + "/tmp";
    mkdir(sTmp.c_str(), 0700);
    const char* sz = getenv("TMPDIR");
    bHadTmp = sz != nullptr;
    if (sz) sOldTmp = sz;
    setenv("TMPDIR", sTmp.c_str(), 1);
  }
  void TearDown() override {
    if (bHadTmp)
      setenv("TMPDIR", sOldTmp.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  sorvelRun run(const std::string& sPosition) {
    return tree.run({"-singleSignal", sPosition, "-ace", "sample.fasta.screen.ace.1"});
  }
};

// "name code position" lines of the listing
struct listedRead {
  std::string sName;
  char cCode;
  int nPosition;
};

std::vector<listedRead> aListed(const std::string& sErr, const std::string& sAfter) {
  std::vector<listedRead> a;
  std::istringstream is(sErr.substr(sErr.find(sAfter) + sAfter.size()));
  std::string sLine;
  while (std::getline(is, sLine)) {
    std::istringstream ls(sLine);
    listedRead r;
    std::string sCode, sExtra;
    if (!(ls >> r.sName >> sCode >> r.nPosition) || sCode.size() != 1 || (ls >> sExtra)) continue;
    r.cCode = sCode[0];
    a.push_back(r);
  }
  return a;
}

// The eighth field of every line of a poly file after the first.
std::vector<std::string> aEighthFields(const std::string& sPoly) {
  std::vector<std::string> a;
  std::istringstream is(soFileContents(sPoly));
  std::string sLine;
  std::getline(is, sLine);
  while (std::getline(is, sLine)) {
    std::istringstream ls(sLine);
    std::string sField;
    for (int n = 0; n < 8; ++n) ls >> sField;
    a.push_back(sField);
  }
  return a;
}

}  // namespace

TEST_F(SingleSignalMode, ListsTheReadsOverAPositionFromTheirChromatograms) {
  // work folders that killed runs left (one of the old form, a day and more
  // unchanged) go; that of a run still going stays
  const pid_t pidEnded = fork();
  if (pidEnded == 0) _exit(0);
  waitpid(pidEnded, nullptr, 0);
  const std::string sHost = runTemporaryDirectory::soThisHost();
  const std::string sLive = "sorvelSingleSignal." + std::to_string(getpid()) + "." + sHost + ".Ef34Gh";
  for (const std::string& sLeft : {"sorvelSingleSignal." + std::to_string(pidEnded) + "." + sHost + ".Ab12Cd",
                                   std::string("sorvelSingleSignalAb12Cd"), sLive}) {
    ASSERT_EQ(mkdir((sTmp + "/" + sLeft).c_str(), 0700), 0);
    std::ofstream(sTmp + "/" + sLeft + "/chromats.fof") << "x\n";
    const struct timeval at[2] = {{time(nullptr) - 2 * 24 * 3600, 0}, {time(nullptr) - 2 * 24 * 3600, 0}};
    utimes((sTmp + "/" + sLeft + "/chromats.fof").c_str(), at);
    utimes((sTmp + "/" + sLeft).c_str(), at);
  }
  const sorvelRun r = run("150");
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(aDirectoryEntries(sTmp), std::vector<std::string>{sLive});
  unlink((sTmp + "/" + sLive + "/chromats.fof").c_str());
  rmdir((sTmp + "/" + sLive).c_str());
  EXPECT_NE(r.soErr.find("about to parse library file\n"), std::string::npos);
  EXPECT_NE(r.soOut.find("There is no file librariesInfo.txt\n--that's ok\n"), std::string::npos);
  const std::vector<listedRead> aReads = aListed(r.soErr, "about to open ace file\n");
  ASSERT_GE(aReads.size(), 2u) << r.soErr;
  EXPECT_TRUE(std::is_sorted(aReads.begin(), aReads.end(),
                             [](const listedRead& a, const listedRead& b) { return a.sName < b.sName; }));
  EXPECT_EQ(aDirectoryEntries(sTmp), std::vector<std::string>{});

  // each code is what the stand-in's poly file of that read says at the
  // read's own position (its line number there)
  const std::string sPolyDir = tree.soRoot_ + "/poly";
  mkdir(sPolyDir.c_str(), 0700);
  for (const listedRead& read : aReads) {
    SCOPED_TRACE(read.sName);
    tree.writeFile("list.fof", sProject + "/chromat_dir/" + read.sName + "\n");
    ASSERT_EQ(std::system((std::string(OMBRY_BINARY) + " -if '" + tree.soRoot_ + "/list.fof' -dd '" + sPolyDir + "'").c_str()), 0);
    const std::vector<std::string> aFields = aEighthFields(sPolyDir + "/" + read.sName + ".poly");
    ASSERT_GE(int(aFields.size()), read.nPosition);
    const std::string& sField = aFields[read.nPosition - 1];
    EXPECT_EQ(read.cCode, std::stod(sField) == -1.0 ? 's' : 'm') << sField;
  }
}

TEST_F(SingleSignalMode, AMissingChromatogramIsReportedAndTheOthersListed) {
  const sorvelRun first = run("150");
  ASSERT_EQ(first.nStatus, 0) << first.soErr;
  const std::vector<listedRead> aReads = aListed(first.soErr, "about to open ace file\n");
  ASSERT_GE(aReads.size(), 2u);
  const std::string sMissing = aReads[0].sName;
  ASSERT_EQ(unlink((sProject + "/chromat_dir/" + sMissing).c_str()), 0);

  const sorvelRun r = run("150");
  ASSERT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_NE(r.soErr.find("../chromat_dir/" + sMissing + " does not exist\nproblem getting single signal info for " +
                         sMissing + "\n" + sMissing + " u " + std::to_string(aReads[0].nPosition) + "\n"),
            std::string::npos)
      << r.soErr;
  const std::vector<listedRead> aAgain = aListed(r.soErr, "about to open ace file\n");
  ASSERT_EQ(aAgain.size(), aReads.size());
  for (size_t n = 1; n < aReads.size(); ++n) {
    EXPECT_EQ(aAgain[n].sName, aReads[n].sName);
    EXPECT_EQ(aAgain[n].cCode, aReads[n].cCode);
  }
  EXPECT_EQ(aDirectoryEntries(sTmp), std::vector<std::string>{});
}

TEST_F(SingleSignalMode, PositionTexts) {
  const sorvelRun bad = run("12x");
  EXPECT_EQ(bad.nStatus, 1);
  EXPECT_NE(bad.soErr.find("error: 12x is not numeric--should be the unpadded cons pos\n"), std::string::npos)
      << bad.soErr;
  // position 0, and one past every contig, list nothing
  for (const char* szPosition : {" 0 ", "100000"}) {
    const sorvelRun r = run(szPosition);
    EXPECT_EQ(r.nStatus, 0) << r.soErr;
    EXPECT_TRUE(aListed(r.soErr, "about to open ace file\n").empty()) << r.soErr;
  }
}

// The stand-in reads the generator's SCF files: one poly line per call, at
// the call's peak, with an uncalled peak under every call the generator gave
// a second peak of a quarter or more of the called one (quality 14 or
// below) and under none it gave no second peak (quality 20 or above).
TEST_F(SingleSignalMode, PolyFilesComeFromTheChromatograms) {
  const std::string sPolyDir = tree.soRoot_ + "/poly";
  mkdir(sPolyDir.c_str(), 0700);
  const std::vector<std::string> aReads = aDirectoryEntries(sProject + "/chromat_dir");
  ASSERT_EQ(aReads.size(), 30u);
  std::string sList;
  for (const std::string& sRead : aReads) sList += sProject + "/chromat_dir/" + sRead + "\n";
  tree.writeFile("list.fof", sList);
  ASSERT_EQ(std::system((std::string(OMBRY_BINARY) + " -if '" + tree.soRoot_ + "/list.fof' -dd '" +
                         sPolyDir + "'").c_str()),
            0);

  std::istringstream ball(soFileContents(sProject + "/phdball_dir/phd.ball.1"));
  std::map<std::string, std::vector<std::string>> aPhdLines;  // base, quality, peak
  std::string sLine, sRead;
  bool bInDna = false;
  while (std::getline(ball, sLine)) {
    if (sLine.rfind("BEGIN_SEQUENCE ", 0) == 0) sRead = sLine.substr(15, sLine.rfind(' ') - 15);
    if (sLine == "END_DNA") bInDna = false;
    if (bInDna) aPhdLines[sRead].push_back(sLine);
    if (sLine == "BEGIN_DNA") bInDna = true;
  }

  int nSecondPeaks = 0, nClean = 0;
  for (const std::string& sName : aReads) {
    const std::vector<std::string>& aPhd = aPhdLines[sName];
    ASSERT_FALSE(aPhd.empty()) << sName;
    std::istringstream poly(soFileContents(sPolyDir + "/" + sName + ".poly"));
    std::getline(poly, sLine);
    EXPECT_EQ(sLine.find(sName + " " + std::to_string(aPhd.size()) + " "), 0u) << sLine;
    size_t nLine = 0;
    while (std::getline(poly, sLine)) {
      ASSERT_LT(nLine, aPhd.size()) << sName;
      std::istringstream phd(aPhd[nLine++]), fields(sLine);
      char cBase = 0, cCalled = 0;
      int nQuality = 0, nPeak = 0, nPolyPeak = 0;
      phd >> cBase >> nQuality >> nPeak;
      std::string s3, s4, s5, s6, s7, s8;
      fields >> cCalled >> nPolyPeak >> s3 >> s4 >> s5 >> s6 >> s7 >> s8;
      SCOPED_TRACE(sName + ": " + aPhd[nLine - 1] + " / " + sLine);
      EXPECT_EQ(cCalled, toupper(cBase));
      EXPECT_EQ(nPolyPeak, nPeak);
      if (nQuality <= 14) {
        EXPECT_NE(s8, "-1.0");
        ++nSecondPeaks;
      }
      if (nQuality >= 20) {
        EXPECT_EQ(s8, "-1.0");
        ++nClean;
      }
    }
    EXPECT_EQ(nLine, aPhd.size());
  }
  EXPECT_GT(nSecondPeaks, 100);
  EXPECT_GT(nClean, 1000);
}
