#ifndef REMOVEDATEXIT_H
#define REMOVEDATEXIT_H

// Temporary directories a test binary makes and hands out by path, removed
// with their contents when the binary ends. Only the process that made a
// directory removes it: a forked child that ends through exit() leaves its
// parent's directories alone.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

class removedAtExit {
 public:
  static void add(const std::string& soDirectory) {
    if (!soDirectory.empty()) list().aDirectories_.emplace_back(getpid(), soDirectory);
  }

 private:
  ~removedAtExit() {
    for (const auto& entry : aDirectories_) {
      if (entry.first != getpid()) continue;
      std::error_code ec;
      std::filesystem::remove_all(entry.second, ec);
    }
  }
  static removedAtExit& list() {
    static removedAtExit the;
    return the;
  }
  std::vector<std::pair<pid_t, std::string>> aDirectories_;
};

#endif
