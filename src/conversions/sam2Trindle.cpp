/*
 * Turns SAM text alignments into a phd ball and a trindle alignment file. doIt reads the SAM line
 * by line, skips the header, and drops records by their flag. It checks the fields of each primary
 * mapped record and, for each one with bases, builds a phd-ball entry with appendPhdBallEntry and
 * the ALIGNMENT and DISCREPANCY lines with appendAlignmentLines. Both go into reused string
 * buffers and then into two conversionOutput files, which are committed only after the last line.
 * bParseCigar and bGetCigarInfo first judge each CIGAR in doIt and are run again, under assertion,
 * when its lines are written.
 */
#include "sam2Trindle.h"

#include <climits>
#include <cstring>
#include <iostream>
#include <vector>

#include "bReadLongLine.h"
#include "conversionFiles.h"
#include "sequenceUtilities.h"
#include "soGetErrno.h"
#include "szGetTime.h"
#include "vek_exception.h"

namespace {

// Named in the open call and in the source place of the "already a file" error.
const char szSource[] = "sam2Trindle.cpp";

// The SAM flag bits doIt tests; unmapped records and those with 256 or 2048 are skipped, so only
// one alignment per read is written.
const int nFlagUnmapped = 4;
const int nFlagReverseStrand = 16;
const int nFlagFirstOfPair = 64;
const int nFlagSecondOfPair = 128;
const int nFlagSecondary = 256;
const int nFlagSupplementary = 2048;

// One CIGAR operation; bParseCigar keeps nLength within int.
struct cigarOperation {
  int nLength;
  char cOperation;
};

// The operations of a CIGAR; false with a reason when it is not one.
bool bParseCigar(const RWCString& soCigar, std::vector<cigarOperation>& aOperations, RWCString& soWhyNot) {
  aOperations.clear();
  const char* p = soCigar.data();
  const int nLength = soCigar.length();
  int n = 0;
  while (n < nLength) {
    // Every operation must start with a digit, so "M" or "5M*" fails here.
    if (p[n] < '0' || p[n] > '9') {
      soWhyNot = "an operation without its length";
      return false;
    }
    long lValue = 0;
    while (n < nLength && p[n] >= '0' && p[n] <= '9') {
      lValue = lValue * 10 + (p[n] - '0');
      // Testing after each digit stops the value as soon as it passes INT_MAX.
      if (lValue > INT_MAX) {
        soWhyNot = "an operation too long";
        return false;
      }
      ++n;
    }
    // A trailing number such as "5M3" has no letter to close it.
    if (n == nLength) {
      soWhyNot = "a length without its operation";
      return false;
    }
    const char c = p[n++];
    if (!strchr("MIDNSHP=X", c)) {
      soWhyNot = RWCString("the unknown operation ") + c;
      return false;
    }
    aOperations.push_back({static_cast<int>(lValue), c});
  }
  // Only an empty CIGAR reaches here with no operations.
  if (aOperations.empty()) {
    soWhyNot = "no operations";
    return false;
  }
  return true;
}


// Appends by length, so the bytes go in as they stand.
void appendText(std::string& s, const RWCString& so) { s.append(so.data(), static_cast<size_t>(so.length())); }

// The fields of a SAM line: tab- or blank-separated, each as a start and a
// length within the line.
struct fieldView {
  const char* p;
  int nLength;
  RWCString so() const { return RWCString(p, static_cast<size_t>(nLength)); }
};

// Runs of tabs or blanks count as one separator, so an empty field is never seen. Once nMaxFields
// fields are found, the rest of the line is left unsplit. With 11, the optional SAM tags are
// ignored.
int nSplitFields(const RWCString& soLine, fieldView* aFields, int nMaxFields) {
  const char* p = soLine.data();
  const int nLength = soLine.length();
  int nFields = 0, n = 0;
  while (n < nLength && nFields < nMaxFields) {
    while (n < nLength && (p[n] == '\t' || p[n] == ' ')) ++n;
    if (n == nLength) break;
    const int nStart = n;
    while (n < nLength && p[n] != '\t' && p[n] != ' ') ++n;
    aFields[nFields++] = {p + nStart, n - nStart};
  }
  return nFields;
}

// Accepts only unsigned decimal digits. A sign, an empty field or a value above INT_MAX gives
// false and leaves nValue as it was.
bool bFieldToInt(const fieldView& f, int& nValue) {
  if (f.nLength == 0) return false;
  long lValue = 0;
  for (int n = 0; n < f.nLength; ++n) {
    if (f.p[n] < '0' || f.p[n] > '9') return false;
    lValue = lValue * 10 + (f.p[n] - '0');
    if (lValue > INT_MAX) return false;
  }
  nValue = static_cast<int>(lValue);
  return true;
}

}  // namespace

// Only stores the arguments; doIt replaces soTime_ with the current time before writing.
sam2Trindle::sam2Trindle(const FileName& filSamFile, const FileName& filTrindleFile, const FileName& filPhdBall,
                         const RWCString& soTime, const RWCString& soChemistry, const FileName& filAlignmentFile)
    : filSamFile_(filSamFile),
      filTrindleFile_(filTrindleFile),
      filPhdBall_(filPhdBall),
      soTime_(soTime),
      soChemistry_(soChemistry),
      filAlignmentFile_(filAlignmentFile) {}

bool sam2Trindle::bGetCigarInfo(const RWCString& soCigar, bool bReverseStrand, int& nReferenceSpan,
                                int& nAlignedReadLength, int& nReadLength, int& nAlignedStart, int& nAlignedEnd,
                                RWCString& soWhyNot) {
  std::vector<cigarOperation> aOperations;
  if (!bParseCigar(soCigar, aOperations, soWhyNot)) return false;
  // Sums are kept in long so that many int lengths can be added and then checked against INT_MAX
  // once.
  long lReference = 0, lRead = 0;
  bool bAligned = false;
  for (const cigarOperation& op : aOperations) {
    switch (op.cOperation) {
      case 'M':
      case '=':
      case 'X':
        lReference += op.nLength;
        lRead += op.nLength;
        bAligned = true;
        break;
      case 'D':
      case 'N':
        lReference += op.nLength;
        break;
      case 'I':
      case 'S':
        lRead += op.nLength;
        break;
      default:  // H and P take neither reference nor read bases
        break;
    }
  }
  if (!bAligned) {
    soWhyNot = "no aligned base (M, = or X)";
    return false;
  }
  if (lReference > INT_MAX || lRead > INT_MAX) {
    soWhyNot = "more bases than this program can hold";
    return false;
  }
  // A soft clip counts as leading or trailing only when it is first or last, or next to a single
  // hard clip there. For 5H10S80M the leading clip is 10.
  const size_t nOps = aOperations.size();
  int nLeadingClip = 0, nTrailingClip = 0;
  {
    size_t n = 0;
    if (aOperations[n].cOperation == 'H' && nOps > 1) ++n;
    if (aOperations[n].cOperation == 'S') nLeadingClip = aOperations[n].nLength;
  }
  {
    size_t n = nOps - 1;
    if (aOperations[n].cOperation == 'H' && n > 0) --n;
    if (aOperations[n].cOperation == 'S') nTrailingClip = aOperations[n].nLength;
  }
  nReferenceSpan = static_cast<int>(lReference);
  nReadLength = static_cast<int>(lRead);
  nAlignedReadLength = nReadLength - nLeadingClip - nTrailingClip;
  // Worked example for 5S90M3S, read length 98: forward, start 6 and end 95; reverse, start 4 and
  // end 93, because the reference-trailing clip leads in the read's own orientation.
  if (!bReverseStrand) {
    nAlignedStart = nLeadingClip + 1;
    nAlignedEnd = nReadLength - nTrailingClip;
  } else {
    nAlignedStart = nTrailingClip + 1;
    nAlignedEnd = nReadLength - nLeadingClip;
  }
  return true;
}

void sam2Trindle::reverseCigar(RWCString& soCigar) {
  std::vector<std::string> aPieces;
  std::string sPiece;
  // Each piece ends at its letter: 5S90M splits into "5S" and "90M" and joins as "90M5S".
  for (int n = 0; n < soCigar.length(); ++n) {
    sPiece += soCigar[n];
    if (!(soCigar[n] >= '0' && soCigar[n] <= '9')) {
      aPieces.push_back(sPiece);
      sPiece.clear();
    }
  }
  std::string sReversed;
  for (size_t n = aPieces.size(); n-- > 0;) sReversed += aPieces[n];
  sReversed += sPiece;  // digits without their letter stay at the end
  soCigar = sReversed.c_str();
}

void sam2Trindle::appendAlignmentLines(std::string& sOut, const RWCString& soReadName, const RWCString& soReference,
                                       int nPosition, const RWCString& soCigar, bool bReverseStrand) {
  int nReferenceSpan = 0, nAlignedReadLength = 0, nReadLength = 0, nAlignedStart = 0, nAlignedEnd = 0;
  RWCString soWhyNot;
  // doIt has already accepted this CIGAR, so a failure here is a broken precondition.
  VEK_ASSERT(bGetCigarInfo(soCigar, bReverseStrand, nReferenceSpan, nAlignedReadLength, nReadLength, nAlignedStart,
                           nAlignedEnd, soWhyNot));
  // Position 100 with a span of 90 gives 189.
  const long lLastReferenceBase = static_cast<long>(nPosition) + nReferenceSpan - 1;
  // The four numbers after ALIGNMENT are the same for every record.
  sOut += "ALIGNMENT 9999 9.99 9.99 9.99 ";
  appendText(sOut, soReadName);
  sOut += ' ';
  appendDecimal(sOut, nAlignedStart);
  sOut += ' ';
  appendDecimal(sOut, nAlignedEnd);
  sOut += " (";
  // The read bases after the aligned part, in parentheses: 98 - 95 = 3 in the example above.
  appendDecimal(sOut, nReadLength - nAlignedEnd);
  sOut += ")";
  if (!bReverseStrand) {
    sOut += ' ';
    appendText(sOut, soReference);
    sOut += ' ';
    appendDecimal(sOut, nPosition);
    sOut += ' ';
    appendDecimal(sOut, lLastReferenceBase);
    sOut += " (?)\n";
  } else {
    sOut += " C ";
    appendText(sOut, soReference);
    sOut += " (?) ";
    appendDecimal(sOut, lLastReferenceBase);
    sOut += ' ';
    appendDecimal(sOut, nPosition);
    sOut += '\n';
  }

  // Walking the reversed CIGAR counts read offsets in the read's own orientation. That matches the
  // bases as written to the ball.
  RWCString soWalk(soCigar);
  if (bReverseStrand) reverseCigar(soWalk);
  std::vector<cigarOperation> aOperations;
  VEK_ASSERT(bParseCigar(soWalk, aOperations, soWhyNot));
  long lReadOffset = 0;
  // The cursor is the last reference base passed. Forward it starts one before the position;
  // reverse it starts one past the last base and moves down.
  long lCursor = bReverseStrand ? static_cast<long>(nPosition) + nReferenceSpan : static_cast<long>(nPosition) - 1;
  const int nDirection = bReverseStrand ? -1 : 1;
  for (const cigarOperation& op : aOperations) {
    switch (op.cOperation) {
      case 'M':
      case '=':
      case 'X':
        lReadOffset += op.nLength;
        lCursor += nDirection * static_cast<long>(op.nLength);
        break;
      case 'I':
        // Worked example, forward at 100 with 10M2I: the inserted bases start at read base 11,
        // after reference base 109.
        sOut += "DISCREPANCY I-";
        appendDecimal(sOut, op.nLength);
        sOut += ' ';
        appendDecimal(sOut, lReadOffset + 1);
        sOut += " ?\?\?(\?\?) ";
        appendDecimal(sOut, lCursor);
        sOut += '\n';
        lReadOffset += op.nLength;
        break;
      case 'D':
      case 'N':  // a skipped stretch of the reference is placed as a deletion
        sOut += "DISCREPANCY D-";
        appendDecimal(sOut, op.nLength);
        sOut += ' ';
        // Worked example, forward at 100 with 10M2D: after read base 10 the deletion starts at
        // reference base 110 (cursor 109 plus one).
        appendDecimal(sOut, lReadOffset);
        sOut += " ?\?\?(\?\?) ";
        appendDecimal(sOut, lCursor + nDirection);
        sOut += '\n';
        lCursor += nDirection * static_cast<long>(op.nLength);
        break;
      case 'S':
        lReadOffset += op.nLength;
        break;
      default:  // H and P
        break;
    }
  }
}

void sam2Trindle::appendPhdBallEntry(std::string& sOut, const RWCString& soReadName, const RWCString& soBases,
                                     const RWCString& soQualities) const {
  sOut += "BEGIN_SEQUENCE ";
  appendText(sOut, soReadName);
  sOut += " 1\nBEGIN_COMMENT\nTIME: ";
  appendText(sOut, soTime_);
  sOut += "\nCHEM: ";
  appendText(sOut, soChemistry_);
  sOut += "\nEND_COMMENT\nBEGIN_DNA\n";
  // "b q\n" for every base, from a table of the quality texts
  static const std::vector<std::string> aQualityTexts = [] {
    std::vector<std::string> a(256);
    for (int n = 0; n < 256; ++n) {
      a[static_cast<size_t>(n)] = " ";
      appendDecimal(a[static_cast<size_t>(n)], n - 33);
      a[static_cast<size_t>(n)] += '\n';
    }
    return a;
  }();
  const char* pBases = soBases.data();
  // Read as unsigned so that any byte indexes the 256-entry table.
  const unsigned char* pQualities = reinterpret_cast<const unsigned char*>(soQualities.data());
  const bool bNoQualities = soQualities.isNull();
  // Index 20 + 33 gives " 20\n" for each base of a record without qualities.
  const std::string& sDefault = aQualityTexts[static_cast<size_t>(nQualityOfSamBasesWithoutQualities + 33)];
  const int nBases = soBases.length();
  // At most five characters per base, as in "A 40\n", plus room for the closing lines.
  sOut.reserve(sOut.size() + static_cast<size_t>(nBases) * 5 + 40);
  for (int n = 0; n < nBases; ++n) {
    sOut += pBases[n];
    sOut += bNoQualities ? sDefault : aQualityTexts[pQualities[n]];
  }
  sOut += "END_DNA\nEND_SEQUENCE\n\n";
}

void sam2Trindle::doIt() {
  soTime_ = szGetTime();
  // With no name, the default ball is used; a bare name is put in ../phdball_dir/.
  if (filPhdBall_.isNull())
    filPhdBall_ = "../phdball_dir/phd.ball.1";
  else if (filPhdBall_.soGetDirectoryMaybeNull().isNull())
    filPhdBall_ = "../phdball_dir/" + filPhdBall_;
  if (filPhdBall_.bFileByThisNameExists())
    throw InputDataError("there is already a file " + filPhdBall_ +
                         "\nIf you want to overwrite it, delete it first.  Alternatively, specify -phdBall (phd "
                         "ball) to specify a different phd ball" +
                         soSourcePlace(szSource, __LINE__));

  // Both outputs are opened before reading and appear only through commit, so a thrown error
  // leaves neither.
  conversionOutput phdBall(filPhdBall_);
  conversionInput sam;
  sam.open(filSamFile_, szSource, __LINE__);
  conversionOutput alignments(filAlignmentFile_);

  // The alignment file's header names the ball, even when no read is written.
  alignments.write("BEGIN_PHDBALLS\n" + filPhdBall_ + "\nEND_PHDBALLS\n");

  RWCString soLine;
  std::string sPhd, sAlignment;
  long lLineNumber = 0, lRecordsWritten = 0, lSecondary = 0, lWithoutSequence = 0, lWithoutAlignedBase = 0;
  bool bInHeader = true;
  // Only the 11 mandatory SAM fields are split out.
  fieldView aFields[11];
  RWCString soName, soBases, soQualities;
  while (true) {
    if (!bReadLongLine(soLine, sam.pFile()))
      throw InputDataError("error reading " + filSamFile_ + " " + soGetErrno());
    if (soLine.isNull()) break;
    ++lLineNumber;
    soLine.stripTrailingWhitespaceFast();
    if (soLine.isNull()) break;  // an empty line ends the conversion, as the end of the file does
    // '@' lines count as header only before the first alignment line; a later one is parsed as an
    // alignment and fails.
    if (bInHeader && soLine[0] == '@') continue;
    bInHeader = false;

    const int nFields = nSplitFields(soLine, aFields, 11);
    auto badLine = [&](const RWCString& soWhat) {
      throw InputDataError("error in SAM file " + filSamFile_ + " at line " + RWCString(lLineNumber) + ": " + soWhat +
                           ".  Line: " + soLine);
    };
    if (nFields < 11) badLine("an alignment line has 11 fields or more, but this one has " + RWCString(static_cast<long>(nFields)));
    int nFlag = 0;
    if (!bFieldToInt(aFields[1], nFlag)) badLine("the flag (field 2) is not a number");
    // Unmapped records are skipped before the name is checked, so their names may hold anything.
    if (nFlag & nFlagUnmapped) continue;
    if (nFlag & (nFlagSecondary | nFlagSupplementary)) {
      ++lSecondary;
      continue;
    }
    soName = aFields[0].so();
    {
      // the name goes into the ball's BEGIN_SEQUENCE line: it must be one word
      const char* pName = soName.data();
      if (soName.isNull()) badLine("the read has no name (field 1 is empty)");
      for (int n = 0; n < soName.length(); ++n)
        if (pName[n] < '!' || pName[n] > '~')
          badLine("the read name (field 1) holds " + soShownByte(pName[n]) + ", which a read name cannot hold");
    }
    // A read that is neither first nor second of a pair is reported on standard output but still
    // written, without a suffix.
    if (nFlag & nFlagFirstOfPair)
      soName.append("_1");
    else if (nFlag & nFlagSecondOfPair)
      soName.append("_2");
    else
      std::cout << "not 1st or 2nd read in a pair " << soLine << std::endl;

    const RWCString soCigar = aFields[5].so();
    // A missing CIGAR or reference means the record is not placed; it is skipped without a count.
    if (soCigar == "*") continue;
    if (aFields[2].nLength == 1 && aFields[2].p[0] == '*') continue;  // no reference: not placed

    const RWCString soReference = aFields[2].so();
    int nPosition = 0;
    if (!bFieldToInt(aFields[3], nPosition) || nPosition < 1)
      badLine("the position (field 4) of a mapped record is not a number from 1 on");

    const bool bReverse = (nFlag & nFlagReverseStrand) != 0;
    int nReferenceSpan = 0, nAlignedReadLength = 0, nReadLength = 0, nAlignedStart = 0, nAlignedEnd = 0;
    RWCString soWhyNot;
    if (!bGetCigarInfo(soCigar, bReverse, nReferenceSpan, nAlignedReadLength, nReadLength, nAlignedStart,
                       nAlignedEnd, soWhyNot)) {
      // This choice depends on the exact reason text that bGetCigarInfo gives for a CIGAR with no
      // M, = or X.
      if (soWhyNot.bStartsWith("no aligned base")) {
        std::cerr << "leaving out " << soName << " at line " << lLineNumber << " of " << filSamFile_
                  << ": its CIGAR " << soCigar << " aligns no base" << std::endl;
        ++lWithoutAlignedBase;
        continue;
      }
      badLine("the CIGAR " + soCigar + " has " + soWhyNot);
    }
    // Keeps the reference bounds written by appendAlignmentLines within int.
    if (static_cast<long>(nPosition) + nReferenceSpan - 1 > INT_MAX) badLine("the alignment ends beyond the largest position");

    soBases = aFields[9].so();
    if (soBases == "*") {
      std::cerr << "leaving out " << soName << " at line " << lLineNumber << " of " << filSamFile_
                << ": the record has no bases" << std::endl;
      ++lWithoutSequence;
      continue;
    }
    {
      const char* pBases = soBases.data();
      for (int n = 0; n < soBases.length(); ++n) {
        // "=" stands for the reference base, which this mode cannot look up.
        if (pBases[n] == '=')
          badLine("base " + RWCString(static_cast<long>(n + 1)) + " of read " + soName +
                  " is \"=\", the reference's base, and this mode has no reference to take it from (write the "
                  "bases out, for example with samtools calmd without -e)");
        if (!bIsPhdBallBase(pBases[n]))
          badLine("base " + RWCString(static_cast<long>(n + 1)) + " of read " + soName + " is " +
                  soShownByte(pBases[n]) + ", which is not a base (A, C, G, T, N or an ambiguity code)");
      }
    }
    soQualities = aFields[10].so();
    if (soQualities == "*") soQualities = "";
    // SEQ must match the read length counted from M, I, S, = and X; hard-clipped bases are not in
    // it.
    if (soBases.length() != nReadLength)
      badLine("its CIGAR " + soCigar + " gives " + RWCString(static_cast<long>(nReadLength)) +
              " bases but the sequence has " + RWCString(static_cast<long>(soBases.length())));
    if (!soQualities.isNull()) {
      if (soQualities.length() != soBases.length())
        badLine("the sequence has " + RWCString(static_cast<long>(soBases.length())) + " bases but there are " +
                RWCString(static_cast<long>(soQualities.length())) + " qualities");
      const char* pQualities = soQualities.data();
      for (int n = 0; n < soQualities.length(); ++n)
        if (pQualities[n] < '!' || pQualities[n] > '~') badLine("a quality character is outside ! to ~");
    }
    // Reverse-strand bases go back to the read as sequenced. The qualities are reversed to follow
    // them, base for base.
    if (bReverse) {
      soBases = soComplementSO(soBases);
      soQualities.reverse();
    }

    sPhd.clear();
    appendPhdBallEntry(sPhd, soName, soBases, soQualities);
    phdBall.write(sPhd);
    sAlignment.clear();
    appendAlignmentLines(sAlignment, soName, soReference, nPosition, soCigar, bReverse);
    alignments.write(sAlignment);
    ++lRecordsWritten;
  }
  sam.close();
  if (lRecordsWritten == 0 && (lWithoutSequence || lWithoutAlignedBase)) {
    // Mapped records that all lack their bases or an aligned base are not a
    // tile without reads: an empty ball would hide them. A file whose records
    // are all unmapped, or that has none (an empty file too), gives the empty
    // ball and the header of the alignment file.
    RWCString soWhy;
    if (lWithoutSequence) soWhy += "; " + RWCString(lWithoutSequence) + " records without bases (SEQ \"*\")";
    if (lWithoutAlignedBase) soWhy += "; " + RWCString(lWithoutAlignedBase) + " records without an aligned base";
    if (lSecondary) soWhy += "; " + RWCString(lSecondary) + " secondary or supplementary alignments";
    throw InputDataError("the SAM file " + filSamFile_ + " has no mapped record with bases to write into the phd ball " +
                         filPhdBall_ + soWhy);
  }
  // Commits only after the loop, and only if the no-usable-record check above did not throw.
  phdBall.commit();
  alignments.commit();
  std::cerr << "sam2Trindle: " << lRecordsWritten << " reads written to " << filPhdBall_ << " and "
            << filAlignmentFile_;
  if (lSecondary) std::cerr << "; " << lSecondary << " secondary or supplementary alignments left out";
  if (lWithoutSequence) std::cerr << "; " << lWithoutSequence << " records without bases left out";
  if (lWithoutAlignedBase) std::cerr << "; " << lWithoutAlignedBase << " records without an aligned base left out";
  std::cerr << std::endl;
}
