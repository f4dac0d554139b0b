#include "readingBuffer.h"

#include <stdio_ext.h>

void readingBuffer::attachTo(FILE* pFile) {
  if (!pFile) return;
  if (!a_) a_.reset(new char[nSize]);
  // setvbuf only fails for a bad mode; the stream then keeps its own buffer
  setvbuf(pFile, a_.get(), _IOFBF, nSize);
  __fsetlocking(pFile, FSETLOCKING_BYCALLER);
}
