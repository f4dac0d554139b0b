// The inputs of fuzz/regressions (each once overflowed a position, sized
// memory by a declared count, reached an assertion or called a comparison
// through the wrong type) and hostile paths: each loads correctly or ends
// with a message that names the file, its line and what is wrong.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "aceTestSupport.h"
#include "contig.h"
#include "loadSaveTestSupport.h"

namespace {

const std::string soRegressions = std::string(SORVEL_TEST_DATA) + "/../../fuzz/regressions/";

class phdUse {
 public:
  explicit phdUse(bool bUse) : bOld_(pFormatsTestParameters()->bUsePhdFiles_) {
    pFormatsTestParameters()->bUsePhdFiles_ = bUse;
  }
  ~phdUse() { pFormatsTestParameters()->bUsePhdFiles_ = bOld_; }

 private:
  bool bOld_;
};

// The message of a failed load, or "" with the assembly kept.
std::string soLoad(const std::string& soPath, std::unique_ptr<Assembly>& pAssembly) {
  try {
    pAssembly.reset(new Assembly(soPath.c_str(), false, true));
  } catch (const ExceptionBase& e) {
    return e.soMessage_.data();
  }
  return "";
}

TEST(HostileInputs, RegressionAceFilesLoadOrNameTheirFault) {
  installLoadSaveTestTagTypes();
  phdUse noPhd(false);
  struct row {
    const char* szFile;
    std::vector<std::string> aExpected;  // parts of the message; none: loads
  };
  const row aRows[] = {
      {"ace/af-position-2147483647.ace",
       {"at line 9.  Line:\nAF r U 2147483647\n", "padded align start 2147483647 is outside -1000000000 to 1000000000"}},
      {"ace/consensus-quality-300.ace",
       {"at line 7.  Line:\n 10 20 300 40\n", "\nquality 300 is above the highest quality 100\n"}},
      {"aceOldFormat/assembled-from-2147483647.ace",
       {"at line 9: position 2147483647 is outside -1000000000 to 1000000000"}},
      {"ace/declared-read-count-2147483647.ace", {}},
      {"ace/two-contigs-and-a-consensus-tag.ace", {}},
  };
  for (const row& r : aRows) {
    SCOPED_TRACE(r.szFile);
    const std::string soPath = soRegressions + r.szFile;
    std::unique_ptr<Assembly> pAssembly;
    testing::internal::CaptureStderr();
    const std::string soError = soLoad(soPath, pAssembly);
    testing::internal::GetCapturedStderr();
    if (!r.aExpected.empty()) {
      EXPECT_NE(soError.find("file " + soPath + " at line "), std::string::npos) << soError;
      for (const std::string& so : r.aExpected) EXPECT_NE(soError.find(so), std::string::npos) << soError;
      continue;
    }
    ASSERT_EQ(soError, "");
    ASSERT_TRUE(pAssembly);
    int nReads = 0;
    for (int n = 0; n < pAssembly->dapContigs_.length(); ++n)
      nReads += pAssembly->dapContigs_[n]->nGetNumberOfFragsInContig();
    EXPECT_EQ(nReads, pAssembly->dapContigs_.length());
  }
}

// A complemented read whose phd file and phd-ball block give a trace index
// of -2147483648: the load reports the line and goes on without the data.
TEST(HostileInputs, TraceIndexOutOfRangeIsReportedWithItsLine) {
  installLoadSaveTestTagTypes();
  phdUse withPhd(true);
  tempDirectory dir;
  setTestPhdDirectory(dir.path());
  const std::string soRead = "AS 1 1\n\nCO c 3 1 0 U\ncgt\n\nBQ\n 9 9 9\n\nAF r C 1\n\nRD r 3 0 0\ncgt\n\nQA 1 3 1 3\n";
  const std::string soTime = " TIME: Thu Jul 27 12:33:48 2000\n\n";
  for (bool bBall : {false, true}) {
    SCOPED_TRACE(bBall ? "phd ball" : "phd file");
    std::string soAce;
    if (bBall) {
      const std::string soBall = soRegressions + "phdBall/trace-array-max-index-2147483648-complemented.ball";
      soAce = soRead + "DS VERSION: 1" + soTime + "WA{\nphdBall test 080101:000000\n" + soBall + "\n}\n";
    } else {
      std::ifstream is(soRegressions + "phdFile/trace-array-max-index-2147483648-complemented.phd");
      dir.writeFile("r.phd.1", std::string(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>()));
      soAce = soRead + "DS PHD_FILE: r.phd.1" + soTime;
    }
    std::unique_ptr<Assembly> pAssembly;
    testing::internal::CaptureStderr();
    const std::string soError = soLoad(dir.writeFile("r.ace", soAce), pAssembly);
    const std::string soReport = testing::internal::GetCapturedStderr();
    EXPECT_EQ(soError, "");
    EXPECT_NE(soReport.find(" at line 8: \nTRACE_ARRAY_MAX_INDEX: -2147483648\n"), std::string::npos) << soReport;
    EXPECT_NE(soReport.find("TRACE_ARRAY_MAX_INDEX: must be between 0 and 1000000000 but is -2147483648"),
              std::string::npos)
        << soReport;
  }
  setTestPhdDirectory("../phd_dir");
}

// A directory given as the ace file, and a phd ball that is a loop of
// symbolic links, are reported as what they are, not as an empty or a
// missing file.
TEST(HostileInputs, DirectoriesAndSymbolicLinkLoopsGetTheirOwnMessages) {
  installLoadSaveTestTagTypes();
  phdUse withPhd(true);
  tempDirectory dir;
  std::unique_ptr<Assembly> pAssembly;
  testing::internal::CaptureStderr();
  std::string soError = soLoad(dir.path(), pAssembly);
  EXPECT_EQ(soError, "Unable to open file " + dir.path() + "\n\nerrno = 21: Is a directory\n");

  ASSERT_EQ(symlink("loop.ball", (dir / "loop.ball").c_str()), 0);
  const std::string soAce =
      "AS 1 1\n\nCO c 1 1 0 U\na\n\nBQ\n 9\n\nAF r U 1\n\nRD r 1 0 0\na\n\nQA 1 1 1 1\n"
      "DS VERSION: 1 TIME: Thu Jul 27 12:33:48 2000\n\nWA{\nphdBall test 080101:000000\n" +
      (dir / "loop.ball") + "\n}\n";
  soError = soLoad(dir.writeFile("r.ace", soAce), pAssembly);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(soError, "could not use phd ball " + (dir / "loop.ball") +
                         " named in a WA item in the ace file\nerrno = 40: Too many levels of symbolic links\n");
}

}  // namespace
