/*
 * Chromatogram files are built in memory as byte vectors and written with writeBytes. The put and
 * set helpers append or overwrite big- and little-endian integers of one to four bytes. Each
 * format's builder lays out its header, works out the offsets of the parts that follow it, and
 * fills them in. ABIF files come from a list of abifEntry records, SCF files from an scfRead, and
 * ESD files from an esdRead with an optional header from extendedHeader. soCaptureProgram runs a
 * program without a shell, bTraceDump parses trace_dump's output from it into an ioLibTrace, and
 * record frees what a reader returned.
 */
#ifndef FORMATS_CHROMATTESTSUPPORT_H
#define FORMATS_CHROMATTESTSUPPORT_H

// Builders of small chromatogram files (ABIF, SCF 2 and 3, ESD) for the
// reader tests, a runner for the independent programs (no shell), and the
// parse of io_lib's trace_dump output.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chromatData.h"
#include "readData.h"

typedef std::vector<unsigned char> byteVector;

// The highest byte comes first: u 0x0102 with nBytes 2 appends 0x01 then 0x02. Bits of u above
// nBytes bytes are dropped.
inline void putBE(byteVector& a, uint32_t u, int nBytes) {
  for (int i = nBytes - 1; i >= 0; --i) a.push_back((unsigned char)(u >> (8 * i)));
}
// The lowest byte comes first, so the same 0x0102 appends 0x02 then 0x01.
inline void putLE(byteVector& a, uint32_t u, int nBytes) {
  for (int i = 0; i < nBytes; ++i) a.push_back((unsigned char)(u >> (8 * i)));
}
inline void putText(byteVector& a, const std::string& so) { a.insert(a.end(), so.begin(), so.end()); }
// Overwrites bytes already in the vector without growing it, so nAt + nBytes must not pass its
// end.
inline void setBE(byteVector& a, size_t nAt, uint32_t u, int nBytes) {
  for (int i = 0; i < nBytes; ++i) a[nAt + i] = (unsigned char)(u >> (8 * (nBytes - 1 - i)));
}
inline void setLE(byteVector& a, size_t nAt, uint32_t u, int nBytes) {
  for (int i = 0; i < nBytes; ++i) a[nAt + i] = (unsigned char)(u >> (8 * i));
}

// Nothing reports a file that could not be opened or written.
inline void writeBytes(const std::string& soPath, const byteVector& a) {
  std::ofstream os(soPath, std::ios::binary);
  os.write((const char*)a.data(), (std::streamsize)a.size());
}

// Gives an empty vector when the file cannot be opened.
inline byteVector readBytes(const std::string& soPath) {
  std::ifstream is(soPath, std::ios::binary);
  return byteVector((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
}

// ---- ABIF ----

struct abifEntry {
  std::string soName;  // four characters
  // The number written after the name in the directory entry, such as 9 to 12 for the DATA entries
  // of abifEntriesOf.
  int nNumber = 1;
  int nElementSize = 1;
  uint32_t uNumElements = 0;
  byteVector aData;
  // raw overrides for broken files
  int64_t llDataSize = -1;
  // -1 lets abifFile place the data; any other value is written as the offset, even when the data
  // are still stored after the header.
  int64_t llOffset = -1;
};

// Each value becomes two big-endian bytes, so three values give six data bytes and uNumElements 3.
inline abifEntry abifShorts(const std::string& soName, int nNumber, const std::vector<int>& an) {
  abifEntry e;
  e.soName = soName;
  e.nNumber = nNumber;
  e.nElementSize = 2;
  e.uNumElements = (uint32_t)an.size();
  for (int n : an) putBE(e.aData, (uint32_t)n, 2);
  return e;
}

inline abifEntry abifBytes(const std::string& soName, int nNumber, const std::string& so) {
  abifEntry e;
  e.soName = soName;
  e.nNumber = nNumber;
  e.nElementSize = 1;
  e.uNumElements = (uint32_t)so.size();
  putText(e.aData, so);
  return e;
}

// a text with its leading length byte
inline abifEntry abifPString(const std::string& soName, const std::string& so) {
  // For "ab" the data are three bytes: 2, 'a', 'b'. A text longer than 255 wraps in the one length
  // byte.
  return abifBytes(soName, 1, std::string(1, (char)so.size()) + so);
}

// nPrefix zero bytes go before the signature, and every offset is counted from the signature at b,
// so a prefix moves the file without changing any offset in it.
inline byteVector abifFile(const std::vector<abifEntry>& aEntries, size_t nPrefix = 0) {
  byteVector a(nPrefix, 0);
  const size_t b = nPrefix;
  putText(a, "ABIF");
  putBE(a, 101, 2);
  // The header is zero-padded to 128 bytes, and the entries' data start right after it.
  a.resize(b + 128, 0);
  std::vector<uint32_t> aOffsets;
  for (const abifEntry& e : aEntries) {
    aOffsets.push_back((uint32_t)(a.size() - b));
    // Data of more than four bytes are stored here in entry order with their offset remembered.
    // Shorter data go into the directory entry itself.
    if (e.aData.size() > 4) a.insert(a.end(), e.aData.begin(), e.aData.end());
  }
  // The directory follows the data. Each entry is 28 bytes: name 4, number 4, type 2, element size
  // 2, count 4, size 4, offset or inline data 4, handle 4.
  const uint32_t uDirectory = (uint32_t)(a.size() - b);
  for (size_t i = 0; i < aEntries.size(); ++i) {
    const abifEntry& e = aEntries[i];
    putText(a, (e.soName + "    ").substr(0, 4));
    putBE(a, (uint32_t)e.nNumber, 4);
    // The type field follows the element size: 4 for two-byte elements and 2 for all others.
    putBE(a, e.nElementSize == 2 ? 4 : 2, 2);
    putBE(a, (uint32_t)e.nElementSize, 2);
    putBE(a, e.uNumElements, 4);
    const uint32_t uSize = e.llDataSize >= 0 ? (uint32_t)e.llDataSize : (uint32_t)e.aData.size();
    putBE(a, uSize, 4);
    // An explicit llOffset wins over the computed offset and over inline storage.
    if (e.llOffset >= 0) {
      putBE(a, (uint32_t)e.llOffset, 4);
    } else if (e.aData.size() > 4) {
      putBE(a, aOffsets[i], 4);
    } else {
      // Short data are zero-padded to four bytes: "AB" is stored as 'A', 'B', 0, 0.
      byteVector aInline = e.aData;
      aInline.resize(4, 0);
      a.insert(a.end(), aInline.begin(), aInline.end());
    }
    putBE(a, 0, 4);  // data handle
  }
  // the root entry at b + 6: its element size, count and data offset are the directory's
  setBE(a, b + 6, 0x74646972, 4);  // "tdir"
  setBE(a, b + 16, 28, 2);
  setBE(a, b + 18, (uint32_t)aEntries.size(), 4);
  // The directory's total size is 28 bytes per entry, so six entries give 168.
  setBE(a, b + 22, (uint32_t)(aEntries.size() * 28), 4);
  setBE(a, b + 26, uDirectory, 4);
  return a;
}

// A complete small ABI file: traces of nPoints, bases with peaks, in the
// given base order (DATA 9 to 12 hold the channels of those letters).
struct abifRead {
  std::string soOrder = "GATC";
  std::map<char, std::vector<int>> aTraces;  // by base letter
  std::string soBases;
  std::vector<int> anPeaks;
};

// DATA 9 + k holds the trace of soOrder[k], so with "GATC" DATA 9 is G's channel. soOrder needs
// four letters, and aTraces needs each of them, or at() throws.
inline std::vector<abifEntry> abifEntriesOf(const abifRead& r) {
  std::vector<abifEntry> a;
  for (int k = 0; k < 4; ++k) a.push_back(abifShorts("DATA", 9 + k, r.aTraces.at(r.soOrder[k])));
  a.push_back(abifBytes("FWO_", 1, r.soOrder));
  a.push_back(abifBytes("PBAS", 1, r.soBases));
  a.push_back(abifShorts("PLOC", 1, r.anPeaks));
  return a;
}

// ---- SCF ----

struct scfRead {
  // Below version 3 every channel is indexed with channel 0's length, so the others must be at
  // least as long.
  std::vector<int> aanTraces[4];  // A, C, G, T
  std::string soBases;
  std::vector<uint32_t> auPeaks;
  std::string soComments;
  std::string soVersion = "3.00";
  uint32_t uSampleSize = 2;
  std::string soPrivate;
};

inline byteVector scfFile(const scfRead& r) {
  const uint32_t nSamples = (uint32_t)r.aanTraces[0].size();
  const uint32_t nBases = (uint32_t)r.soBases.size();
  // The version text is read as a number: "3.00" selects the version 3 layout and "2.00" the older
  // one.
  const bool bVersion3 = atof(r.soVersion.c_str()) >= 3.0;
  // Samples take one byte when the version is below 2 or uSampleSize is not 2. The header still
  // records uSampleSize as given.
  const uint32_t uBytes = (atof(r.soVersion.c_str()) < 2.0 || r.uSampleSize != 2) ? 1 : 2;
  byteVector aSamples;
  if (bVersion3) {
    for (int c = 0; c < 4; ++c) {
      uint32_t uPrevious = 0, uPreviousDelta = 0;
      for (int n : r.aanTraces[c]) {
        const uint32_t uMask = uBytes == 2 ? 0xFFFF : 0xFF;
        // Version 3 stores per channel the difference of successive differences, masked to the
        // sample width. With two-byte samples, the trace 10, 12, 15 gives differences 10, 2, 3 and
        // stores 10, 0xFFF8 (2 - 10), 1.
        const uint32_t uDelta = ((uint32_t)n - uPrevious) & uMask;
        putBE(aSamples, (uDelta - uPreviousDelta) & uMask, (int)uBytes);
        uPrevious = (uint32_t)n;
        uPreviousDelta = uDelta;
      }
    }
  } else {
    // Before version 3 the samples are interleaved, one A, C, G, T group per sample.
    for (uint32_t i = 0; i < nSamples; ++i)
      for (int c = 0; c < 4; ++c) putBE(aSamples, (uint32_t)r.aanTraces[c][i], (int)uBytes);
  }
  byteVector aBases;
  if (bVersion3) {
    // In version 3 all peaks come first, then four zero bytes per base, the base letters, and
    // three zero bytes per base.
    for (uint32_t u : r.auPeaks) putBE(aBases, u, 4);
    aBases.resize(aBases.size() + 4 * nBases, 0);
    putText(aBases, r.soBases);
    aBases.resize(aBases.size() + 3 * nBases, 0);
  } else {
    for (uint32_t i = 0; i < nBases; ++i) {
      // Each base takes 12 bytes: its peak, four zero bytes, the letter and three zero bytes.
      // auPeaks needs one entry per base.
      putBE(aBases, r.auPeaks[i], 4);
      putBE(aBases, 0, 4);
      aBases.push_back((unsigned char)r.soBases[i]);
      putBE(aBases, 0, 3);
    }
  }
  // Each part follows the one before it, so each offset is the previous offset plus the previous
  // part's size.
  const uint32_t uSamplesOffset = 128;
  const uint32_t uBasesOffset = uSamplesOffset + (uint32_t)aSamples.size();
  const uint32_t uCommentsOffset = uBasesOffset + (uint32_t)aBases.size();
  const uint32_t uPrivateOffset = uCommentsOffset + (uint32_t)r.soComments.size();
  byteVector a;
  putText(a, ".scf");
  putBE(a, nSamples, 4);
  putBE(a, uSamplesOffset, 4);
  putBE(a, nBases, 4);
  putBE(a, 0, 4);
  putBE(a, 0, 4);
  putBE(a, uBasesOffset, 4);
  putBE(a, (uint32_t)r.soComments.size(), 4);
  putBE(a, uCommentsOffset, 4);
  // The version is padded or cut to exactly four characters.
  putText(a, (r.soVersion + "    ").substr(0, 4));
  putBE(a, r.uSampleSize, 4);
  putBE(a, 0, 4);
  putBE(a, (uint32_t)r.soPrivate.size(), 4);
  putBE(a, uPrivateOffset, 4);
  // The header is zero-padded to 128 bytes, so the samples begin at uSamplesOffset.
  a.resize(128, 0);
  a.insert(a.end(), aSamples.begin(), aSamples.end());
  a.insert(a.end(), aBases.begin(), aBases.end());
  putText(a, r.soComments);
  putText(a, r.soPrivate);
  return a;
}

// ---- ESD ----

inline void putFloatLE(byteVector& a, float f) {
  // Stores the float's bit pattern, not a converted integer.
  uint32_t u;
  memcpy(&u, &f, 4);
  putLE(a, u, 4);
}

// one element of an extended header: tag (format, length size), length,
// data; the length takes as few bytes as it needs unless nLengthSize says
inline void putElement(byteVector& a, int nFormat, const byteVector& aData, int nLengthSize = -1) {
  // The length field takes 1 byte below 256 bytes of data, 2 below 65536, and 3 otherwise. "SAMPLE
  // NAME" with its NUL is 12 bytes, so it gets the tag byte (1 << 2) | 1 = 5 and then the length
  // 12.
  if (nLengthSize < 0) nLengthSize = aData.size() < 256 ? 1 : (aData.size() < 65536 ? 2 : 3);
  a.push_back((unsigned char)((nFormat << 2) | nLengthSize));
  putLE(a, (uint32_t)aData.size(), nLengthSize);
  a.insert(a.end(), aData.begin(), aData.end());
}
inline void putTextElement(byteVector& a, const std::string& so, bool bWithNul = true) {
  byteVector aData(so.begin(), so.end());
  if (bWithNul) aData.push_back(0);
  putElement(a, 1, aData);
}
inline void putListElement(byteVector& a, int nCount) {
  // A list tag has format 0 and a one-byte length field. That field holds the number of elements
  // that follow, not a byte count, and counts above 255 wrap.
  a.push_back((unsigned char)((0 << 2) | 1));
  a.push_back((unsigned char)nCount);
}
inline void putIntsElement(byteVector& a, const std::vector<int>& an) {
  byteVector aData;
  // Each int takes four little-endian bytes, so the length is four times the count.
  for (int n : an) putLE(aData, (uint32_t)n, 4);
  putElement(a, 44, aData);
}

// an extended header with a sample name, the chemistry's name and channel
// bases, the start of trace processing, the bases and their peaks, a plate
// id, and the end tag
inline byteVector extendedHeader(const std::string& soChannels, int nStart,
                                 const std::vector<int>& anPeaks, const std::string& soSequence) {
  byteVector a;
  putTextElement(a, "SAMPLE NAME");
  putTextElement(a, "from header");
  putTextElement(a, "CHEMISTRY");
  // 10 elements: NAME and its value, plus, for each of the four channels, its name and its
  // two-element list.
  putListElement(a, 2 + 2 * 4);
  putTextElement(a, "NAME");
  putTextElement(a, "ET terminators");
  for (int k = 0; k < 4; ++k) {
    putTextElement(a, "CHANNEL" + std::to_string(k + 1));
    putListElement(a, 2);
    putTextElement(a, "BASE");
    putTextElement(a, std::string(1, soChannels[k]));
  }
  putTextElement(a, "START TRACE PROCESSING");
  putIntsElement(a, {nStart});
  putTextElement(a, "SEQUENCE");
  putTextElement(a, soSequence);
  putTextElement(a, "PEAK POSITIONS");
  putIntsElement(a, anPeaks);
  putTextElement(a, "PLATE ID");
  putTextElement(a, "plate 9");
  // The end tag has format 63, length size 0 and no data, so it is the single byte 252.
  putElement(a, 63, {}, 0);
  return a;
}

struct esdRead {
  std::vector<float> aafScans[4];  // the floats of channel 1 to 4, as stored
  std::string soChannelLetters = "ACGT";
  std::string soSampleName = "sample";
  std::string soGelName = "gel";
  // Written at offset 596 of the trailer.
  int nNotESD = 0;
  bool bExtended = false;
  byteVector aExtendedHeader;
};

// Each scan is four zero bytes followed by the four channels' floats. Channels 1 to 3 are indexed
// by channel 0's length, so they must be at least as long.
inline byteVector esdFile(const esdRead& r) {
  const int nScans = (int)r.aafScans[0].size();
  byteVector a;
  for (int i = 0; i < nScans; ++i) {
    putLE(a, 0, 4);
    for (int k = 0; k < 4; ++k) putFloatLE(a, r.aafScans[k][i]);
  }
  // The extended header sits between the scans and the 632-byte trailer.
  if (r.bExtended) a.insert(a.end(), r.aExtendedHeader.begin(), r.aExtendedHeader.end());
  // The trailer starts zero-filled: names shorter than their field end in zeros, and longer ones
  // are cut to the field's size.
  byteVector t(632, 0);
  memcpy(t.data(), r.soSampleName.data(), std::min<size_t>(24, r.soSampleName.size()));
  for (int k = 0; k < 4; ++k) {
    const std::string so = std::string(1, r.soChannelLetters[k]) + "-channel";
    memcpy(t.data() + 358 + 10 * k, so.data(), std::min<size_t>(10, so.size()));
  }
  if (r.bExtended) {
    memcpy(t.data() + 450, "ESD1", 4);
    // Written as the extended header's size plus 632, so a 100-byte header gives 732.
    setLE(t, 454, (uint32_t)(r.aExtendedHeader.size() + 632), 4);
    setLE(t, 458, (uint32_t)r.aExtendedHeader.size(), 4);
  }
  memcpy(t.data() + 568, r.soGelName.data(), std::min<size_t>(6, r.soGelName.size()));
  setLE(t, 596, (uint32_t)r.nNotESD, 4);
  // The scan count is channel 0's length.
  setLE(t, 616, (uint32_t)nScans, 4);
  a.insert(a.end(), t.begin(), t.end());
  return a;
}

// ---- programs ----

// The standard output of a program run without a shell; nStatus is its
// exit status (-1 when it could not run).
inline std::string soCaptureProgram(const std::vector<std::string>& aArgv, int& nStatus) {
  int aPipe[2];
  nStatus = -1;
  if (pipe(aPipe) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    // In the child, standard output becomes the pipe's write end. Both original ends are closed so
    // that only this duplicate stays open.
    dup2(aPipe[1], 1);
    close(aPipe[0]);
    close(aPipe[1]);
    // Standard error goes to /dev/null, so only standard output reaches the caller.
    const int nNull = open("/dev/null", 1);
    if (nNull >= 0) dup2(nNull, 2);
    std::vector<char*> ap;
    for (const std::string& so : aArgv) ap.push_back(const_cast<char*>(so.c_str()));
    ap.push_back(nullptr);
    // execvp searches PATH. When it fails the child exits 127, so a missing program shows as
    // status 127.
    execvp(ap[0], ap.data());
    _exit(127);
  }
  // The parent must close its write end, or read would never see end of file.
  close(aPipe[1]);
  std::string so;
  char sz[65536];
  ssize_t n;
  while ((n = read(aPipe[0], sz, sizeof(sz))) > 0) so.append(sz, (size_t)n);
  close(aPipe[0]);
  int nWait = 0;
  waitpid(pid, &nWait, 0);
  // A child ended by a signal gives -1.
  nStatus = WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
  return so;
}

inline bool bProgramOnPath(const std::string& soName) {
  const char* szPath = getenv("PATH");
  // When PATH is unset, only /usr/bin and /bin are searched.
  std::istringstream is(szPath ? szPath : "/usr/bin:/bin");
  std::string soDir;
  while (std::getline(is, soDir, ':'))
    if (access((soDir + "/" + soName).c_str(), X_OK) == 0) return true;
  return false;
}

// What io_lib's trace_dump prints of a file.
struct ioLibTrace {
  int nPoints = -1;
  std::string soBases;
  std::vector<int> anPeaks;
  std::vector<int> aanTraces[4];  // A, C, G, T
};

// Fails when trace_dump is missing or exits non-zero, and succeeds only when the header gave
// NPoints. Lines are appended to t, so t must start empty.
inline bool bTraceDump(const std::string& soPath, ioLibTrace& t) {
  int nStatus = 0;
  const std::string soOut = soCaptureProgram({"trace_dump", soPath}, nStatus);
  if (nStatus != 0) return false;
  std::istringstream is(soOut);
  std::string soLine, soSection;
  while (std::getline(is, soLine)) {
    // A line starting with '[' names the section that the following lines belong to.
    if (!soLine.empty() && soLine[0] == '[') {
      soSection = soLine;
      continue;
    }
    if (soLine.empty()) continue;
    std::istringstream ls(soLine);
    if (soSection == "[Header]") {
      int n;
      std::string soHash, soName;
      // Header lines are read as number, separator, name, and only NPoints is kept.
      ls >> n >> soHash >> soName;
      if (soName == "NPoints") t.nPoints = n;
    } else if (soSection == "[Bases]") {
      std::string soBase;
      int nPeak;
      // Each Bases line gives a letter and its peak position.
      ls >> soBase >> nPeak;
      t.soBases += soBase;
      t.anPeaks.push_back(nPeak);
    } else {
      const char* aszSections[4] = {"[A_Trace]", "[C_Trace]", "[G_Trace]", "[T_Trace]"};
      // The trace sections map to channels 0 to 3 in A, C, G, T order. Lines of any other section
      // are ignored.
      for (int c = 0; c < 4; ++c)
        if (soSection == aszSections[c]) {
          int n;
          ls >> n;
          t.aanTraces[c].push_back(n);
        }
    }
  }
  return t.nPoints >= 0;
}

inline std::string soTempDir() {
  char sz[] = "/tmp/sorvelChromatTestXXXXXX";
  // Gives an empty string when mkdtemp fails.
  const char* p = mkdtemp(sz);
  return p ? p : "";
}

inline void removeTree(const std::string& soDir) {
  int nStatus = 0;
  // Deletes only non-empty paths under /tmp/. It runs rm without a shell, so the directory name is
  // passed as it is.
  if (!soDir.empty() && soDir.rfind("/tmp/", 0) == 0) soCaptureProgram({"rm", "-rf", soDir}, nStatus);
}

// A record a reader returned, freed when it goes.
struct recordRelease {
  // Called with the record's pointer when the record goes out of scope or is reset.
  void operator()(ChromatData* p) const { freeChromatData(p); }
};
typedef std::unique_ptr<ChromatData, recordRelease> record;

#endif
