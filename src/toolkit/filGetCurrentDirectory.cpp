/*
 * Asks getcwd for the working directory, doubling a buffer that starts at 512 bytes while getcwd
 * reports ERANGE.
 */
#include "filGetCurrentDirectory.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

FileName filGetCurrentDirectory() {
  std::vector<char> aBuffer(512);
  for (;;) {
    if (getcwd(aBuffer.data(), aBuffer.size()) != nullptr) return FileName(aBuffer.data());
    // Gives up once the buffer is past 2^24 bytes.
    if (errno != ERANGE || aBuffer.size() > (1u << 24)) return FileName("");
    aBuffer.resize(aBuffer.size() * 2);
  }
}
