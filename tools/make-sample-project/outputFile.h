// Buffered writer for one output file at a time: text and big-endian binary
// values go into a large buffer that is written out with write(2). Every
// write and the close are checked; a failure throws std::runtime_error
// naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OutputFile {
public:
    explicit OutputFile(std::size_t bufferSize = 1 << 20);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates the file (permissions from the umask).
    void open(const std::string& path);
    // Writes what is buffered and closes the file; throws when either fails.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    void put(char c)
    {
        if (used_ == buffer_.size())
            flushBuffer();
        buffer_[used_++] = c;
    }
    void write(const char* text, std::size_t length);
    void write(const std::string& text) { write(text.data(), text.size()); }
    void putUnsigned(unsigned long long value);
    void putSigned(long long value);
    void putBigEndian16(std::uint16_t value);
    void putBigEndian32(std::uint32_t value);
    void putZeros(std::size_t count);

    // Room for at least `length` bytes in the buffer; the caller fills them
    // and then calls commit with the number it used.
    char* reserve(std::size_t length);
    void commit(std::size_t length) { used_ += length; }

private:
    void flushBuffer();
    [[noreturn]] void fail(const char* what, int errorNumber);

    int fd_ = -1;
    std::string path_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// Writes the decimal digits of value at out and returns their count.
std::size_t formatUnsigned(char* out, unsigned long long value);
