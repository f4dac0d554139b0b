/*
 * Opens a path with open(O_NONBLOCK) and accepts only a regular file, as checked by fstat. It then
 * clears O_NONBLOCK so reads block normally, and wraps the descriptor with fdopen.
 */
#include "fopenForReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FILE* fopenForReading(const char* szPath) {
  // opened without waiting (a FIFO would wait for a writer), then checked
  const int nFd = open(szPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (nFd < 0) return nullptr;
  struct stat st;
  if (fstat(nFd, &st) != 0) {
    // errno is saved because close may change it, so the caller sees the fstat failure.
    const int nErrno = errno;
    close(nFd);
    errno = nErrno;
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    close(nFd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return nullptr;
  }
  const int nFlags = fcntl(nFd, F_GETFL);
  if (nFlags >= 0) fcntl(nFd, F_SETFL, nFlags & ~O_NONBLOCK);
  FILE* pFile = fdopen(nFd, "r");
  if (!pFile) {
    const int nErrno = errno;
    close(nFd);
    errno = nErrno;
  }
  return pFile;
}
