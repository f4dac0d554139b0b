#ifndef RUNTEMPORARYDIRECTORY_H
#define RUNTEMPORARYDIRECTORY_H

// A private directory for the temporary files of one run:
// "<parent>/<prefix><pid>.<host>.XXXXXX", made with mkdtemp. It goes with
// everything in it when the object goes, and when the process ends through
// exit() while it still exists (a run that ends on an error), so that no
// temporary file outlives its run. A run killed outright leaves its
// directory; the next run of the same prefix and parent removes the
// directories whose process (on this host) has ended.

#include <string>

class runTemporaryDirectory {
 public:
  // Throws SysRequestFailed when the directory cannot be made.
  runTemporaryDirectory(const std::string& soParent, const std::string& soPrefix);
  ~runTemporaryDirectory();
  runTemporaryDirectory(const runTemporaryDirectory&) = delete;
  runTemporaryDirectory& operator=(const runTemporaryDirectory&) = delete;

  // the directory, without a slash at the end
  const std::string& soPath() const { return soPath_; }
  // removes the directory now (and forgets it)
  void remove();

  // Removes the directories "<prefix><pid>.<host>.*" in soParent of ended
  // processes of this host; returns how many.
  static int nRemoveDirectoriesOfEndedRuns(const std::string& soParent, const std::string& soPrefix);
  // Removes a directory and all it holds; no error is reported.
  static void removeTree(const std::string& soPath);
  // This host's name as it stands in such names: never empty, no slash
  // and no dot, so that "<pid>.<host>." splits where it was joined.
  static std::string soThisHost();

 private:
  std::string soPath_;
};

#endif
