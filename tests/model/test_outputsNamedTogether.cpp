// Outputs named together: a run killed while it names them leaves a note,
// and the next run takes away what the killed run named, unless the killed
// run got as far as its last file (its own, not an older file of that name).
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../toolkit/tempDirectory.h"
#include "modelTestHelpers.h"
#include "outputsNamedTogether.h"
#include "safeOutputFile.h"
#include "vek_exception.h"

namespace {

std::vector<std::string> aFilesIn(const std::string& sDir) {
  std::vector<std::string> a;
  if (DIR* p = opendir(sDir.c_str())) {
    while (const dirent* e = readdir(p))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") a.push_back(e->d_name);
    closedir(p);
  }
  std::sort(a.begin(), a.end());
  return a;
}

bool bExists(const std::string& s) { return access(s.c_str(), F_OK) == 0; }

// In a child process: writes balls b.1 and b.2 and the list b.fof (the
// last file, or ace when bAceLast) and names them, each name after a pause
// of nPauseMs; then, when bWriteAce, writes the ace file. The child ends
// without taking its note away, as a killed run would.
pid_t pidNamingChild(const std::string& sDir, long nPauseMs, bool bAceLast, bool bWriteAce) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (nPauseMs) setenv("SORVEL_TEST_NAMING_PAUSE_MS", std::to_string(nPauseMs).c_str(), 1);
  std::vector<std::unique_ptr<safeOutputFile>> aFiles;
  for (const char* sz : {"b.1", "b.2", "b.fof"}) {
    aFiles.emplace_back(new safeOutputFile((sDir + "/" + sz).c_str(), "could not write"));
    aFiles.back()->write((std::string("new ") + sz + "\n").c_str());
  }
  // one put aside and taken up again
  aFiles[0]->park();
  aFiles[0]->write("more\n");
  outputsNamedTogether* pNaming = new outputsNamedTogether(sDir);
  for (auto& p : aFiles) pNaming->add(p.get());
  if (bAceLast) pNaming->setLastFile(sDir + "/x.ace.2");
  pNaming->nameAll();
  if (bWriteAce) {
    // as an ace file is saved: whole under another name, then renamed
    std::ofstream(sDir + "/x.ace.2.tmp") << "ace\n";
    rename((sDir + "/x.ace.2.tmp").c_str(), (sDir + "/x.ace.2").c_str());
  }
  _exit(0);
}

void waitFor(pid_t pid) {
  int nStatus = 0;
  waitpid(pid, &nStatus, 0);
}

TEST(OutputsNamedTogether, ARunKilledWhileNamingIsUndoneByTheNextUnlessItsLastFileIsThere) {
  struct namingCase {
    const char* szWhat;
    bool bAceLast, bWriteAce;
    bool bAceThereBefore;  // an ace file of the last file's name, which the run writes over
    std::vector<std::string> aLeft;  // what the next run finds
  };
  const namingCase aCases[] = {
      {"list named last", false, false, false, {"b.1", "b.2", "b.fof"}},
      {"killed before its ace file", true, false, false, {}},
      {"ace file saved", true, true, false, {"b.1", "b.2", "b.fof", "x.ace.2"}},
      // the older ace file is not the run's: the run did not get as far
      {"killed before its ace file, which was to replace an older one", true, false, true, {"x.ace.2"}},
      {"ace file saved over an older one", true, true, true, {"b.1", "b.2", "b.fof", "x.ace.2"}},
  };
  for (const namingCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    tempDirectory dir;
    if (c.bAceThereBefore) std::ofstream(dir / "x.ace.2") << "older ace\n";
    waitFor(pidNamingChild(dir.path(), 0, c.bAceLast, c.bWriteAce));
    EXPECT_EQ(outputsNamedTogether::nUndoUnfinishedNamings(dir.path()), c.bAceLast ? 1 : 0);
    EXPECT_EQ(aFilesIn(dir.path()), c.aLeft);
    if (bExists(dir / "b.1")) EXPECT_EQ(sContentsOf(dir / "b.1"), "new b.1\nmore\n");
    if (bExists(dir / "x.ace.2"))
      EXPECT_EQ(sContentsOf(dir / "x.ace.2"), c.bWriteAce ? "ace\n" : "older ace\n");
  }

  // Killed between two names: while it runs its note stays; once it is gone
  // the ball it named goes, the older file of a name it had not reached
  // yet stays, and the temporaries of what it had not named go too.
  tempDirectory dir;
  std::ofstream(dir / "b.2") << "older b.2\n";
  const pid_t pid = pidNamingChild(dir.path(), 400, false, false);
  while (!bExists(dir / "b.1")) usleep(1000);
  EXPECT_EQ(outputsNamedTogether::nUndoUnfinishedNamings(dir.path()), 0);
  kill(pid, SIGKILL);
  waitFor(pid);
  EXPECT_EQ(sContentsOf(dir / "b.1"), "new b.1\nmore\n");
  EXPECT_EQ(outputsNamedTogether::nUndoUnfinishedNamings(dir.path()), 1);
  EXPECT_EQ(aFilesIn(dir.path()), std::vector<std::string>{"b.2"});
  EXPECT_EQ(sContentsOf(dir / "b.2"), "older b.2\n");
}

// A name that cannot be given (a directory stands there) fails the naming,
// and the names given before it go again, with the note.
TEST(OutputsNamedTogether, ANameThatCannotBeGivenTakesAwayTheNamesGivenBefore) {
  tempDirectory dir;
  mkdir((dir / "b.2").c_str(), 0700);
  std::ofstream(dir / "b.2/x") << "x\n";
  std::vector<std::unique_ptr<safeOutputFile>> aFiles;
  outputsNamedTogether naming(dir.path());
  for (const char* sz : {"b.1", "b.2", "b.fof"}) {
    aFiles.emplace_back(new safeOutputFile((dir / sz).c_str(), "could not write"));
    aFiles.back()->write("text\n");
    naming.add(aFiles.back().get());
  }
  EXPECT_THROW(naming.nameAll(), SysRequestFailed);
  aFiles.clear();
  EXPECT_EQ(aFilesIn(dir.path()), std::vector<std::string>{"b.2"});
}

// Outputs that take the names of older files (a list of a fixed name, an
// ace file written anew): when the outputs do not all get their names, the
// older files get theirs back, whether the naming failed or the run was
// killed; when they do, nothing of the older files is left beside them.
TEST(OutputsNamedTogether, OlderFilesHaveTheirNamesBackUnlessAllOutputsWereNamed) {
  auto writeOlder = [](const tempDirectory& dir) {
    std::ofstream(dir / "b.fof") << "older list\n";
    std::ofstream(dir / "x.ace") << "older ace\n";
  };
  auto add = [](outputsNamedTogether& naming, std::vector<std::unique_ptr<safeOutputFile>>& aFiles,
                const tempDirectory& dir) {
    for (const char* sz : {"b.1", "b.fof", "x.ace.back", "x.ace"}) {
      aFiles.emplace_back(new safeOutputFile((dir / sz).c_str(), "could not write"));
      aFiles.back()->write((std::string("new ") + sz + "\n").c_str());
      naming.add(aFiles.back().get());
    }
  };
  const std::vector<std::string> aOlder{"b.fof", "x.ace", "x.ace.back"};
  {
    SCOPED_TRACE("a name that cannot be given");
    tempDirectory dir;
    writeOlder(dir);
    mkdir((dir / "x.ace.back").c_str(), 0700);
    std::ofstream(dir / "x.ace.back/x") << "x\n";
    std::vector<std::unique_ptr<safeOutputFile>> aFiles;
    outputsNamedTogether naming(dir.path());
    add(naming, aFiles, dir);
    EXPECT_THROW(naming.nameAll(), SysRequestFailed);
    aFiles.clear();
    EXPECT_EQ(aFilesIn(dir.path()), aOlder);
    EXPECT_EQ(sContentsOf(dir / "b.fof"), "older list\n");
    EXPECT_EQ(sContentsOf(dir / "x.ace"), "older ace\n");
  }
  {
    SCOPED_TRACE("all named");
    tempDirectory dir;
    writeOlder(dir);
    std::vector<std::unique_ptr<safeOutputFile>> aFiles;
    outputsNamedTogether naming(dir.path());
    add(naming, aFiles, dir);
    naming.nameAll();
    EXPECT_EQ(aFilesIn(dir.path()), (std::vector<std::string>{"b.1", "b.fof", "x.ace", "x.ace.back"}));
    EXPECT_EQ(sContentsOf(dir / "x.ace"), "new x.ace\n");
  }
  // killed after each name but the last (the ace file's) in turn: the next
  // run puts the older files back
  for (int nNamed = 1; nNamed <= 3; ++nNamed) {
    SCOPED_TRACE("killed after " + std::to_string(nNamed) + " names");
    tempDirectory dir;
    writeOlder(dir);
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("SORVEL_TEST_NAMING_PAUSE_MS", "300", 1);
      std::vector<std::unique_ptr<safeOutputFile>> aFiles;
      outputsNamedTogether* pNaming = new outputsNamedTogether(dir.path());
      add(*pNaming, aFiles, dir);
      pNaming->nameAll();
      _exit(0);
    }
    const char* aszNames[] = {"b.1", "b.fof", "x.ace.back", "x.ace"};
    const std::string sNamed = dir / aszNames[nNamed - 1];
    for (;;) {
      std::string s;
      if (bExists(sNamed)) s = sContentsOf(sNamed);
      if (s.compare(0, 4, "new ") == 0) break;
      usleep(1000);
    }
    kill(pid, SIGKILL);
    waitFor(pid);
    EXPECT_EQ(outputsNamedTogether::nUndoUnfinishedNamings(dir.path()), 1);
    EXPECT_EQ(aFilesIn(dir.path()), (std::vector<std::string>{"b.fof", "x.ace"}));
    EXPECT_EQ(sContentsOf(dir / "b.fof"), "older list\n");
    EXPECT_EQ(sContentsOf(dir / "x.ace"), "older ace\n");
  }
}

// A file put aside is closed and goes with its writer when never
// committed.
TEST(OutputsNamedTogether, AParkedFileIsWrittenOnAndLeavesNothingWithoutCommit) {
  tempDirectory dir;
  {
    safeOutputFile file((dir / "a").c_str(), "could not write");
    file.write("one\n");
    file.park();
    EXPECT_TRUE(file.bParked());
    EXPECT_EQ(aFilesIn(dir.path()).size(), 1u);  // its temporary
    EXPECT_FALSE(bExists(dir / "a"));
  }
  EXPECT_TRUE(aFilesIn(dir.path()).empty());
  safeOutputFile file((dir / "a").c_str(), "could not write");
  file.write("one\n");
  file.park();
  file.write("two\n");
  file.park();
  file.commit();
  EXPECT_EQ(sContentsOf(dir / "a"), "one\ntwo\n");
  EXPECT_EQ(aFilesIn(dir.path()), std::vector<std::string>{"a"});
}

}  // namespace
