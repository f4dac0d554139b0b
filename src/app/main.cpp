// sorvel: the finishing workbench's one executable.
#include <cstdio>
#include <cstring>

static const char szVersion[] = "Version 26.0 (130828)";

static void printUsage() {
  std::printf("usage: sorvel [run mode] [-ace <ace file>] [options]\n");
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-v") == 0) {
      std::printf("%s\n", szVersion);
      std::fflush(stdout);
      return 0;
    }
  }
  printUsage();
  std::fflush(stdout);
  return 0;
}
