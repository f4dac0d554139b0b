#include "terminateIfDirectoryIsNotWritable.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "filename.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

void terminateIfDirectoryIsNotWritable() {
  // The file is created exclusively and never through a symbolic link, so
  // a name made by someone else in the meantime is skipped, not followed.
  FileName filTest;
  int nFile = -1;
  for (long n = 1;; ++n) {
    filTest = FileName(RWCString("test.txt.") + RWCString(n));
    if (filTest.bFileByThisNameExists()) continue;
    nFile = open(filTest.data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (nFile >= 0 || errno != EEXIST) break;
  }

  bool bCreated = false;
  if (nFile >= 0) {
    const bool bWritten = write(nFile, " ", 1) == 1;
    const bool bClosed = close(nFile) == 0;
    bCreated = bWritten && bClosed;
    if (!bCreated) unlink(filTest.data());
  }

  if (!bCreated) {
    std::cerr << "Fatal error: directory is not writable" << std::flush;
    std::cout << std::flush;
    std::ostream* (*pfnRunOutput)() = getToolkitHooks().pfnRunOutputStream;
    if (pfnRunOutput && pfnRunOutput()) pfnRunOutput()->flush();
    fflush(nullptr);
    _exit(255);
  }

  VEK_ASSERT(unlink( filTest.data() ) == 0);
}
