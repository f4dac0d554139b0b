#ifndef RUNTEMPORARYDIRECTORY_H
#define RUNTEMPORARYDIRECTORY_H

// A private directory for the temporary files of one run:
// "<parent>/<prefix><pid>.<host>.XXXXXX", made with mkdtemp. It goes with
// everything in it when the object goes, and when the process ends through
// exit() while it still exists (a run that ends on an error), so that no
// temporary file outlives its run. A run killed outright leaves its
// directory; the next run of the same prefix and parent removes the
// directories whose process (on this host) has ended.

#include <new>
#include <string>

class runTemporaryDirectory {
 public:
  // Throws SysRequestFailed when the directory cannot be made.
  runTemporaryDirectory(const std::string& soParent, const std::string& soPrefix);
  // The same without an exception: soPath() is empty when the directory
  // cannot be made. Without bRemoveEndedRunsFirst the caller has removed
  // the directories of ended runs itself (once, for many directories).
  runTemporaryDirectory(const std::string& soParent, const std::string& soPrefix, const std::nothrow_t&,
                        bool bRemoveEndedRunsFirst = true);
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
  // Removes the directories an older form of the name left in soParent:
  // soOldPrefix and the six letters or digits mkdtemp adds, nothing else.
  // Such a name tells no process, so only a directory of this user in
  // which nothing (the directory itself included) has changed for
  // nSecondsUnchanged is taken for one whose run has ended; returns how many.
  static int nRemoveOldFormDirectories(const std::string& soParent, const std::string& soOldPrefix,
                                       long nSecondsUnchanged);
  // The time after which an old-form directory counts as left by an ended
  // run: a day.
  static constexpr long nOldFormSecondsUnchanged = 24L * 60 * 60;
  // The temporary directory of the system: $TMPDIR, or /tmp.
  static std::string soSystemTemporaryDirectory();
  // Removes a directory and all it holds; no error is reported.
  static void removeTree(const std::string& soPath);
  // This host's name as it stands in such names: never empty, no slash
  // and no dot, so that "<pid>.<host>." splits where it was joined.
  static std::string soThisHost();

 private:
  bool bMake(const std::string& soParent, const std::string& soPrefix, bool bRemoveEndedRunsFirst);
  std::string soPath_;
};

#endif
