/*
 * Reads one SFF file front to back through sffInput, which counts the bytes the file has left and
 * ends the process on any short read, so every later size check compares against ulLeft(). The
 * fixed header gives the read count, header length, flow count and index place, all read
 * big-endian by getuint. Each read section then gives a 16-byte read header, the name, and a data
 * block padded to 8 bytes. A read is checked, turned into a basesAndQualitiesAndPeaks and appended
 * to aReads. The index is passed over when the running position reaches its offset.
 */
#include "readOneSffFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "conversionFiles.h"
#include "toolkitHooks.h"

namespace {

// Big-endian: the bytes 0x01 0x02 give 0x0102, that is 258.
uint64_t getuint(const unsigned char* p, int nBytes) {
  uint64_t u = 0;
  for (int n = 0; n < nBytes; ++n) u = (u << 8) | p[n];
  return u;
}
uint32_t getuint8(const unsigned char* p) { return p[0]; }
uint32_t getuint16(const unsigned char* p) { return static_cast<uint32_t>(getuint(p, 2)); }
uint32_t getuint32(const unsigned char* p) { return static_cast<uint32_t>(getuint(p, 4)); }
uint64_t getuint64(const unsigned char* p) { return getuint(p, 8); }

// The file being read, with the bytes it has left.
class sffInput {
 public:
  // The object owns pFile and closes it when it goes out of scope. ulSize is the file size taken
  // by fstat.
  sffInput(FILE* pFile, const char* szName, uint64_t ulSize) : pFile_(pFile), szName_(szName), ulLeft_(ulSize) {}
  ~sffInput() { fclose(pFile_); }
  uint64_t ulLeft() const { return ulLeft_; }
  // Exactly n bytes, or the end of the process.
  void getBytes(unsigned char* p, uint64_t n) {
    // Checked before any fread, so a length taken from the file can never read past the size seen
    // at open.
    if (n > ulLeft_) unableToRead();
    size_t nDone = 0;
    while (nDone < n) {
      // fread may return fewer bytes than asked, so the loop goes on until all n bytes are in. A
      // return of 0 means end of file or an error.
      const size_t nRead = fread(p + nDone, 1, static_cast<size_t>(n - nDone), pFile_);
      if (nRead == 0) unableToRead();
      nDone += nRead;
    }
    ulLeft_ -= n;
  }
  // The next two bytes as a number, left to be read.
  uint32_t nPeekUint16() {
    unsigned char a[2];
    getBytes(a, 2);
    // Seeks back over the two bytes and adds them back to the count, so the next getBytes or skip
    // sees them again.
    if (fseeko(pFile_, -2, SEEK_CUR) != 0) unableToRead();
    ulLeft_ += 2;
    return static_cast<uint32_t>(a[0]) << 8 | a[1];
  }
  void skip(uint64_t n) {
    // fseeko can move past the end of a file without failing, so the ulLeft_ test is what keeps a
    // skip inside the file.
    if (n > ulLeft_ || fseeko(pFile_, static_cast<off_t>(n), SEEK_CUR) != 0) unableToRead();
    ulLeft_ -= n;
  }
  [[noreturn]] void unableToRead() { fail("Error:  Unable to read SFF file:  %s\n"); }
  [[noreturn]] void fail(const char* szFormat) {
    fprintf(stderr, szFormat, szName_);
    fflush(stderr);
    endProcessAfterReport(255);
  }

 private:
  FILE* pFile_;
  const char* szName_;
  uint64_t ulLeft_;
};

[[noreturn]] void failWith(const char* szText) {
  fputs(szText, stderr);
  fflush(stderr);
  endProcessAfterReport(255);
}

}  // namespace

void readOneSffFile(const char* szSffFile, RWTPtrOrderedVector<basesAndQualitiesAndPeaks>& aReads,
                    bool bOnlyListedReads, vekValOrderedVectorOfRWCString& aListedReadNames) {
  FILE* pFile = fopen(szSffFile, "rb");
  struct stat st;
  if (!pFile || fstat(fileno(pFile), &st) != 0) {
    const int nErrno = errno;
    if (pFile) fclose(pFile);
    fprintf(stderr, "fatal: could not open sff file %s due to error %s (%d)\n", szSffFile, strerror(nErrno), nErrno);
    fflush(stderr);
    endProcessAfterReport(255);
  }
  sffInput in(pFile, szSffFile, static_cast<uint64_t>(st.st_size));
  fprintf(stderr, "Now processing sff file %s\n", szSffFile);

  unsigned char aHeader[31];
  in.getBytes(aHeader, sizeof(aHeader));
  // The first four bytes must equal the SFF magic value. Only version 0 is taken.
  if (getuint32(aHeader) != 0x2E736666) in.fail("Error:  File is not an SFF file:  %s\n");
  if (getuint8(aHeader + 4) != 0) failWith("Error:  Unsupported SFF file version number.\n");
  const uint64_t ulIndexOffset = getuint64(aHeader + 8);
  const uint32_t ulIndexLength = getuint32(aHeader + 16);
  const uint32_t ulNumberOfReads = getuint32(aHeader + 20);
  const uint32_t ulHeaderLength = getuint16(aHeader + 24);
  const uint32_t ulFlows = getuint16(aHeader + 28);
  const uint32_t ulFormat = getuint8(aHeader + 30);
  // every read takes at least its 16 header bytes: no more room is made
  // than the file can fill
  const uint64_t ulMostReads = static_cast<uint64_t>(st.st_size) / 16;
  aReads.resize(static_cast<size_t>(aReads.length()) +
                static_cast<size_t>(ulNumberOfReads < ulMostReads ? ulNumberOfReads : ulMostReads));
  fprintf(stderr, "number_of_reads = %d\n", static_cast<int>(ulNumberOfReads));
  if (ulFormat != 1) {
    fprintf(stderr, "Error:  Invalid flowgram_format_code:  %d\n", static_cast<int>(ulFormat));
    fflush(stderr);
    endProcessAfterReport(255);
  }
  // The header length from the file must cover the 31 fixed bytes already read. Otherwise the
  // unsigned subtraction below would wrap.
  if (ulHeaderLength < sizeof(aHeader)) in.unableToRead();
  in.skip(ulHeaderLength - sizeof(aHeader));

  // ulPosition is the byte offset in the file, used only to find where the index begins.
  uint64_t ulPosition = ulHeaderLength;
  long lKept = 0;
  long lRead = 0;  // of the file, kept or not
  std::vector<unsigned char> aBuffer;
  while (true) {
    // A zero index length means the file has no index, so the offset is never looked at.
    if (ulIndexLength > 0 && ulPosition == ulIndexOffset) {
      // the index, wherever it lies; an index that runs past the end of
      // the file ends the reads
      const uint64_t ulSkip = ulIndexLength < in.ulLeft() ? ulIndexLength : in.ulLeft();
      in.skip(ulSkip);
      ulPosition += ulSkip;
      // Sections of an SFF file begin at multiples of 8, and the index
      // length does not count the zeros that pad the index to the next
      // read. Where no read header can begin (its length, the first two
      // bytes, would be below 16), they are passed over.
      const uint64_t ulPadding = (8 - ulPosition % 8) % 8;
      if (ulPadding > 0 && in.ulLeft() >= 2 && in.nPeekUint16() < 16) {
        const uint64_t ulPad = ulPadding < in.ulLeft() ? ulPadding : in.ulLeft();
        in.skip(ulPad);
        ulPosition += ulPad;
      }
    }
    // Fewer than 16 bytes left cannot hold a read header, so reading ends there. The count check
    // at the end catches a file that stops early.
    if (in.ulLeft() < 16) break;
    unsigned char aReadHeader[16];
    in.getBytes(aReadHeader, sizeof(aReadHeader));
    ++lRead;
    const uint32_t ulReadHeaderLength = getuint16(aReadHeader);
    const uint32_t ulNameLength = getuint16(aReadHeader + 2);
    const uint64_t ulBases = getuint32(aReadHeader + 4);
    const uint32_t ulClipQualLeft = getuint16(aReadHeader + 8);
    const uint32_t ulClipQualRight = getuint16(aReadHeader + 10);
    const uint32_t ulClipAdapterLeft = getuint16(aReadHeader + 12);
    const uint32_t ulClipAdapterRight = getuint16(aReadHeader + 14);
    // The read header length must hold the 16 fixed bytes and the name. Otherwise
    // ulReadHeaderLength - 16 would be too short for the name, or wrap.
    if (ulReadHeaderLength < 16 + ulNameLength) in.unableToRead();
    if (ulReadHeaderLength - 16 > in.ulLeft()) in.unableToRead();
    aBuffer.resize(ulReadHeaderLength - 16);
    in.getBytes(aBuffer.data(), ulReadHeaderLength - 16);
    RWCString soName(reinterpret_cast<const char*>(aBuffer.data()), ulNameLength);
    ulPosition += ulReadHeaderLength;

    // The data block is 2 bytes per flow, then 1 byte of flow index, 1 base and 1 quality per
    // base, rounded up to 8. For example, 400 flows and 100 bases give (800 + 300 + 7) / 8 * 8 =
    // 1104 bytes.
    const uint64_t ulData = (2 * static_cast<uint64_t>(ulFlows) + 3 * ulBases + 7) / 8 * 8;
    // the bases must fit the file and give trace positions an int holds
    if (ulData > in.ulLeft() || ulBases > static_cast<uint64_t>((INT_MAX - 96) / 19)) in.unableToRead();
    aBuffer.resize(static_cast<size_t>(ulData));
    in.getBytes(aBuffer.data(), ulData);
    ulPosition += ulData;

    // the name goes into the ball's BEGIN_SEQUENCE line: it must be one word
    for (int n = 0; n <= soName.length(); ++n) {
      if (n < soName.length() && soName[n] >= '!' && soName[n] <= '~') continue;
      if (n == soName.length() && n > 0) break;
      fprintf(stderr, "Error:  SFF file %s read %ld of the file has %s in its name, which a read name cannot hold\n",
              szSffFile, lRead, n < soName.length() ? soShownByte(soName[n]).data() : "nothing");
      fflush(stderr);
      endProcessAfterReport(255);
    }
    if (bOnlyListedReads) {
      const int n = aListedReadNames.nFindIndexOfMatchOrPredecessor(soName);
      // The lookup gives a match or the entry before it, so the name found is compared to be sure
      // it is the same. Unlisted reads are still read fully above, which keeps the position right.
      if (n == -1 || aListedReadNames[n] != soName) continue;
    }

    const int nBases = static_cast<int>(ulBases);
    // Skips the 2-byte flowgram values and the flow index bytes, leaving pBases at the bases and
    // the qualities right after them.
    const unsigned char* pBases = aBuffer.data() + 2 * ulFlows + ulBases;
    const unsigned char* pQualities = pBases + ulBases;
    // a read that a phd ball could not give back is refused
    for (int n = 0; n < nBases; ++n) {
      RWCString soWhat;
      if (!bIsPhdBallBase(static_cast<char>(pBases[n])))
        soWhat = soShownByte(static_cast<char>(pBases[n])) + ", which is not a base,";
      else if (pQualities[n] > nHighestPhdBallQuality)
        soWhat = "the quality " + RWCString(static_cast<long>(pQualities[n])) + ", above 99,";
      else
        continue;
      fprintf(stderr, "Error:  SFF file %s read %s (read %ld of the file) has %s at base %d\n", szSffFile,
              soName.data(), lRead, soWhat.data(), n + 1);
      fflush(stderr);
      endProcessAfterReport(255);
    }
    basesAndQualitiesAndPeaks* pRead = new basesAndQualitiesAndPeaks;
    pRead->soReadName_ = soName;
    pRead->soBases_ = RWCString(reinterpret_cast<const char*>(pBases), static_cast<size_t>(nBases));
    char* pLower = pRead->soBases_.szData_;
    // Bases are stored in lower case through the aucLowerCase table.
    for (int n = 0; n < nBases; ++n) pLower[n] = static_cast<char>(aucLowerCase[static_cast<unsigned char>(pLower[n])]);
    pRead->aQualities_.resize(static_cast<size_t>(nBases));
    if (nBases > 0) {
      pRead->aQualities_.increaseCurrentLength(static_cast<size_t>(nBases), 0);
      memcpy(&pRead->aQualities_[0], pQualities, static_cast<size_t>(nBases));
    }
    // The left clip is at least 1 and the larger of the two left clips. The right clip is the
    // smaller of nBases and each non-zero right clip, where 0 means unset. For example, 200 bases
    // with quality clips 5 and 180 and adapter clips 0 and 0 give 5 to 180.
    int nClipLeft = 1;
    if (static_cast<int>(ulClipQualLeft) > nClipLeft) nClipLeft = static_cast<int>(ulClipQualLeft);
    if (static_cast<int>(ulClipAdapterLeft) > nClipLeft) nClipLeft = static_cast<int>(ulClipAdapterLeft);
    int nClipRight = nBases;
    if (ulClipQualRight != 0 && static_cast<int>(ulClipQualRight) < nClipRight)
      nClipRight = static_cast<int>(ulClipQualRight);
    if (ulClipAdapterRight != 0 && static_cast<int>(ulClipAdapterRight) < nClipRight)
      nClipRight = static_cast<int>(ulClipAdapterRight);
    pRead->n1ClipLeft_ = nClipLeft;
    pRead->n1ClipRight_ = nClipRight;
    pRead->createPointPosArray(true, 19 * nBases + 96, static_cast<unsigned long>(nBases), true);
    if (nBases > 0) {
      // The peaks go in the short or the int array, whichever createPointPosArray chose. Base n
      // peaks at 19n + 15, so bases 0 and 1 peak at 15 and 34.
      if (pRead->cWhichPeakPositionsAreUsed_ == 'l') {
        short* pPeak = &(*pRead->pLittlePeakPositions_)[0];
        for (int n = 0; n < nBases; ++n) pPeak[n] = static_cast<short>(nSffPeakPosition(n));
      } else {
        int* pPeak = &(*pRead->pBigPeakPositions_)[0];
        for (int n = 0; n < nBases; ++n) pPeak[n] = nSffPeakPosition(n);
      }
    }
    // With 100 bases the largest trace index is 19 * 100 + 11 = 1911.
    pRead->nTraceArrayMaxIndex_ = static_cast<int>(lSffTraceMaxIndex(nBases));
    aReads.append(pRead);
    if (++lKept % 10000 == 0) {
      fputc('.', stderr);
      fflush(stderr);
    }
  }
  // Listed-only runs skip reads on purpose, so the count is checked only when every read is kept.
  if (!bOnlyListedReads && static_cast<uint64_t>(lKept) != ulNumberOfReads)
    failWith("Error:  Number of reads found in SFF file does not equal number_of_reads field.\n");
}
