// Runs a fuzz target's input function once on each file named (a directory
// stands for the files in it), without libFuzzer: the regression inputs
// and seeds are replayed this way by CTest in every build, including the
// sanitizer build.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

#if defined(__SANITIZE_ADDRESS__)
const bool bUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool bUnderAddressSanitizer = true;
#else
const bool bUnderAddressSanitizer = false;
#endif
#else
const bool bUnderAddressSanitizer = false;
#endif

void addInputs(const std::string& soPath, std::vector<std::string>& aFiles) {
  struct stat st;
  if (stat(soPath.c_str(), &st) != 0) {
    std::fprintf(stderr, "replay: no file %s\n", soPath.c_str());
    std::exit(2);
  }
  if (!S_ISDIR(st.st_mode)) {
    aFiles.push_back(soPath);
    return;
  }
  DIR* pDir = opendir(soPath.c_str());
  if (!pDir) std::exit(2);
  std::vector<std::string> aNames;
  while (struct dirent* pEntry = readdir(pDir))
    if (pEntry->d_name[0] != '.') aNames.push_back(soPath + "/" + pEntry->d_name);
  closedir(pDir);
  std::sort(aNames.begin(), aNames.end());
  for (const std::string& so : aNames) addInputs(so, aFiles);
}

}  // namespace

int main(int argc, char** argv) {
  // An input must not make a reader take memory in proportion to a number
  // it declares: the sanitizer build limits single allocations through
  // ASAN_OPTIONS, the plain build the address space.
  if (!bUnderAddressSanitizer) {
    struct rlimit limit = {size_t(4) << 30, size_t(4) << 30};
    setrlimit(RLIMIT_AS, &limit);
  }
  std::vector<std::string> aFiles;
  for (int n = 1; n < argc; ++n) addInputs(argv[n], aFiles);
  for (const std::string& soFile : aFiles) {
    std::fprintf(stderr, "replay: %s\n", soFile.c_str());
    std::ifstream is(soFile, std::ios::binary);
    const std::string soData((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(soData.data()), soData.size());
  }
  std::fprintf(stderr, "replay: %zu inputs, no finding\n", aFiles.size());
  return 0;
}
