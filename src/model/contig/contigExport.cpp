// The consensus written out as FASTA (with an optional quality file) and as
// a phd file of its own. Only unpadded positions are written.

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "contig.h"
#include "rwcregexp.h"
#include "safeOutputFile.h"
#include "soGetDateTime.h"
#include "toolkitHooks.h"
#include "vek_exception.h"

// Writes a contig's unpadded consensus, whole or a subrange, as FASTA with 50 bases per line and
// optionally a matching quality file, or as a phd file, and can compare a buffer with the
// whole-contig FASTA. setPaddedPositionsArray runs before pPaddedFromUnpadded_ is read, and
// checkUnpaddedRange rejects a bad range before any base is written. The file-name entry points
// write through safeOutputFile and call commit only after the writer returns without throwing.
// Write failures raise SysRequestFailed, with errno set to EIO when it was still zero.
static void checkUnpaddedRange(Contig* pContig, int nStart, int nEnd, int nUnpaddedEnd) {
  // An empty range (start after end) passes without a bounds check; the writers then emit only the
  // header, or for phd the header and footer.
  if (nStart > nEnd) return;
  // Otherwise both ends must lie in 1..nUnpaddedEnd; a 1000-base contig rejects 0..10 and
  // 990..1001.
  if (nStart < 1 || nEnd > nUnpaddedEnd) {
    RWCString soError = RWCString("cannot export consensus of contig ") + pContig->soGetName() + " from " +
                        RWCString((long)nStart) + " to " + RWCString((long)nEnd) +
                        " since the contig goes from 1 to " + RWCString((long)nUnpaddedEnd);
    throw InputDataError(soError.data());
  }
}

// The header line of a consensus FASTA record.
static RWCString soConsensusFastaHeader(const RWCString& soContigName, bool bWholeContig, int nUnpaddedStart,
                                        int nUnpaddedEnd, const RWCString& soHeader) {
  // A caller-supplied header replaces the generated one entirely. The generated one is the contig
  // name, the ace file name when the hook is set and returns non-null, and "(whole contig)" or the
  // range.
  if (soHeader.length() != 0) return RWCString(">") + soHeader + "\n";
  const char* (*pfnAce)() = getToolkitHooks().pfnCurrentAceFileName;
  const char* szAce = pfnAce ? pfnAce() : nullptr;
  RWCString soLine = RWCString(">") + soContigName + " " + (szAce ? szAce : "");
  if (bWholeContig)
    soLine += " (whole contig)\n";
  else
    soLine += RWCString(" from ") + RWCString((long)nUnpaddedStart) + " to " + RWCString((long)nUnpaddedEnd) + "\n";
  return soLine;
}

void Contig::writeConsensusToFastaFile3(FILE* pBases, FILE* pQualities, bool bAlsoQualities,
                                        bool bWholeContig, int nUnpaddedStart, int nUnpaddedEnd,
                                        const RWCString& soHeader) {
  // the last base's unpadded position is the number of bases, which the
  // table of their columns knows
  setPaddedPositionsArray();
  // The table's largest unpadded position is the base count, valid only after the call above.
  const int nBases = pPaddedFromUnpadded_->nMaxUnpaddedConsPos_;
  if (bWholeContig) {
    nUnpaddedStart = 1;
    nUnpaddedEnd = nBases;
  }
  checkUnpaddedRange(this, nUnpaddedStart, nUnpaddedEnd, nBases);
  const RWCString soLine = soConsensusFastaHeader(soName_, bWholeContig, nUnpaddedStart, nUnpaddedEnd, soHeader);
  fputs(soLine.data(), pBases);
  if (bAlsoQualities) fputs(soLine.data(), pQualities);

  int nOnLine = 0;
  if (!bAlsoQualities) {
    // the bases alone, a line at a time (a call per letter was most of the
    // time of writing a whole assembly's consensus)
    std::string soBases;
    // Room for 50 bases and the newline.
    soBases.reserve(51);
    bool bWritten = true;
    // the range lies on the bases (checked above), so each base's column
    // comes straight from the table
    const int* pPaddedOfUnpadded = pPaddedFromUnpadded_->pPaddedConsensusPositions_;
    for (int u = nUnpaddedStart; u <= nUnpaddedEnd; ++u) {
      // upper case as toupper gives it in the program's C locale
      const char c = ntGetCons(pPaddedOfUnpadded[u - 1]).cBase_;
      soBases += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
      // A line is written after its 50th base (nOnLine goes past 49) or at the last base; 120
      // bases give lines of 50, 50 and 20.
      if (++nOnLine > 49 || u == nUnpaddedEnd) {
        soBases += '\n';
        // One short fwrite leaves bWritten false for good, but writing goes on and the failure is
        // raised once, after the loop.
        bWritten = fwrite(soBases.data(), 1, soBases.size(), pBases) == soBases.size() && bWritten;
        soBases.clear();
        nOnLine = 0;
      }
    }
    // fflush and ferror catch errors that buffered fwrite calls did not report.
    if (!bWritten || fflush(pBases) != 0 || ferror(pBases)) {
      if (errno == 0) errno = EIO;
      throw SysRequestFailed((RWCString("could not write consensus of contig ") + soName_).data(), true);
    }
    return;
  }
  // Bases and qualities are written in step. Each quality is a decimal number followed by a space,
  // except the one that fills a 50-base line, which gets the newline instead.
  for (int u = nUnpaddedStart; u <= nUnpaddedEnd; ++u) {
    const Ntide nt = ntGetCons(nPaddedIndex(u));
    fputc(toupper((unsigned char)nt.cBase_), pBases);
    if (bAlsoQualities) fprintf(pQualities, "%d", (int)nt.ucQuality_);
    if (++nOnLine > 49) {
      fputc('\n', pBases);
      if (bAlsoQualities) fputc('\n', pQualities);
      nOnLine = 0;
    } else if (bAlsoQualities) {
      fputc(' ', pQualities);
    }
  }
  // A partial last line gets its newline here; a full one already got it in the loop.
  if (nOnLine != 0) {
    fputc('\n', pBases);
    if (bAlsoQualities) fputc('\n', pQualities);
  }
  // Checks the bases file, and the qualities file only when it is written; the null entry is
  // skipped.
  for (FILE* pFile : {pBases, bAlsoQualities ? pQualities : nullptr}) {
    if (pFile && (fflush(pFile) != 0 || ferror(pFile))) {
      if (errno == 0) errno = EIO;
      throw SysRequestFailed((RWCString("could not write consensus of contig ") + soName_).data(), true);
    }
  }
}

// Matches the header first, then each upper-cased base and each newline after the 50th base or the
// last base. It stops false at the first mismatch or when the buffer runs out, and any bytes left
// after the final newline also give false.
bool Contig::bWholeConsensusFastaIs(const char* pText, size_t nText) {
  // as writeConsensusToFastaFile3 makes it, byte for byte
  setPaddedPositionsArray();
  const int nBases = pPaddedFromUnpadded_->nMaxUnpaddedConsPos_;
  const RWCString soLine = soConsensusFastaHeader(soName_, true, 1, nBases, RWCString());
  // (fputs writes the header up to a NUL it may hold)
  size_t p = strlen(soLine.data());
  if (nText < p || memcmp(pText, soLine.data(), p) != 0) return false;
  const int* pPaddedOfUnpadded = pPaddedFromUnpadded_->pPaddedConsensusPositions_;
  int nOnLine = 0;
  for (int u = 1; u <= nBases; ++u) {
    const char c = ntGetCons(pPaddedOfUnpadded[u - 1]).cBase_;
    // p == nText is tested before reading, so a short buffer returns false instead of being read
    // past its end.
    if (p == nText || pText[p++] != (c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c)) return false;
    if (++nOnLine > 49 || u == nBases) {
      if (p == nText || pText[p++] != '\n') return false;
      nOnLine = 0;
    }
  }
  return p == nText;
}

// Both files are opened before anything is written; if writeConsensusToFastaFile3 throws, no
// commit is reached. The empty header string makes it generate the default header.
void Contig::writeConsensusToFastaFile2(bool bAlsoQualities, const FileName& filBases,
                                        const FileName& filQualities, bool bWholeContig,
                                        int nUnpaddedStart, int nUnpaddedEnd) {
  // each file replaces its target only when everything was written
  safeOutputFile bases(filBases.data(),
                       (RWCString("Unable to open file ") + filBases + " for writing bases " + "\n").data());
  bases.setErrorText((RWCString("Unable to write file ") + filBases + "\n").data());
  std::unique_ptr<safeOutputFile> pQualities;
  if (bAlsoQualities) {
    pQualities.reset(new safeOutputFile(
        filQualities.data(), (RWCString("Unable to open file ") + filQualities + " for writing qualities " + "\n").data()));
    pQualities->setErrorText((RWCString("Unable to write file ") + filQualities + "\n").data());
  }
  writeConsensusToFastaFile3(bases.pFile(), pQualities ? pQualities->pFile() : nullptr, bAlsoQualities,
                             bWholeContig, nUnpaddedStart, nUnpaddedEnd, RWCString(""));
  bases.commit();
  if (pQualities) pQualities->commit();
}

// Writes a phd file: a comment block naming the file's basename and the time, one "base quality 0"
// line per unpadded base in its stored case, and a closing WR block stamped by soGetDateTime(2).
void Contig::writeConsensusToPhdFile(const FileName& filPhd, bool bWholeContig, int nUnpaddedStart,
                                     int nUnpaddedEnd) {
  if (bWholeContig) {
    nUnpaddedStart = 1;
    // The end comes from nGetUnpaddedEndIndex here, where the FASTA writer uses
    // nMaxUnpaddedConsPos_.
    nUnpaddedEnd = nGetUnpaddedEndIndex();
  }
  checkUnpaddedRange(this, nUnpaddedStart, nUnpaddedEnd, nGetUnpaddedEndIndex());
  RWCString soName = filPhd.soGetBasename();
  RWCRegexp regVersion("\\.phd\\.[0-9]+$");
  RWCSubString subVersion = soName(regVersion);
  // Assigning to the matched substring edits soName itself, so a basename such as "abc.phd.1"
  // becomes "abc".
  if (subVersion.length() != 0) subVersion = "";

  safeOutputFile out(filPhd.data(), (RWCString("could not open file ") + filPhd + " for output" + "\n").data());
  out.setErrorText((RWCString("could not write file ") + filPhd + "\n").data());
  FILE* pFile = out.pFile();
  const time_t tNow = time(nullptr);
  char szTime[64];
  // ctime_r's text ends in a newline, so the TIME line is followed by a blank line; the 64-byte
  // buffer holds its fixed-size result.
  ctime_r(&tNow, szTime);
  fprintf(pFile,
          "BEGIN_SEQUENCE %s\n\nBEGIN_COMMENT\n\nCHROMAT_FILE: none\nABI_THUMBPRINT: none\n"
          "OMBRY_VERSION: not called by ombry\nCALL_METHOD: sorvel export consensus\n"
          "QUALITY_LEVELS: 99\nTIME: %s\nEND_COMMENT\n\nBEGIN_DNA\n",
          soName.data(), szTime);
  // Called before the loop, which maps each unpadded position to its padded column through
  // nPaddedIndex.
  setPaddedPositionsArray();
  for (int u = nUnpaddedStart; u <= nUnpaddedEnd; ++u) {
    const Ntide nt = ntGetCons(nPaddedIndex(u));
    fprintf(pFile, "%c %d 0\n", nt.cBase_, (int)nt.ucQuality_);
  }
  fprintf(pFile, "END_DNA\n\nEND_SEQUENCE\n\nWR{\nfake sorvel %s\n}\n\n", soGetDateTime(2).data());
  out.commit();
}
