/*
 * Implements OutputFile, a writer for one descriptor at a time that collects bytes in a growable
 * buffer. It passes them to write(2) when the buffer is full, when a reservation needs more room
 * than is left, or when the file is closed. Callers append with put, write and the put* helpers,
 * or they reserve space, fill it directly and commit the count. Both paths advance used_, the
 * single count of buffered bytes. Every failing system call goes through fail, which throws
 * std::runtime_error with the path and the strerror text.
 */
#include "outputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

// Digits are built least significant first in a scratch array and then copied out reversed, and
// the do-while makes 0 give "0"; e.g. 305 becomes scratch "503", out "305", and the result is 3.
// The largest unsigned long long has 20 digits, so callers reserve 24.
std::size_t formatUnsigned(char* out, unsigned long long value)
{
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return n;
}

// The buffer is never smaller than 64 bytes, whatever size is asked for.
OutputFile::OutputFile(std::size_t bufferSize) : buffer_(bufferSize < 64 ? 64 : bufferSize) {}

OutputFile::~OutputFile()
{
    // Buffered bytes are dropped here; only close() writes them out and reports errors.
    if (fd_ >= 0)
        ::close(fd_);  // abandoned after an error: nothing more to report
}

void OutputFile::open(const std::string& path)
{
    // Reopening first closes the current file, which flushes it and may throw.
    if (fd_ >= 0)
        close();
    path_ = path;
    used_ = 0;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        fail("cannot create", errno);
}

void OutputFile::close()
{
    if (fd_ < 0)
        return;
    flushBuffer();
    // fd_ is cleared before ::close so that, if close fails and fail throws, the destructor does
    // not close the same descriptor again.
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail("cannot close", errno);
}

void OutputFile::fail(const char* what, int errorNumber)
{
    throw std::runtime_error(std::string(what) + " " + path_ + ": " + std::strerror(errorNumber));
}

// Loops because write(2) may accept fewer bytes than asked; an interrupted call (EINTR) is retried
// rather than reported.
void OutputFile::flushBuffer()
{
    const char* p = buffer_.data();
    std::size_t left = used_;
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write", errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    used_ = 0;
}

// When the room left is short, buffered bytes are flushed first, and only a request larger than
// the whole buffer grows it, so the returned space is always contiguous; the caller must commit
// before any other call on this object.
char* OutputFile::reserve(std::size_t length)
{
    if (buffer_.size() - used_ < length) {
        flushBuffer();
        if (buffer_.size() < length)
            buffer_.resize(length);
    }
    return buffer_.data() + used_;
}

// Copies in chunks of whatever room is left and flushes when full, so text longer than the buffer
// never makes it grow.
void OutputFile::write(const char* text, std::size_t length)
{
    while (length > 0) {
        if (used_ == buffer_.size())
            flushBuffer();
        std::size_t chunk = buffer_.size() - used_;
        if (chunk > length)
            chunk = length;
        std::memcpy(buffer_.data() + used_, text, chunk);
        used_ += chunk;
        text += chunk;
        length -= chunk;
    }
}

void OutputFile::putUnsigned(unsigned long long value)
{
    char* out = reserve(24);
    commit(formatUnsigned(out, value));
}

void OutputFile::putSigned(long long value)
{
    char* out = reserve(24);
    std::size_t n = 0;
    // Negating in unsigned arithmetic gives the magnitude even for the most negative long long,
    // whose negation would overflow as a signed value.
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    if (value < 0) {
        out[n++] = '-';
        magnitude = 0ULL - magnitude;
    }
    commit(n + formatUnsigned(out + n, magnitude));
}

void OutputFile::putBigEndian16(std::uint16_t value)
{
    char* out = reserve(2);
    out[0] = static_cast<char>(value >> 8);
    out[1] = static_cast<char>(value & 0xff);
    commit(2);
}

void OutputFile::putBigEndian32(std::uint32_t value)
{
    char* out = reserve(4);
    out[0] = static_cast<char>(value >> 24);
    out[1] = static_cast<char>((value >> 16) & 0xff);
    out[2] = static_cast<char>((value >> 8) & 0xff);
    out[3] = static_cast<char>(value & 0xff);
    commit(4);
}

// Chunks of at most 4096 bytes keep each reservation bounded, so a large count never grows the
// buffer beyond that.
void OutputFile::putZeros(std::size_t count)
{
    while (count > 0) {
        std::size_t chunk = count < 4096 ? count : 4096;
        char* out = reserve(chunk);
        std::memset(out, 0, chunk);
        commit(chunk);
        count -= chunk;
    }
}
