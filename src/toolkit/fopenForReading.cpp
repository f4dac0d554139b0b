#include "fopenForReading.h"

#include <sys/stat.h>

#include <cerrno>

FILE* fopenForReading(const char* szPath) {
  FILE* pFile = std::fopen(szPath, "r");
  if (!pFile) return nullptr;
  struct stat st;
  if (fstat(fileno(pFile), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(pFile);
    errno = EISDIR;
    return nullptr;
  }
  return pFile;
}
