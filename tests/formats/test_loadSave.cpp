// Loading whole projects (ace file, phd balls, phd files) and saving them:
// the saved file must load to the same assembly, and a failed save must
// leave every file as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <vector>

#include "loadSaveTestSupport.h"
#include "orderedWork.h"
#include "safeOutputFile.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

class loadSave : public ::testing::Test {
 protected:
  void SetUp() override {
    installLoadSaveTestTagTypes();
    soTop_ = soMakeTempDir();
    ASSERT_FALSE(soTop_.empty());
  }
  void TearDown() override {
    int nStatus = 0;
    soRunCommand("rm -rf '" + soTop_ + "'", nStatus);
  }
  std::string soProject(const std::string& soArguments) {
    return soMakeSampleProject(soTop_ + "/project", soArguments);
  }
  std::string soTop_;
};

std::unique_ptr<Assembly> pLoadWithoutPhd(const std::string& soPath) {
  const bool bOld = pFormatsTestParameters()->bUsePhdFiles_;
  pFormatsTestParameters()->bUsePhdFiles_ = false;
  std::unique_ptr<Assembly> p = pLoad(soPath);
  pFormatsTestParameters()->bUsePhdFiles_ = bOld;
  return p;
}

std::vector<std::string> aDirectoryEntries(const std::string& soDir) {
  int nStatus = 0;
  std::string so = soRunCommand("ls -A '" + soDir + "'", nStatus);
  std::vector<std::string> a;
  std::istringstream is(so);
  for (std::string s; std::getline(is, s);) a.push_back(s);
  return a;
}

class loadSaveSizes : public loadSave, public ::testing::WithParamInterface<const char*> {};

// A saved project loads back to the same contigs, reads, positions,
// qualities, tags and items, and saving that again gives the same bytes.
TEST_P(loadSaveSizes, savedFileLoadsToTheSameAssembly) {
  const std::string soEditDir = soProject(GetParam());
  ASSERT_FALSE(soEditDir.empty());
  workIn here(soEditDir);
  ASSERT_TRUE(here.bOk());

  std::unique_ptr<Assembly> pFirst = pLoad(szSampleAce());
  ASSERT_GT(pFirst->dapContigs_.length(), 0);
  const std::string soBefore = soDescribeAssembly(*pFirst);
  pFirst->saveToFile("saved.ace", false);
  EXPECT_EQ(std::string(pFirst->soAceFileName_.data()), "saved.ace");
  EXPECT_EQ(soDescribeAssembly(*pFirst), soBefore);

  std::unique_ptr<Assembly> pSecond = pLoad("saved.ace");
  EXPECT_EQ(soDescribeAssembly(*pSecond), soBefore);
  pSecond->saveToFile("again.ace", false);
  EXPECT_EQ(soReadTextFile("again.ace"), soReadTextFile("saved.ace"));
}

// tiny; reads from their own phd files (no ball); many reads from a ball
std::string soProjectName(const ::testing::TestParamInfo<const char*>& info) {
  static const char* const aszNames[] = {"tiny", "phdFiles", "threeThousandReads"};
  return aszNames[info.index];
}
INSTANTIATE_TEST_SUITE_P(generatedProjects, loadSaveSizes,
                         ::testing::Values("--reads 6 --contigs 2 --read-length 60 --depth 2",
                                           "--reads 300 --contigs 5 --read-length 300 --phd-files --no-phd-ball",
                                           "--reads 3000 --contigs 12 --read-length 500"),
                         soProjectName);

// Complementing every contig twice gives the assembly back; once, with a
// save in between, the orientation survives the file.
TEST_F(loadSave, complementingTwiceGivesTheAssemblyBack) {
  const std::string soEditDir = soProject("--reads 120 --contigs 4 --read-length 250");
  workIn here(soEditDir);
  std::unique_ptr<Assembly> p = pLoad(szSampleAce());
  const std::string soBefore = soDescribeAssembly(*p);
  for (int n = 0; n < p->dapContigs_.length(); ++n) p->dapContigs_[n]->complementContig();
  const std::string soComplemented = soDescribeAssembly(*p);
  EXPECT_NE(soComplemented, soBefore);
  p->saveToFile("once.ace", false);

  std::unique_ptr<Assembly> pOnce = pLoad("once.ace");
  EXPECT_EQ(soDescribeAssembly(*pOnce), soComplemented);
  for (int n = 0; n < pOnce->dapContigs_.length(); ++n) pOnce->dapContigs_[n]->complementContig();
  EXPECT_EQ(soDescribeAssembly(*pOnce), soBefore);
  pOnce->saveToFile("twice.ace", false);
  EXPECT_EQ(soDescribeAssembly(*pLoad("twice.ace")), soBefore);
}

// A write that fails half-way (the file-size limit stands in for a full
// disk) reports the error; the ace file, the journal and the phd files stay
// as they were, and so do the assembly's name, changed flags and journal.
TEST_F(loadSave, failedWriteKeepsEveryFile) {
  const std::string soEditDir = soProject("--reads 200 --contigs 3 --read-length 400 --phd-files");
  workIn here(soEditDir);
  std::unique_ptr<Assembly> p = pLoad(szSampleAce());
  p->writeEditToEditHistoryFile("an edit before the save");
  p->bChanged_ = true;
  const std::string soAce = soReadTextFile(szSampleAce());
  const std::string soJournal = soReadTextFile(std::string(szSampleAce()) + ".wrk");
  const std::vector<std::string> aPhdFiles = aDirectoryEntries("../phd_dir");
  const std::vector<std::string> aEditDir = aDirectoryEntries(".");

  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 4000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string soError;
  for (const char* szTarget : {"new.ace", szSampleAce()}) {
    try {
      p->saveToFile(szTarget, false);
    } catch (const SysRequestFailed& e) {
      soError = e.soMessage_.data();
    }
    EXPECT_NE(soError.find("Unable to write file"), std::string::npos) << soError;
  }
  setrlimit(RLIMIT_FSIZE, &old);

  EXPECT_EQ(soReadTextFile(szSampleAce()), soAce);
  EXPECT_EQ(aDirectoryEntries("."), aEditDir);  // no new file, no temporary left
  EXPECT_EQ(aDirectoryEntries("../phd_dir"), aPhdFiles);
  EXPECT_EQ(std::string(p->soAceFileName_.data()), szSampleAce());
  EXPECT_TRUE(p->bChanged_);
  ASSERT_NE(p->pEditHistoryFile_, nullptr);
  p->writeEditToEditHistoryFile("an edit after the failed save");
  EXPECT_EQ(soReadTextFile(std::string(szSampleAce()) + ".wrk"), soJournal + "an edit after the failed save\n");
}

// Clipping numbers the reader would refuse fail the save: no file at all.
// The same on two threads, where pieces of the file larger than the
// output buffer are written as they are: whether the write fails in the
// head, in the first piece or later, the save reports it and the ace file
// stays as it was.
TEST_F(loadSave, failedWriteOnThreadsKeepsTheFile) {
  const std::string soEditDir = soProject("--reads 600 --contigs 1 --read-length 500");
  workIn here(soEditDir);
  std::unique_ptr<Assembly> p = pLoad(szSampleAce());
  const std::string soAce = soReadTextFile(szSampleAce());
  const std::vector<std::string> aEditDir = aDirectoryEntries(".");
  setenv("SORVEL_THREADS", "2", 1);
  setLeastBytesForThreads(0);
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_IGN);
  for (const rlim_t nLimit : {rlim_t(4000), rlim_t(100000), rlim_t(250000)}) {
    struct rlimit small = old;
    small.rlim_cur = nLimit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string soError;
    try {
      p->saveToFile(szSampleAce(), false);
    } catch (const SysRequestFailed& e) {
      soError = e.soMessage_.data();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_NE(soError.find("Unable to write file"), std::string::npos) << nLimit << ": " << soError;
    EXPECT_EQ(soReadTextFile(szSampleAce()), soAce) << nLimit;
    EXPECT_EQ(aDirectoryEntries("."), aEditDir) << nLimit;
  }
  // with room, the same file as one thread writes
  p->saveToFile("threads.ace", false);
  unsetenv("SORVEL_THREADS");
  setLeastBytesForThreads(nDefaultLeastBytesForThreads);
  p->saveToFile("one.ace", false);
  EXPECT_EQ(soReadTextFile("threads.ace"), soReadTextFile("one.ace"));
}

// Many small contigs are made ahead in runs of whole contigs: on threads the
// file is the one a single thread writes, also where a read in a run has a
// tag that only the saving thread may write, and a failed write keeps the
// file as it was.
TEST_F(loadSave, runsOfSmallContigsOnThreadsAreWrittenAsOnOneThread) {
  const std::string soEditDir = soProject("--reads 1200 --contigs 300 --read-length 200");
  workIn here(soEditDir);
  const std::string soAce = soReadTextFile(szSampleAce());
  std::unique_ptr<Assembly> pThreads = pLoad(szSampleAce());
  std::unique_ptr<Assembly> pOne = pLoad(szSampleAce());
  ASSERT_GE(pThreads->dapContigs_.length(), 200);
  for (Assembly* p : {pThreads.get(), pOne.get()}) {
    LocatedFragment* pRead = p->dapContigs_[150]->apLocatedFragment_[0];
    // the comment's trailing blanks are stripped as it is written
    pRead->aTags_.append(new tag(pRead, nullptr, "comment", pRead->nGetAlignStart(), pRead->nGetAlignStart() + 2,
                                 false, "a note  ", "me", "020807:123723", false));
  }
  setenv("SORVEL_THREADS", "4", 1);
  setLeastBytesForThreads(0);
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_IGN);
  for (const rlim_t nLimit : {rlim_t(3000), rlim_t(300000)}) {
    struct rlimit small = old;
    small.rlim_cur = nLimit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string soError;
    try {
      pThreads->saveToFile(szSampleAce(), false);
    } catch (const SysRequestFailed& e) {
      soError = e.soMessage_.data();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_NE(soError.find("Unable to write file"), std::string::npos) << nLimit << ": " << soError;
    EXPECT_EQ(soReadTextFile(szSampleAce()), soAce) << nLimit;
  }
  pThreads->saveToFile("threads.ace", false);
  unsetenv("SORVEL_THREADS");
  setLeastBytesForThreads(nDefaultLeastBytesForThreads);
  pOne->saveToFile("one.ace", false);
  EXPECT_EQ(soReadTextFile("threads.ace"), soReadTextFile("one.ace"));
  EXPECT_NE(soReadTextFile("one.ace").find("a note\n"), std::string::npos);
}

TEST_F(loadSave, clippingOutsideTheReadFailsTheSave) {
  const std::string soEditDir = soProject("--reads 6 --contigs 1 --read-length 60");
  workIn here(soEditDir);
  std::unique_ptr<Assembly> p = pLoad(szSampleAce());
  LocatedFragment* pRead = p->dapContigs_[0]->apLocatedFragment_[0];
  pRead->nQualityClipEnd_ = pRead->nGetAlignEnd() + 3;
  try {
    p->saveToFile("bad.ace", false);
    ADD_FAILURE() << "saved";
  } catch (const InputDataError& e) {
    EXPECT_NE(std::string(e.szGetMessage()).find("contains out-of-bounds numbers"), std::string::npos);
  }
  EXPECT_FALSE(FileName("bad.ace").bFileByThisNameExists());
}

// A changed read gets a new phd file, which the saved ace file names; the
// new files are made with the user's umask.
TEST_F(loadSave, changedReadGetsANewPhdFileAndFilesFollowTheUmask) {
  const std::string soEditDir = soProject("--reads 6 --contigs 1 --read-length 60 --phd-files");
  workIn here(soEditDir);
  setTestPhdDirectory("../phd_dir");
  std::unique_ptr<Assembly> p = pLoad(szSampleAce());
  LocatedFragment* pRead = p->dapContigs_[0]->apLocatedFragment_[0];
  pRead->setChanged();
  const mode_t nOldMask = umask(027);
  p->saveToFile("edited.ace", false);
  umask(nOldMask);
  const std::string soPhd = "../phd_dir/" + std::string(pRead->soGetName().data()) + ".phd.2";
  struct stat st;
  ASSERT_EQ(stat(soPhd.c_str(), &st), 0);
  ASSERT_EQ(stat("edited.ace", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_NE(soReadTextFile("edited.ace").find("PHD_FILE: " + std::string(pRead->soGetName().data()) + ".phd.2"),
            std::string::npos);
}

TEST_F(loadSave, backupCopiesTheAceFileAndKeepsTheFirstVersion) {
  workIn here(soTop_);
  // the copies are written whole and take their names when the caller
  // names them with its change
  auto backUp = [](Assembly& assembly) {
    std::vector<std::unique_ptr<safeOutputFile>> aBackups;
    assembly.saveACopyOfAceFileToBack(aBackups);
    for (std::unique_ptr<safeOutputFile>& p : aBackups) p->commit();
  };
  writeTextFile("a.ace", "one\n");
  Assembly assembly(FileName("a.ace"));
  {
    std::vector<std::unique_ptr<safeOutputFile>> aBackups;
    assembly.saveACopyOfAceFileToBack(aBackups);
    EXPECT_FALSE(FileName("a.ace.back_orig").bFileByThisNameExists());
  }
  EXPECT_FALSE(FileName("a.ace.back_orig").bFileByThisNameExists());
  backUp(assembly);
  EXPECT_EQ(soReadTextFile("a.ace.back_orig"), "one\n");
  EXPECT_FALSE(FileName("a.ace.back").bFileByThisNameExists());
  EXPECT_EQ(soReadTextFile("a.ace"), "one\n");
  writeTextFile("a.ace", "two\n");
  backUp(assembly);
  EXPECT_EQ(soReadTextFile("a.ace.back_orig"), "one\n");
  EXPECT_EQ(soReadTextFile("a.ace.back"), "two\n");

  // with only a .back, that becomes the first version
  writeTextFile("b.ace", "three\n");
  writeTextFile("b.ace.back", "older\n");
  Assembly other(FileName("b.ace"));
  backUp(other);
  EXPECT_EQ(soReadTextFile("b.ace.back_orig"), "older\n");
  EXPECT_EQ(soReadTextFile("b.ace.back"), "three\n");
  EXPECT_EQ(soReadTextFile("b.ace"), "three\n");
}

// A ball named by the ace file and the fast-start file that is the same
// file under another name is read once.
TEST_F(loadSave, aPhdBallIsReadOnceWhateverItsName) {
  const std::string soEditDir = soProject("--reads 30 --contigs 2 --read-length 100");
  workIn here(soEditDir);
  ASSERT_EQ(symlink("../phdball_dir/phd.ball.1", "phd.ball"), 0);
  sorvelParameters* pCP = pFormatsTestParameters();
  const FileName filOld = pCP->filFileOfPhdFiles_;
  pCP->filFileOfPhdFiles_ = "";
  testing::internal::CaptureStderr();
  std::unique_ptr<Assembly> p = pLoad(szSampleAce());
  const std::string soErr = testing::internal::GetCapturedStderr();
  pCP->filFileOfPhdFiles_ = filOld;
  EXPECT_NE(soErr.find("not reading phd.ball because we already read it.\n"), std::string::npos) << soErr;
  EXPECT_EQ(soErr.find("opening phd.ball"), std::string::npos);
  EXPECT_NE(soErr.find("Number of individual phd files read: 0\n"), std::string::npos);
}

std::string soTinyContig(const char* szContig, const char* szRead) {
  return std::string("CO ") + szContig + " 4 1 0 U\nACGT\n\nBQ\n 20 20 20 20\n\nAF " + szRead + " U 1\n\nRD " + szRead +
         " 4 0 0\nACGT\n\nQA 1 4 1 4\nDS VERSION: 1 TIME: Wed Mar 19 18:38:28 2008\n\n";
}

// Refusals of the whole load, and the batch save's name.
TEST_F(loadSave, loadFailuresAndBatchSaveName) {
  workIn here(soTop_);
  struct failure {
    const char* szName;
    std::string soAce;
    bool bUsePhdFiles;
    const char* szMessage;
  };
  const failure aFailures[] = {
      {"same read in two contigs", "AS 2 2\n\n" + soTinyContig("c1", "r1") + soTinyContig("c2", "r1"), false,
       "There are 2 reads with the same name: r1\nOne is in contig c1 (1, 4) \nThe other is in contig c2 (1, 4) "
       "\nThis will really mess up sorvel.\n"},
      {"missing phd ball", "AS 1 1\n\n" + soTinyContig("c1", "r1") + "WA{\nphdBall x 080319:183828\nnowhere.ball\n}\n",
       true,
       "nowhere.ball and ../phdball_dir/nowhere.ball do not exist even though it is specified in a WA item in the "
       "ace file\n"},
  };
  const bool bOldUsePhd = pFormatsTestParameters()->bUsePhdFiles_;
  for (const failure& f : aFailures) {
    writeTextFile("bad.ace", f.soAce);
    pFormatsTestParameters()->bUsePhdFiles_ = f.bUsePhdFiles;
    std::string soError;
    try {
      pLoad("bad.ace");
    } catch (const InputDataError& e) {
      soError = e.szGetMessage();
    }
    EXPECT_NE(soError.find(f.szMessage), std::string::npos) << f.szName << ": " << soError;
  }
  pFormatsTestParameters()->bUsePhdFiles_ = bOldUsePhd;

  // the batch save takes one above the highest version present
  writeTextFile("a.ace", "AS 1 1\n\n" + soTinyContig("c1", "r1"));
  writeTextFile("a.ace.7", "");
  std::unique_ptr<Assembly> p = pLoadWithoutPhd("a.ace");
  p->saveAssemblyToUserSpecifiedOrNextAvailableVersionOfAceFile(FileName());
  EXPECT_EQ(std::string(FileName(p->soAceFileName_).soGetBasename().data()), "a.ace.8");
  EXPECT_EQ(soDescribeAssembly(*pLoadWithoutPhd("a.ace.8")), soDescribeAssembly(*p));
}

// Reads whose phd files are missing are marked bad and the load goes on;
// while it loads, exception reports stop at the setting's limit.
TEST_F(loadSave, missingPhdFilesMarkReadsBadAndReportsStopAtTheLimit) {
  const std::string soEditDir = soProject("--reads 12 --contigs 1 --read-length 100 --phd-files --no-phd-ball");
  workIn here(soEditDir);
  int nStatus = 0;
  soRunCommand("rm ../phd_dir/*", nStatus);
  sorvelParameters* pCP = pFormatsTestParameters();
  const int nOldLimit = pCP->nMaximumStartupErrorsToReport_;
  pCP->nMaximumStartupErrorsToReport_ = pCP->nNumberOfErrors_ + 3;
  testing::internal::CaptureStderr();
  std::unique_ptr<Assembly> p = pLoad(szSampleAce());
  const std::string soErr = testing::internal::GetCapturedStderr();
  pCP->nMaximumStartupErrorsToReport_ = nOldLimit;

  size_t nReports = 0;
  for (size_t n = soErr.find("exception thrown: "); n != std::string::npos; n = soErr.find("exception thrown: ", n + 1))
    ++nReports;
  EXPECT_EQ(nReports, 2u);
  EXPECT_NE(soErr.find("more errors, but will not report them"), std::string::npos);
  EXPECT_FALSE(pCP->bLoadingAssembly_);
  ASSERT_EQ(p->dapContigs_[0]->nGetNumberOfFragsInContig(), 12);
  LocatedFragment* pRead = p->dapContigs_[0]->apLocatedFragment_[0];
  EXPECT_TRUE(pRead->bReadOnly_);
  EXPECT_EQ(int((*pRead)[1].ucGetQuality()), 0);
}

// A read whose base caller's original calls cannot be read (a phd file of
// version 2 without its version 1) is marked as having a bad phd file: it
// keeps its qualities, but its traces are refused; the load goes on.
TEST_F(loadSave, aReadWhoseOriginalCallsFailIsMarkedBad) {
  const std::string soEditDir = soProject("--reads 12 --contigs 1 --read-length 100 --phd-files --no-phd-ball");
  workIn here(soEditDir);
  const std::string soRead = "template000001.b1";
  ASSERT_EQ(rename(("../phd_dir/" + soRead + ".phd.1").c_str(), ("../phd_dir/" + soRead + ".phd.2").c_str()), 0);
  std::string soAce = soReadTextFile(szSampleAce());
  const std::string soOld = "PHD_FILE: " + soRead + ".phd.1 ";
  const size_t nAt = soAce.find(soOld);
  ASSERT_NE(nAt, std::string::npos);
  soAce.replace(nAt, soOld.size(), "PHD_FILE: " + soRead + ".phd.2 ");
  writeTextFile(szSampleAce(), soAce);

  testing::internal::CaptureStderr();
  std::unique_ptr<Assembly> p = pLoad(szSampleAce());
  const std::string soErr = testing::internal::GetCapturedStderr();
  ASSERT_EQ(p->dapContigs_[0]->nGetNumberOfFragsInContig(), 12);
  for (int n = 0; n < 12; ++n) {
    LocatedFragment* pRead = p->dapContigs_[0]->apLocatedFragment_[n];
    SCOPED_TRACE(pRead->soGetName().data());
    const bool bBad = pRead->soGetName() == soRead.c_str();
    EXPECT_EQ(pRead->bReadOnly_, bBad) << soErr;
    EXPECT_TRUE(pRead->bPHDRead_);
    EXPECT_GT(int((*pRead)[pRead->length() / 2].ucGetQuality()), 0);
    if (!bBad) continue;
    EXPECT_EQ(pRead->nVersion_, 2);
    try {
      pRead->readTraces(false);
      ADD_FAILURE() << "the traces of a read with a bad phd file were shown";
    } catch (const InputDataError& e) {
      EXPECT_NE(std::string(e.szGetMessage()).find(" is marked as read-only (possibly because the phd file is missing) "
                                                   "so you cannot bring up the trace for it"),
                std::string::npos)
          << e.szGetMessage();
    }
  }
}

// A contigOrientation item in a read's phd data turns its contig at load;
// a malformed one is reported and its contig stays as it is.
TEST_F(loadSave, orientationItemsTurnContigsAtLoad) {
  const std::string soEditDir = soProject("--reads 40 --contigs 2 --read-length 200");
  workIn here(soEditDir);
  const std::string soAce = soReadTextFile(szSampleAce());
  auto soFirstReadOf = [&soAce](const std::string& soContig) {
    const size_t nAF = soAce.find("\nAF ", soAce.find("CO " + soContig + " "));
    return soAce.substr(nAF + 4, soAce.find(' ', nAF + 4) - nAF - 4);
  };
  std::string soBall = soReadTextFile("../phdball_dir/phd.ball.1");
  auto addItem = [&soBall](const std::string& soRead, const std::string& soData) {
    const size_t nEndDna = soBall.find("END_DNA\n", soBall.find("BEGIN_SEQUENCE " + soRead + " "));
    soBall.insert(nEndDna + 8, "\nWR{\ncontigOrientation sorvel 080319:183828\n" + soData + "\n}\n");
  };
  std::unique_ptr<Assembly> pPlain = pLoad(szSampleAce());
  const bool bFirstComplemented = pPlain->dapContigs_[0]->apLocatedFragment_[0]->bComplemented_;
  addItem(soFirstReadOf("Contig1"), bFirstComplemented ? "same as read" : "opposite read");
  addItem(soFirstReadOf("Contig2"), "sideways");
  writeTextFile("../phdball_dir/phd.ball.1", soBall);

  testing::internal::CaptureStderr();
  std::unique_ptr<Assembly> p = pLoad(szSampleAce());
  const std::string soErr = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(p->dapContigs_[0]->bComplemented_);
  EXPECT_FALSE(p->dapContigs_[1]->bComplemented_);
  EXPECT_NE(soErr.find("whole read item contains sideways"), std::string::npos) << soErr;
  pPlain->dapContigs_[0]->complementContig();
  EXPECT_EQ(std::string(p->dapContigs_[0]->soGetUnpaddedConsensus().data()),
            std::string(pPlain->dapContigs_[0]->soGetUnpaddedConsensus().data()));
}

}  // namespace
