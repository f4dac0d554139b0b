// Runs the built executable and checks what it prints.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
  int status;
  std::string out;
};

RunResult run(const std::string& args) {
  // The binary's path is single-quoted so spaces survive the shell, and stderr is discarded so
  // that only standard output is compared.
  std::string cmd = std::string("'") + SORVEL_BINARY + "' " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  // A status of -1 marks a run that popen could not start.
  RunResult r{-1, ""};
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int st = pclose(p);
  // A process ended by a signal also gets -1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace

TEST(Version, PrintsVersionAndExitsZero) {
  RunResult r = run("-v");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Version 26.0 (130828)\n");
}
