// A read written out as its own phd file, as an entry of a phd ball and as
// FASTA bases with qualities, always in its direction of sequencing.

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <sstream>
#include <string>

#include "baseTables.h"
#include "contig.h"
#include "filename.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "phdVersionCache.h"
#include "readTypes.h"
#include "safeOutputFile.h"
#include "soGetDateTime.h"
#include "tag.h"
#include "vek_exception.h"
#include "wholeReadItem.h"

namespace {

// Holds a complemented read in its direction of sequencing while it is
// written, and puts it back however the writing ends.
class sequencingDirection {
 public:
  // Only a complemented read is turned around, and only through its LocatedFragment part, so the
  // cast is attempted just in that case. A complemented read that is not a LocatedFragment fails
  // the assertion. The destructor makes the same call a second time, so the read gets its first
  // orientation back when the writer returns or when an exception leaves it.
  explicit sequencingDirection(Fragment* pFragment)
      : pLocFrag_(pFragment->bComplemented_ ? dynamic_cast<LocatedFragment*>(pFragment) : nullptr) {
    if (pFragment->bComplemented_) VEK_ASSERT(pLocFrag_);
    if (pLocFrag_) pLocFrag_->complementLocatedFragmentButNotTraces();
  }
  ~sequencingDirection() {
    if (pLocFrag_) pLocFrag_->complementLocatedFragmentButNotTraces();
  }
  sequencingDirection(const sequencingDirection&) = delete;
  sequencingDirection& operator=(const sequencingDirection&) = delete;

 private:
  // Null for an uncomplemented read, so that neither the constructor nor the destructor touches
  // it.
  LocatedFragment* pLocFrag_;
};

// The DNA lines of a read held in its direction of sequencing, pads left
// out, the peak position added when the read has real ones, and END_DNA.
void writeDnaLines(Fragment* pFragment, FILE* pFile, bool bLowerCase) {
  // Peak positions go out only when some set is in use (not 'n') and they were not made up with
  // made-up traces. Made-up positions are never written to a file.
  const bool bPeaks = pFragment->cWhichPeakPositionsAreUsed_ != 'n' && !pFragment->bPeakPositionsMadeUp_;
  const int nLength = pFragment->length();
  // Positions run from 1 to length inclusive, and nGetPointPos takes the same padded index.
  for (int n = 1; n <= nLength; ++n) {
    const Ntide& nt = (*pFragment)[n];
    // Pads are skipped, so a read of length 5 with one pad gives 4 DNA lines.
    if (nt.bIsPad()) continue;
    // writePHD asks for lower case and the phd ball for the bases as held. The cast to unsigned
    // char keeps tolower defined for negative chars.
    const char c = bLowerCase ? (char)tolower((unsigned char)nt.cBase_) : nt.cBase_;
    if (bPeaks)
      fprintf(pFile, "%c %d %d\n", c, (int)nt.ucQuality_, pFragment->nGetPointPos(n));
    else
      fprintf(pFile, "%c %d\n", c, (int)nt.ucQuality_);
  }
  fputs("END_DNA\n\n", pFile);
}

// An empty name or the literal "none" means there is no chromatogram, and the CHROMAT_FILE line is
// left out.
bool bHasChromatName(const RWCString& so) { return so.length() != 0 && so != "none"; }

// the template and primer items are made up for the writing only
void writeWholeReadItemBlock(FILE* pFile, const char* szType, const RWCString& soData) {
  // A temporary item is built from the type, the text "unknown", the value of soGetDateTime(2) and
  // the data. It is written at once and discarded; it is never added to aWholeReadItems_.
  wholeReadItem(nullptr, szType, "unknown", soGetDateTime(2), soData).writeWholeReadItemToPHDFile(pFile);
}

// A null file is passed over. fflush pushes buffered output out so that late write errors are seen
// here. errno is set to EIO when nothing set it, so it is never 0 when SysRequestFailed is thrown.
void throwIfStreamFailed(FILE* pFile, const RWCString& soWhat) {
  if (pFile && (fflush(pFile) != 0 || ferror(pFile))) {
    if (errno == 0) errno = EIO;
    throw SysRequestFailed(soWhat.data(), true);
  }
}

}  // namespace

// ---- the phd file ----

void Fragment::writeTagsToPhdFile(FILE* pFile) {
  // The FILE form, used for the phd-ball entry. Only tags flagged bWriteToPhdFile_ are written.
  for (int n = 0; n < aTags_.length(); ++n)
    if (aTags_[n]->bWriteToPhdFile_) aTags_[n]->writeTagToPHDFile(pFile);
}

void Fragment::writeTagsToPhdFile(std::ostream& os) {
  for (int n = 0; n < aTags_.length(); ++n)
    if (aTags_[n]->bWriteToPhdFile_) aTags_[n]->writeTagToPHDFile(os);
}

// Each line appears only when it applies. For example, a name taken from a whole-read item,
// library "L1" and a type not from an item give "name: X\nlib: L1\n". The library alone never
// causes this item to be written, because the caller checks only the two flags.
void Fragment::writeTemplateWholeReadItem(FILE* pFile) {
  RWCString soData;
  if (bTemplateNameFromWRItem_) soData += RWCString("name: ") + soTemplateName_ + "\n";
  if (soLibrary_.length() != 0) soData += RWCString("lib: ") + soLibrary_ + "\n";
  if (bTemplateTypeFromWRItem_) soData += RWCString("type: ") + soTemplateType_ + "\n";
  writeWholeReadItemBlock(pFile, "template", soData);
}

void Fragment::writePrimerWholeReadItem(FILE* pFile) {
  writeWholeReadItemBlock(pFile, "primer", RWCString("type: ") + szGetReadType3(nPrimerType_));
}

// Order: the stored items first, then the made-up template item, then the primer item (only for a
// nonzero primer type).
void Fragment::writeWholeReadItemsToPhdFile(FILE* pFile) {
  for (int n = 0; n < aWholeReadItems_.length(); ++n)
    aWholeReadItems_[n]->writeWholeReadItemToPHDFile(pFile);
  if (bTemplateNameFromWRItem_ || bTemplateTypeFromWRItem_) writeTemplateWholeReadItem(pFile);
  if (nPrimerType_ != 0) writePrimerWholeReadItem(pFile);
}

void Fragment::writePHD(const FileName& filName) {
  const RWCString soPhdDirectory = soModelPhdDirectory();
  const FileName filPath(soPhdDirectory + "/" + filName);
  struct stat statDir;
  // A missing phd directory is reported as an input error before any file is opened.
  if (stat(soPhdDirectory.data(), &statDir) != 0 || !S_ISDIR(statDir.st_mode)) {
    RWCString soError = RWCString("could not write PHD file ") + filName + " because " + soPhdDirectory +
                        " doesn't exist.  Create it before trying to save the assembly.\n(File 'fragment.cpp', line " +
                        RWCString((long)__LINE__) + ")";
    throw InputDataError(soError.data());
  }
  // the new file replaces the target only once it is complete
  std::unique_ptr<safeOutputFile> pOut;
  // A failure to open is rethrown as InputDataError, so the caller sees the same kind of error as
  // for a missing directory.
  try {
    pOut.reset(new safeOutputFile(filPath.data(), (RWCString("could not open PHD file ") + filName + " for output \n").data()));
  } catch (SysRequestFailed&) {
    throw InputDataError(RWCString("could not open PHD file ") + filName + " for output \n");
  }
  // Write failures after this point are reported with the full path.
  pOut->setErrorText((RWCString("could not write PHD file ") + filPath).data());
  FILE* pFile = pOut->pFile();

  fprintf(pFile, "BEGIN_SEQUENCE %s\n\nBEGIN_COMMENT\n\n", soName_.data());
  if (bHasChromatName(soChromatFilename_)) fprintf(pFile, "CHROMAT_FILE: %s\n", soChromatFilename_.data());
  // CALL_METHOD is written only for a chemistry other than "prim", "term" and "unknown", and only
  // when a call method is known.
  if (soCallMethod_.length() != 0 && soChemistry_ != "prim" && soChemistry_ != "term" &&
      soChemistry_ != "unknown")
    fprintf(pFile, "CALL_METHOD: %s\n", soCallMethod_.data());
  fprintf(pFile, "TIME: %s\n", soPHDTimeStamp_.data());
  if (bPHDHasTraceArrayIndexes_)
    fprintf(pFile, "TRACE_ARRAY_MIN_INDEX: %d\nTRACE_ARRAY_MAX_INDEX: %d\n", nTraceArrayMinIndex_,
            nTraceArrayMaxIndex_);
  if (soChemistry_.length() != 0) fprintf(pFile, "CHEM: %s\n", soChemistry_.data());
  if (soDye_.length() != 0) fprintf(pFile, "DYE: %s\n", soDye_.data());
  fputs("\nEND_COMMENT\n\nBEGIN_DNA\n", pFile);
  {
    // Bases, whole-read items, tags and END_SEQUENCE are all written while the read is in its
    // direction of sequencing. The read is turned back at the closing brace, before the commit.
    sequencingDirection direction(this);
    writeDnaLines(this, pFile, true);
    writeWholeReadItemsToPhdFile(pFile);
    // the stream records: a floating field as a phd file holds it ("%g"),
    // not as a phd ball does
    std::ostringstream tags;
    writeTagsToPhdFile(tags);
    const std::string soTags = tags.str();
    // The tag text built in the stream goes out through the output object in one piece.
    pOut->write(soTags.data(), soTags.size());
    fputs("END_SEQUENCE\n", pFile);
  }
  // If an exception comes before this line, the commit is never reached.
  pOut->commit();
}

FileName Fragment::filGetPHDFilenameForOmbryCalls() const {
  // The phd directory plus the phd file name without its version, with ".1" added.
  return FileName(soModelPhdDirectory() + "/" + FileName(soPHDFilename_).soGetBasenameWithoutVersion() + ".1");
}

// A save passes one shared cache. A lone call builds its own cache, which is freed on return.
void Fragment::writePHDAndMore(phdVersionCache* pCache) {
  std::unique_ptr<phdVersionCache> pOwnCache;
  if (!pCache) {
    pOwnCache.reset(new phdVersionCache(soModelPhdDirectory()));
    pCache = pOwnCache.get();
  }
  FileName filName;
  int nNewVersion = nVersion_;
  if (soPHDFilename_.length() != 0) {
    int nChosen = 0;
    // With a known phd file name, the cache supplies the next free version of that name. nVersion_
    // is left as it was in this branch; only the file name changes.
    filName = pCache->filFindOneHigherThanHighestVersion(FileName(soPHDFilename_), 2, nChosen);
  } else {
    // With no phd file name, the candidate is the read name, ".phd." and the next version: read
    // "a" at version 1 gives "a.phd.2". translate2 is applied with '/' and '.' before the cache is
    // asked.
    RWCString soCandidate = soName_ + ".phd." + RWCString((long)nVersion_ + 1);
    soCandidate.translate2('/', '.');
    // If the candidate already exists, the cache chooses a higher version and sets nNewVersion.
    // Otherwise the candidate is used with version nVersion_ + 1.
    if (pCache->bExists(soCandidate)) {
      filName = pCache->filFindOneHigherThanHighestVersion(FileName(soCandidate), 2, nNewVersion);
    } else {
      filName = FileName(soCandidate);
      nNewVersion = nVersion_ + 1;
    }
  }
  // The cache learns of the new file only after it has been written. If writePHD throws, the read
  // keeps its old name and version.
  writePHD(filName);
  pCache->noteWritten(filName);
  // the read takes its new name only once the file is there
  nVersion_ = nNewVersion;
  soPHDFilename_ = filName;
}

// ---- the phd-ball entry ----

void Fragment::writeReadToPhdBall(FILE* pFile) {
  // Unlike the phd file, the entry has a version 1 on its BEGIN_SEQUENCE line and no blank lines.
  // It carries no CALL_METHOD or DYE, and its bases keep their case.
  fprintf(pFile, "BEGIN_SEQUENCE %s 1\nBEGIN_COMMENT\n", soName_.data());
  if (bHasChromatName(soChromatFilename_)) fprintf(pFile, "CHROMAT_FILE: %s\n", soChromatFilename_.data());
  fprintf(pFile, "TIME: %s\n", soPHDTimeStamp_.data());
  if (bPHDHasTraceArrayIndexes_)
    fprintf(pFile, "TRACE_ARRAY_MIN_INDEX: %d\nTRACE_ARRAY_MAX_INDEX: %d\n", nTraceArrayMinIndex_,
            nTraceArrayMaxIndex_);
  if (soChemistry_.length() != 0) fprintf(pFile, "CHEM: %s\n", soChemistry_.data());
  fputs("END_COMMENT\nBEGIN_DNA\n", pFile);
  {
    // Here the read is turned back before END_SEQUENCE is written; only the DNA, the items and the
    // tags need the sequencing direction.
    sequencingDirection direction(this);
    writeDnaLines(this, pFile, false);
    for (int n = 0; n < aWholeReadItems_.length(); ++n)
      aWholeReadItems_[n]->writeWholeReadItemToPHDFile(pFile);
    writeTagsToPhdFile(pFile);
  }
  fputs("END_SEQUENCE\n", pFile);
  // Errors from any of the writes above are caught once here, after a flush.
  throwIfStreamFailed(pFile, RWCString("could not write read ") + soName_ + " to the phd ball");
}

// ---- FASTA ----

void Fragment::writeReadToFasta(FILE* pBases, FILE* pQualities, bool bUseOmbryCalls) {
  // Asking for the base caller's calls requires the kept copy to exist.
  if (bUseOmbryCalls) VEK_ASSERT(pSeqOmbryCalledBases_);
  fprintf(pBases, ">%s", soName_.data());
  if (bHasChromatName(soChromatFilename_)) fprintf(pBases, " CHROMAT_FILE: %s", soChromatFilename_.data());
  // The phd file name is given when known; otherwise the read's version is given.
  if (soPHDFilename_.length() != 0)
    fprintf(pBases, " PHD_FILE: %s", soPHDFilename_.data());
  else
    fprintf(pBases, " VERSION: %d", nVersion_);
  if (soChemistry_.length() != 0) fprintf(pBases, " CHEM: %s", soChemistry_.data());
  if (soDye_.length() != 0) fprintf(pBases, " DYE: %s", soDye_.data());
  fprintf(pBases, " TIME: %s\n", soPHDTimeStamp_.data());
  fprintf(pQualities, ">%s\n", soName_.data());

  const Sequence* pSeq = bUseOmbryCalls ? pSeqOmbryCalledBases_ : this;
  const int nLength = pSeq->length();
  int nWritten = 0;
  // Pads are neither written nor counted. A break comes before every 51st, 101st, … base, so 120
  // bases give lines of 50, 50 and 20, with no empty line at the end. Each quality is preceded by
  // a blank.
  auto writeOne = [&](const Ntide& nt, bool bComplement) {
    if (nt.bIsPad()) return;
    if (nWritten != 0 && nWritten % 50 == 0) {
      fputc('\n', pBases);
      fputc('\n', pQualities);
    }
    fputc(bComplement ? cComplementBase(nt.cBase_) : nt.cBase_, pBases);
    fprintf(pQualities, " %d", (int)nt.ucQuality_);
    ++nWritten;
  };
  // A complemented read is walked from its end with each base complemented, so both files come out
  // in sequencing direction. This works on either sequence without turning the read.
  if (bComplemented_) {
    for (int n = nLength; n >= 1; --n) writeOne((*pSeq)[n], true);
  } else {
    for (int n = 1; n <= nLength; ++n) writeOne((*pSeq)[n], false);
  }
  // A read with no unpadded bases still gets its header line followed by an empty line.
  fputc('\n', pBases);
  fputc('\n', pQualities);
  throwIfStreamFailed(pBases, RWCString("could not write the bases of read ") + soName_);
  throwIfStreamFailed(pQualities, RWCString("could not write the qualities of read ") + soName_);
}
