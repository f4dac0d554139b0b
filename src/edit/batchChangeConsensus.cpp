/*
 * Runs the batch consensus change. It loads the ace file, then reads the file of changes one line
 * at a time. For each line it finds the contig, turns the position or range into padded positions,
 * checks the base, writes that base over every column of the range, and adds an "edit" consensus
 * tag over it. The helper changeLine holds one line's text and number, so every parse error names
 * both. Positions that start with "*" are used as padded positions directly; the others go through
 * a per-contig table that is kept for the whole run. After the last line the assembly is saved and
 * the new ace file's name is written out.
 */
#include "batchChangeConsensus.h"
#include "checkInputFile.h"
#include "fopenForReading.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "assembly.h"
#include "batchSaving.h"
#include "batchStartup.h"
#include "contig.h"
#include "paddedFromUnpadded.h"
#include "rwctokenizer.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "soAddCommas.h"
#include "soFormat.h"
#include "soGetErrno.h"
#include "sorvel.h"
#include "sorvelParameters.h"
#include "tag.h"
#include "vek_exception.h"

namespace {

// Leading texts for a position that isn't numeric, picked by nPaddedPosition according to whether
// the token was a range and whether it started with "*"; the offending line and a detail follow
// them.
const char szUnpaddedRangeLead[] =
    "the line must look like Contig27 28-30 a where Contig27 is the contig, 28-30 is the range in unpadded "
    "positions, and a is the new base, but your line, ";
const char szPaddedRangeLead[] =
    "the line must look like Contig27 *28-*30 a where Contig27 is the contig, *28-*30 is the range in padded "
    "positions, and a is the new base, but your line, ";
const char szUnpaddedSingleLead[] =
    "the line must look like Contig27 28 a where Contig27 is the contig, 28 is the position (or a range of "
    "positions), and a is the new base, but your line, ";
const char szPaddedSingleLead[] =
    "the line must look like Contig27 *28 a where Contig27 is the contig, *28 is the padded position (or a range "
    "of positions), and a is the new base, but your line, ";

// A base the consensus may take: an IUPAC code (ambiguity codes included),
// x, or a pad.
bool bIsAConsensusBase(char c) { return c == '*' || strchr("acgtnxrykmswbdhv", tolower((unsigned char)c)); }

// One line of the change file with its 1-based number, counted over every line read, blank ones
// included, so the number in a message matches the file.
class changeLine {
 public:
  changeLine(const RWCString& soLine, int nLineNumber) : soLine_(soLine), nLineNumber_(nLineNumber) {}

  // Every parse error goes through here, so each message ends with the line number and the raw
  // line; it never returns.
  [[noreturn]] void fail(const RWCString& soText) const {
    throw InputDataError(soText + "\nline: " + RWCString(long(nLineNumber_)) + "\n" + soLine_);
  }

  // One end of a range, or the single position, as a padded position.
  int nPaddedPosition(const paddedFromUnpadded& table, RWCString soPart, const RWCString& soToken, bool bRange,
                      bool bLeft) const {
    // A leading "*" marks a padded position. It is stripped before the numeric check, so "*28" is
    // read as 28 with bPadded set.
    const bool bPadded = soPart.length() > 0 && soPart[0] == '*';
    if (bPadded) soPart = RWCString(soPart(1, size_t(soPart.length() - 1)));
    int n = 0;
    if (!bIsNumericMaybeWithWhitespace(soPart, n)) {
      // The message names the side that failed; for a range "28-x" the right end is reported as
      // "x".
      const RWCString soLead = bRange ? (bPadded ? szPaddedRangeLead : szUnpaddedRangeLead)
                                      : (bPadded ? szPaddedSingleLead : szUnpaddedSingleLead);
      RWCString soMiddle;
      if (!bRange)
        soMiddle = " has position " + soPart;
      else if (bLeft)
        soMiddle = " has range " + soToken + (bPadded ? " with left padded position " : " with left position ") + soPart;
      else
        soMiddle = " has range " + soToken + (bPadded ? " with right padded position " : " with right unpadded position ") + soPart;
      fail(soLead + soLine_ + soMiddle + " which isn't numeric");
    }
    // Padded positions are returned unchanged; unpadded ones are mapped through the table of the
    // consensus as first read, e.g. "28" becomes table.nPaddedFromUnpadded(28).
    if (bPadded) return n;
    return table.nPaddedFromUnpadded(n);
  }

  RWCString soLine_;
  int nLineNumber_;
};

}  // namespace

void batchChangeConsensus::doIt() {
  // Loads the ace file into the global application object; the assembly used below is taken from
  // it.
  automatedSorvelInit(filAceFile_);
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  changeConsensus(pAssembly);

  sorvelParameters* pCP = sorvelParameters::pGlobalSorvelParameters_;
  // The save two steps on reads this setting for the name of the new ace file.
  pCP->filUserWantsToSaveToThisAceFile_ = filNewAceFile_;
  // The journal object exists across the save, and endAfterSave is called only once the save has
  // returned a name.
  batchRunJournal journal(pAssembly);
  const FileName filSaved = pAssembly->filSaveAssemblyToUserSpecifiedOrNextAvailableVersionOfAceFile();
  journal.endAfterSave();
  writeNewAceFileNameToFile(filSaved);
}

void batchChangeConsensus::changeConsensus(Assembly* pAssembly) {
  FILE* pFile = fopenForReading(filLocationsToChange_.data());
  if (!pFile)
    throw InputDataError("could not open file file of locations to change: " + filLocationsToChange_ +
                         " due to error " + soGetErrno() + "\nError from file batchChangeConsensus line " +
                         RWCString(long(__LINE__)) + "\n");
  // Closes the file on every exit, including the InputDataError that any bad line throws.
  std::unique_ptr<FILE, int (*)(FILE*)> file(pFile, fclose);

  char* szLine = nullptr;
  size_t nCapacity = 0;
  // Owns getline's buffer so that it is freed when the function ends, whether it returns or
  // throws.
  std::unique_ptr<char, void (*)(void*)> freeLine(nullptr, free);
  RWCString soPreviousContigToken;
  Contig* pContig = nullptr;
  // Unpadded positions of every line are those of the consensus as the ace
  // file gave it, whatever pads earlier lines made or removed: each
  // contig's table is made at its first line, before that line changes it.
  std::unordered_map<Contig*, std::unique_ptr<paddedFromUnpadded>> aTablesAsRead;
  paddedFromUnpadded* pTable = nullptr;
  int nLineNumber = 0;
  ssize_t nRead = 0;
  // whole lines, whatever their length
  while ((nRead = getline(&szLine, &nCapacity, pFile)) >= 0) {
    // getline may have reallocated the buffer and freed the old pointer. release drops the old
    // pointer without freeing it, so it is never freed twice; reset then takes the current buffer.
    freeLine.release();
    freeLine.reset(szLine);
    ++nLineNumber;
    // a byte no text holds (a NUL would hide the rest of the line from the
    // tokens) means this is not a file of changes
    checkLineIsText(szLine, size_t(nRead), filLocationsToChange_.data(), nLineNumber);
    // The line is built with its byte count, so an embedded byte ends nothing early;
    // whitespace-only lines are skipped but still counted.
    const changeLine line(RWCString(szLine, size_t(nRead)), nLineNumber);
    if (line.soLine_.bIsWhitespace()) continue;

    RWCTokenizer next(line.soLine_);
    const RWCString soContigToken = next();
    const RWCString soPositionToken = next();
    const RWCString soBaseToken = next();
    // A missing third token means fewer than three words; extra words after the base are ignored.
    if (soBaseToken.length() == 0)
      line.fail(
          "the line must look like Contig27 28-30 a where Contig27 is the contig, 28-30 is the range in unpadded "
          "positions, and a is the new base, but your line doesn't contain enough words: ");

    // The contig is looked up again only when the contig word differs from the last line's. Two
    // lines "Contig27 5 a" and "Contig27 9 t" cost one lookup. A different spelling of the same
    // contig looks it up again but finds its existing table in the map.
    if (!pContig || soContigToken != soPreviousContigToken) {
      pContig = pAssembly->pGetContigByVariousNamesCaseInsensitive(soContigToken);
      if (!pContig) line.fail("contig " + soContigToken + " doesn't exist");
      soPreviousContigToken = soContigToken;
      // operator[] inserts an empty pointer the first time a contig is seen, and that empty
      // pointer is what triggers building its table.
      std::unique_ptr<paddedFromUnpadded>& p = aTablesAsRead[pContig];
      if (!p) {
        p.reset(new paddedFromUnpadded(pContig));
        p->setPaddedPositionsArray();
      }
      pTable = p.get();
    }

    int nLeft = 0, nRight = 0;
    // A "-" makes the token a range. It is split at the dash, and each end is converted on its
    // own, so "*28-*30" and "28-30" both work.
    if (soPositionToken.bContainsChar('-')) {
      RWCTokenizer nextEnd(soPositionToken);
      const RWCString soLeft = nextEnd('-');
      const RWCString soRight = nextEnd('-');
      nLeft = line.nPaddedPosition(*pTable, soLeft, soPositionToken, true, true);
      nRight = line.nPaddedPosition(*pTable, soRight, soPositionToken, true, false);
    } else {
      nLeft = nRight = line.nPaddedPosition(*pTable, soPositionToken, soPositionToken, false, true);
    }

    if (soBaseToken.length() != 1)
      line.fail(RWCString(szUnpaddedRangeLead) + line.soLine_ + " has base " + soBaseToken +
                " which is more than one character");
    const char cBase = soBaseToken[0];
    // Only letters and "*" pass the first check; the second narrows letters to the consensus
    // codes.
    if (!isalpha((unsigned char)cBase) && cBase != '*') line.fail(RWCString("base must be a letter or * but is ") + cBase);
    if (!bIsAConsensusBase(cBase))
      line.fail(RWCString("base must be an IUPAC code (acgtn or an ambiguity code), x or * but is ") + cBase);

    // Reversed ranges are accepted: "30-28" becomes 28 to 30 after conversion.
    if (nRight < nLeft) std::swap(nLeft, nRight);
    // The bounds are checked in padded columns, from 1 to the contig's padded length.
    if (nLeft < 1 || nRight > pContig->length())
      line.fail(pContig->soGetName() + " goes from 1 to " + soAddCommas(pContig->nGetUnpaddedEndIndex()) +
                " but range " + soPositionToken + " is outside this");

    bool bPadsChanged = false;
    // Each column of the range gets the new base and the low edited quality. bPadsChanged records
    // whether any column turned from pad to base or back.
    for (int p = nLeft; p <= nRight; ++p) {
      Ntide& nt = pContig->ntideGet(p);
      if (nt.bIsPad() != (cBase == '*')) bPadsChanged = true;
      nt.cBase_ = cBase;
      nt.ucQuality_ = ucQualityLowEdited;
    }
    // One consensus tag covers the whole padded range of this line.
    pContig->addConsensusTag(new tag(nullptr, pContig, "edit", nLeft, nRight, false, "", "changeConsensus", "", false));
    pContig->setChanged();
    // the contig's own table follows its consensus; the lines keep theirs
    if (bPadsChanged) pContig->setUnpaddedPositionsArray();
  }
  // getline returns -1 both at end of file and on a read error; ferror tells the two apart.
  if (ferror(pFile)) throw SysRequestFailed("could not read " + filLocationsToChange_ + "\n", true);
}
