// Readers of the digest's vector FASTA file and gel sizes file.

#include "digestInputFiles.h"
#include "fopenForReading.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bReadLongLine.h"
#include "digestForOneEnzyme.h"
#include "filename.h"
#include "modelParameters.h"
#include "sequenceUtilities.h"
#include "sorvelParameters.h"
#include "vek_exception.h"

namespace {

RWCString soAtLine(int nLine) { return " at line " + RWCString((long)nLine); }

// Opens the file for reading or fails with the message of a missing or
// unreadable file.
FILE* pOpenDigestFile(const RWCString& soPath) {
  FILE* pFile = fopenForReading(soPath.data());
  if (pFile) return pFile;
  // errno is saved at once, before the existence check below can change it.
  const int nErrno = errno;
  // A missing file and an unreadable one get different messages.
  if (!FileName(soPath).bFileByThisNameExists()) throw InputDataError("there is no file " + soPath);
  throw InputDataError("could not open file " + soPath + "\nsince error = " + RWCString((long)nErrno) +
                       " which means " + strerror(nErrno));
}

// This closes the file on every exit, including exceptions. It needs a non-null file, which
// pOpenDigestFile guarantees because it either returns one or throws.
class closeFile {
 public:
  explicit closeFile(FILE* p) : p_(p) {}
  ~closeFile() { fclose(p_); }
  closeFile(const closeFile&) = delete;
  closeFile& operator=(const closeFile&) = delete;

 private:
  FILE* p_;
};

// The line without its line end.
RWCString soChomp(const RWCString& soLine) {
  RWCString so = soLine;
  while (so.length() > 0 && (so.cGetLastChar() == '\n' || so.cGetLastChar() == '\r')) so.removeLastChar();
  return so;
}

}  // namespace

void readVectorSequenceFile(const RWCString& soPath, RWCString& soVector, RWCString& soComplementedVector) {
  // The vector is cleared first, so any throw below leaves it empty. The complemented vector is
  // set only on success.
  soVector = "";
  if (soPath.isNull()) throw InputDataError("you must specify a vector sequence file");
  FILE* pFile = pOpenDigestFile(soPath);
  closeFile closer(pFile);
  // The path is recorded as soon as the file opens, before its contents are checked.
  pModelParameters()->filDefaultVectorPathnameForRestrictionFragments_ = soPath;

  RWCString soLine;
  if (!bReadNextWholeLine(soLine, pFile)) throw InputDataError("file " + soPath + " is empty");
  if (soLine.length() == 0 || soLine[0] != '>')
    throw InputDataError("vector file " + soPath +
                         " must be in fasta format which means the first line must be of the form "
                         ">(name of vector\nand subsequent lines must just contain acgt");
  RWCString soBases;
  while (bReadNextWholeLine(soLine, pFile)) {
    RWCString so = soLine;
    // Each sequence line loses all whitespace and is lowercased, so " ACGT nn" becomes "acgtnn".
    // Only a, c, g, t and n are accepted, and a second header line is rejected.
    so.stripAllWhitespaceIncludingInternal();
    so.toLower();
    if (so.length() > 0 && so[0] == '>')
      throw InputDataError("Vector data in " + soPath + " must just be acgt's, but instead contains " +
                           soChomp(soLine) + "\nCould there be more than one vector in this file?  There shouldn't be.");
    if (!so.bContainsOnlyTheseCharacters("acgtn"))
      throw InputDataError("Vector data in " + soPath + " must just be acgt's, but instead contains " +
                           soChomp(soLine));
    soBases += so;
  }
  // The loop ends on both end of file and a read error, so ferror tells the two apart.
  if (ferror(pFile)) throw InputDataError("could not read file " + soPath + " since error = " + strerror(errno));
  // (a file of the header line alone gives an empty vector)
  soVector = soBases;
  soComplementedVector = soComplementSO(soVector);
}

std::map<std::string, std::vector<std::vector<int>>> readActualGelSizes(
    const RWCString& soPath, const RWTValOrderedVector<RWCString>& aSelectedEnzymeNames) {
  std::map<std::string, std::vector<std::vector<int>>> aSizes;
  FILE* pFile = pOpenDigestFile(soPath);
  closeFile closer(pFile);
  pModelParameters()->filRestrictionEnzymesActualFragmentsFile_ = soPath;

  std::vector<std::string> aMissing;
  for (int n = 0; n < aSelectedEnzymeNames.length(); ++n) aMissing.push_back(aSelectedEnzymeNames[n].returnToLower().data());

  // A block starts at a line beginning with '>' and runs until a line reading -1. Lines outside
  // blocks that do not start with '>' are ignored.
  bool bInBlock = false;
  std::vector<int>* pBlock = nullptr;  // null in a block of no selected enzyme
  RWCString soLine;
  int nLine = 0;
  while (bReadNextWholeLine(soLine, pFile)) {
    ++nLine;
    if (!bInBlock) {
      if (soLine.length() == 0 || soLine[0] != '>') continue;  // outside any block
      RWCString soRest = soChomp(soLine).soGetRestOfString(1);
      soRest = soRest.stripWhitespace(RWCString::leading);
      // The name ends at whichever comes first, a space or a tab, so a header "ab\tc d" gives the
      // name "ab". With neither present, the whole rest of the line is the name.
      const int nBlank = soRest.first(' ') >= 0 && (soRest.first('\t') < 0 || soRest.first(' ') < soRest.first('\t'))
                             ? soRest.first(' ')
                             : soRest.first('\t');
      RWCString soName = nBlank >= 0 ? RWCString(soRest(0, nBlank)) : soRest;
      soName.toLower();
      bInBlock = true;
      pBlock = nullptr;
      // Each selected name is consumed by the first block that matches it. A block for an
      // unselected name, or a later block for an already-used name, keeps pBlock null.
      for (size_t n = 0; n < aMissing.size(); ++n)
        if (aMissing[n] == soName.data()) {
          fprintf(stderr, "found %s in aTempSelectedEnzymeNames \n", soName.data());
          aMissing.erase(aMissing.begin() + n);
          // a name selected twice takes a block for each time
          std::vector<std::vector<int>>& aBlocks = aSizes[soName.data()];
          aBlocks.emplace_back();
          pBlock = &aBlocks.back();
          break;
        }
      continue;
    }
    RWCString so = soChomp(soLine).stripWhitespace(RWCString::both);
    // Inside a block, every line other than -1 must be a size, so an empty line there is rejected
    // as not numeric.
    if (so == "-1") {
      bInBlock = false;
      continue;
    }
    // an integer, with an optional sign
    const char* sz = so.data();
    // One leading sign is allowed, so "+12" passes. A lone "-" has no digits and fails.
    const char* p = sz + ((*sz == '-' || *sz == '+') ? 1 : 0);
    bool bNumeric = *p != '\0';
    for (; *p; ++p)
      if (*p < '0' || *p > '9') bNumeric = false;
    if (!bNumeric) throw InputDataError(so + " is not numeric but should be the fragment size in file " + soPath);
    errno = 0;
    const long long llSize = strtoll(sz, nullptr, 10);
    // "-5" passes the digit check but fails here. Values too large for a long long set ERANGE.
    if (errno == ERANGE || llSize < 1 || llSize > nMaxGelFragmentSize)
      throw InputDataError("fragment size " + so + " in file " + soPath + soAtLine(nLine) +
                           " must be from 1 to " + RWCString((long)nMaxGelFragmentSize));
    // Sizes in a block of an unselected enzyme are still checked, but they are not kept.
    if (pBlock) pBlock->push_back((int)llSize);
  }
  if (ferror(pFile)) throw InputDataError("could not read file " + soPath + " since error = " + strerror(errno));
  // Any selected name with no block makes the whole file fail, listing every missing name.
  if (!aMissing.empty()) {
    RWCString soMessage = "problem: the actual fragment sizes file " + soPath +
                          " did not contain data for the following enzymes: ";
    for (const std::string& s : aMissing) soMessage += RWCString(s.c_str()) + " ";
    throw InputDataError(soMessage);
  }
  return aSizes;
}

void readActualGelSizesFile(const RWCString& soPath, const RWTValOrderedVector<RWCString>& aSelectedEnzymeNames,
                            RWTPtrOrderedVector<digestForOneEnzyme>& aDigests) {
  // An unset path leaves every digest's measured fragments as they are.
  if (soPath.isNull()) return;
  const std::map<std::string, std::vector<std::vector<int>>> aSizes = readActualGelSizes(soPath, aSelectedEnzymeNames);
  // The whole file was good: now the digests of each name take its blocks,
  // the first digest the first block, a second digest of the same enzyme
  // (selected twice) the second. Every digest is found before any changes.
  std::vector<std::pair<digestForOneEnzyme*, const std::vector<int>*>> aToFill;
  for (const auto& name : aSizes) {
    size_t nBlock = 0;
    for (int n = 0; n < aDigests.length() && nBlock < name.second.size(); ++n)
      if (aDigests[n]->soEnzymeName_.returnToLower() == name.first.c_str())
        aToFill.push_back({aDigests[n], &name.second[nBlock++]});
    // If fewer digests share a name than there are blocks for it, the error is thrown before any
    // digest has changed. Digests beyond the number of blocks keep their old measured fragments.
    if (nBlock < name.second.size())
      throw InputDataError("program inconsistency for enzyme " + RWCString(name.first.c_str()) + " in file " + soPath);
  }
  // Digests change only after every block has found a digest.
  for (const auto& fill : aToFill) fill.first->setActualFragmentSizes(*fill.second);
}
