#ifndef READINGBUFFER_H
#define READINGBUFFER_H

// Makes a stream opened for reading a large file read it in big blocks and
// without taking the stream's lock on every call (only one thread ever reads
// it). The buffer must live until the stream is closed.

#include <cstdio>
#include <memory>

class readingBuffer {
 public:
  static const size_t nSize = 1 << 17;
  void attachTo(FILE* pFile);

 private:
  std::unique_ptr<char[]> a_;
};

#endif
