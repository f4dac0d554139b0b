// -pelorun -doExperiments on a project whose ace file its user may not
// write: the run ends with status 1 naming the file, and the ace file stays
// as it was, with no backup beside it. Root may write any file, so as root
// the run is made as another user.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../removedAtExit.h"

namespace {

std::string soReadFile(const std::string& soPath) {
  std::ifstream in(soPath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> aEntries(const std::string& soDir) {
  std::vector<std::string> a;
  if (DIR* p = opendir(soDir.c_str())) {
    while (dirent* e = readdir(p)) a.push_back(e->d_name);
    closedir(p);
  }
  return a;
}

int nStatusOf(pid_t nPid) {
  int nStatus = 0;
  if (waitpid(nPid, &nStatus, 0) != nPid) return -1;
  return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// The user the run is made as: this process's own, or, for root, "nobody".
struct runUser {
  bool bSwitch = false;
  uid_t nUid = 0;
  gid_t nGid = 0;
};

// In a forked child: become the user (exit 125 when that fails).
void becomeUser(const runUser& user) {
  if (!user.bSwitch) return;
  if (setgroups(0, nullptr) != 0 || setgid(user.nGid) != 0 || setuid(user.nUid) != 0) _exit(125);
}

// Runs argv in soDir as the user, its output into soOut and soErr.
int nRunAs(const runUser& user, const std::vector<std::string>& aArgs, const std::string& soDir,
           const std::string& soHome, const std::string& soOut, const std::string& soErr) {
  std::vector<std::string> aCopies(aArgs);
  std::vector<char*> apArgv;
  for (std::string& so : aCopies) apArgv.push_back(&so[0]);
  apArgv.push_back(nullptr);
  const pid_t nPid = fork();
  if (nPid < 0) return -1;
  if (nPid == 0) {
    const int fdOut = open(soOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdErr = open(soErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdIn = open("/dev/null", O_RDONLY);
    if (fdOut < 0 || fdErr < 0 || fdIn < 0) _exit(120);
    becomeUser(user);
    if (chdir(soDir.c_str()) != 0) _exit(120);
    dup2(fdIn, 0);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    setenv("HOME", soHome.c_str(), 1);
    // the source tree, whose lib/screenLibs the primer screening reads
    setenv("SORVEL_HOME", SORVEL_TEST_DATA "/../..", 1);
    unsetenv("SORVEL_PARAMETERS");
    unsetenv("DISPLAY");
    execv(apArgv[0], apArgv.data());
    _exit(121);
  }
  return nStatusOf(nPid);
}

// Whether the user can run the program and read the source tree, and may
// not write a file without write permission; else the reason why not.
std::string soWhyTheUserCannotShowIt(const runUser& user, const std::string& soProtectedFile) {
  const pid_t nPid = fork();
  if (nPid < 0) return "cannot fork";
  if (nPid == 0) {
    becomeUser(user);
    if (access(SORVEL_BINARY, X_OK) != 0 || access(SORVEL_TEST_DATA "/../../lib/screenLibs", R_OK | X_OK) != 0)
      _exit(126);
    const int nFd = open(soProtectedFile.c_str(), O_WRONLY | O_APPEND);
    _exit(nFd >= 0 ? 127 : 0);
  }
  switch (nStatusOf(nPid)) {
    case 0:
      return "";
    case 125:
      return "this process cannot switch to another user (setuid failed)";
    case 126:
      return "the user the run would be made as cannot run the built program or read the source tree";
    case 127:
      return "the user the run would be made as may write a file without write permission";
    default:
      return "the check of the user failed";
  }
}

TEST(PelorunDoExperiments, AnAceFileTheUserMayNotWriteIsNotReplaced) {
  runUser user;
  if (geteuid() == 0) {
    user.bSwitch = true;
    const passwd* pNobody = getpwnam("nobody");
    user.nUid = pNobody ? pNobody->pw_uid : 65534;
    user.nGid = pNobody ? pNobody->pw_gid : 65534;
  }
  char szTop[] = "/tmp/sorvelProtectedAceXXXXXX";
  ASSERT_NE(mkdtemp(szTop), nullptr);
  removedAtExit::add(szTop);
  const std::string soTop = szTop;
  const std::string soProject = soTop + "/project";
  ASSERT_EQ(std::system((std::string(MAKE_SAMPLE_PROJECT) + " --out '" + soProject +
                         "' --reads 400 --contigs 2 --library libA:2000:200 --no-chromats >/dev/null 2>&1")
                            .c_str()),
            0);
  const std::string soEdit = soProject + "/edit_dir";
  const std::string soAce = soEdit + "/sample.fasta.screen.ace.1";
  if (user.bSwitch) {
    ASSERT_EQ(chmod(szTop, 0755), 0);
    ASSERT_EQ(std::system(("chown -R " + std::to_string(user.nUid) + ":" + std::to_string(user.nGid) + " '" +
                           soProject + "'")
                              .c_str()),
              0);
  }
  ASSERT_EQ(chmod(soAce.c_str(), 0444), 0);
  const std::string soWhyNot = soWhyTheUserCannotShowIt(user, soAce);
  if (!soWhyNot.empty()) GTEST_SKIP() << "a file's protection cannot be shown here: " << soWhyNot;

  const std::string soBefore = soReadFile(soAce);
  struct stat stBefore;
  ASSERT_EQ(stat(soAce.c_str(), &stBefore), 0);
  const int nStatus = nRunAs(user, {SORVEL_BINARY, "-pelorun", "-ace", "sample.fasta.screen.ace.1", "-doExperiments"},
                             soEdit, soProject, soTop + "/stdout.txt", soTop + "/stderr.txt");
  const std::string soErr = soReadFile(soTop + "/stderr.txt");
  EXPECT_EQ(nStatus, 1) << soErr.substr(soErr.size() > 2000 ? soErr.size() - 2000 : 0);
  EXPECT_NE(soErr.find("Unable to open file sample.fasta.screen.ace.1for append \n\nerrno = 13: Permission denied\n"),
            std::string::npos)
      << soErr.substr(soErr.size() > 2000 ? soErr.size() - 2000 : 0);
  struct stat stAfter;
  ASSERT_EQ(stat(soAce.c_str(), &stAfter), 0);
  EXPECT_EQ(stAfter.st_ino, stBefore.st_ino);
  EXPECT_EQ(stAfter.st_mode & 07777, 0444u);
  EXPECT_TRUE(soReadFile(soAce) == soBefore) << "the ace file changed";
  for (const std::string& so : aEntries(soEdit)) {
    EXPECT_EQ(so.find(".back"), std::string::npos) << so;
    EXPECT_EQ(so.find(".sorvelTmp"), std::string::npos) << so;
  }
}

}  // namespace
