// A project whose reads get their phd data partly from the phd ball and
// partly from single phd files: each read takes its qualities, peaks and
// items from the one source that holds it, and the load reports how many
// blocks and files it used.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>

#include "loadSaveTestSupport.h"

namespace {

// The DNA lines of a read in its direction of sequencing, pads skipped, in
// the form of a phd file: base, quality, peak.
std::string soDnaLinesOf(LocatedFragment* p) {
  std::string so;
  const int n = p->length();
  for (int k = 1; k <= n; ++k) {
    const int nPos = p->bComplemented_ ? n - k + 1 : k;
    const Ntide nt = (*p)[nPos];
    if (nt.bIsPad()) continue;
    const char c = p->bComplemented_ ? cComplementBase(nt.cGetBase()) : nt.cGetBase();
    int nPeak = p->nGetPointPos(nPos);
    if (p->bComplemented_) nPeak = p->nTraceArrayMaxIndex_ - nPeak;
    so += std::string(1, (char)tolower((unsigned char)c)) + " " + std::to_string(nt.ucGetQuality()) + " " +
          std::to_string(nPeak) + "\n";
  }
  return so;
}

// The lines between BEGIN_DNA and END_DNA of one phd block, bases in lower case.
std::string soDnaLinesIn(const std::string& soBlock) {
  const size_t nStart = soBlock.find("BEGIN_DNA\n");
  const size_t nEnd = soBlock.find("END_DNA\n");
  if (nStart == std::string::npos || nEnd == std::string::npos) return "";
  std::string so = soBlock.substr(nStart + 10, nEnd - nStart - 10);
  for (size_t n = 0; n < so.size(); ++n)
    if (n == 0 || so[n - 1] == '\n') so[n] = (char)tolower((unsigned char)so[n]);
  return so;
}

int nCount(const std::string& so, const std::string& soWhat) {
  int n = 0;
  for (size_t nAt = so.find(soWhat); nAt != std::string::npos; nAt = so.find(soWhat, nAt + 1)) ++n;
  return n;
}

TEST(LoadProject, readsTakeTheirPhdDataFromTheBallOrTheirOwnPhdFile) {
  installLoadSaveTestTagTypes();
  setTestPhdDirectory("../phd_dir");
  const std::string soTop = soMakeTempDir();
  ASSERT_FALSE(soTop.empty());
  // chromatograms present, so the peaks are kept under the default setting
  const std::string soEditDir =
      soMakeSampleProject(soTop, "--reads 10 --contigs 2 --read-length 90 --phd-files --chromats");
  ASSERT_FALSE(soEditDir.empty());

  // split the ball into its blocks, one per read
  const std::string soBallPath = soTop + "/phdball_dir/phd.ball.1";
  const std::string soBall = soReadTextFile(soBallPath);
  std::map<std::string, std::string> aBlocks;
  for (size_t nAt = soBall.find("BEGIN_SEQUENCE "); nAt != std::string::npos;) {
    const size_t nNext = soBall.find("BEGIN_SEQUENCE ", nAt + 1);
    const std::string soBlock = soBall.substr(nAt, nNext == std::string::npos ? std::string::npos : nNext - nAt);
    const size_t nName = nAt + 15;
    aBlocks[soBall.substr(nName, soBall.find_first_of(" \n", nName) - nName)] = soBlock;
    nAt = nNext;
  }
  ASSERT_EQ(aBlocks.size(), 10u);

  // every other read keeps only its block in the ball, the rest only their
  // phd file
  std::map<std::string, std::string> aSource;  // read -> the text its data must come from
  std::set<std::string> aInBall;
  std::string soNewBall;
  bool bBall = true;
  for (const auto& [soName, soBlock] : aBlocks) {
    const std::string soPhd = soTop + "/phd_dir/" + soName + ".phd.1";
    if (bBall) {
      soNewBall += soBlock;
      aSource[soName] = soBlock;
      aInBall.insert(soName);
      ASSERT_EQ(unlink(soPhd.c_str()), 0) << soPhd;
    } else {
      aSource[soName] = soReadTextFile(soPhd);
      ASSERT_NE(aSource[soName], "") << soPhd;
    }
    bBall = !bBall;
  }
  writeTextFile(soBallPath, soNewBall);

  workIn here(soEditDir);
  testing::internal::CaptureStderr();
  std::unique_ptr<Assembly> p(new Assembly(szSampleAce(), false, false));
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_NE(soErr.find("opening ../phdball_dir/phd.ball.1\n"), std::string::npos) << soErr;
  EXPECT_NE(soErr.find("Number of phd blocks used from ../phdball_dir/phd.ball.1: 5\n"), std::string::npos)
      << soErr;
  EXPECT_NE(soErr.find("Number of individual phd files read: 5\nTotal reads in assembly: 10\n"), std::string::npos)
      << soErr;
  EXPECT_EQ(soErr.find("exception thrown"), std::string::npos) << soErr;

  int nReads = 0;
  int nComplemented = 0;
  for (int nContig = 0; nContig < p->dapContigs_.length(); ++nContig) {
    Contig* pContig = p->dapContigs_[nContig];
    for (int n = 0; n < pContig->apLocatedFragment_.length(); ++n) {
      LocatedFragment* pRead = pContig->apLocatedFragment_[n];
      const std::string soName = pRead->soGetName().data();
      SCOPED_TRACE(soName);
      ASSERT_EQ(aSource.count(soName), 1u);
      ++nReads;
      if (pRead->bComplemented_) ++nComplemented;
      EXPECT_TRUE(pRead->bPHDRead_);
      EXPECT_FALSE(pRead->bReadOnly_);
      EXPECT_NE(pRead->cWhichPeakPositionsAreUsed_, 'n');
      ASSERT_NE(soDnaLinesIn(aSource[soName]), "");
      EXPECT_EQ(soDnaLinesOf(pRead), soDnaLinesIn(aSource[soName]));
      // template and primer items set the read's fields; the others are kept
      const std::string& so = aSource[soName];
      EXPECT_EQ(pRead->aWholeReadItems_.length(),
                nCount(so, "WR{\n") - nCount(so, "WR{\ntemplate ") - nCount(so, "WR{\nprimer "));
      EXPECT_EQ(std::string(pRead->soPhdBallFilename_.data()), aInBall.count(soName) ? "phd.ball.1" : "");
    }
  }
  EXPECT_EQ(nReads, 10);
  EXPECT_GT(nComplemented, 0);

  int nStatus = 0;
  soRunCommand("rm -rf '" + soTop + "'", nStatus);
}

}  // namespace
