/*
 * Reads a problems file into navigator entries in one pass over the stream. Header lines start
 * with '@', and each @SQ line among them must have an SN: name and an AS: index equal to its order
 * from 0. The first line not starting with '@' begins the data lines, each split on tabs into
 * name, start, end and description and appended as a bv2GotoItem. A malformed line throws
 * InputDataError quoting that line, and the unique_ptr closes the file on every path, thrown or
 * not.
 */
#include "bvProblemsFile.h"
#include "fopenForReading.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "bIsNumericMaybeWithWhitespace.h"
#include "bReadLongLine.h"
#include "bamView.h"
#include "popupMessages.h"
#include "soGetErrno.h"
#include "vek_exception.h"

#define PROBLEMSFILE_NOTE soBamViewSourceNote("bvProblemsFile.cpp", __LINE__)

namespace {

// The fields of a line between tabs; a run of tabs separates like one.
std::vector<RWCString> aTabFields(const RWCString& soLine) {
  std::vector<RWCString> aFields;
  const char* sz = soLine.data();
  const int nLength = soLine.length();
  int n = 0;
  // Leading, trailing and repeated tabs give no empty fields: a, two tabs, b and a trailing tab
  // yield the two fields a and b, and an empty line yields none.
  while (n < nLength) {
    while (n < nLength && sz[n] == '\t') ++n;
    if (n >= nLength) break;
    const int nStart = n;
    while (n < nLength && sz[n] != '\t') ++n;
    aFields.push_back(RWCString(sz + nStart, static_cast<size_t>(n - nStart)));
  }
  return aFields;
}

const char szSQForm[] = "line should be of the form @SQ(tab)SN:(reference_name)(tab)AS:(index)";
const char szDataForm[] =
    "line should be of form (reference name)(tab)(ref start)(tab)(ref end)(tab)(+ or -)(tab)"
    "(description of problem) ";

}  // namespace

void readProblemsFile(const FileName& filProblems, const bamView& bv, bv2GotoItemList& aItems) {
  FILE* pFile = fopenForReading(filProblems.data());
  if (!pFile)
    throw InputDataError("could not open file " + filProblems + " due to error " + soGetErrno() +
                         soBamViewOpenFailureNote("bvProblemsFile.cpp", __LINE__));
  std::unique_ptr<FILE, int (*)(FILE*)> closer(pFile, fclose);

  RWCString soLine;
  int nSQLines = 0;
  bool bHaveDataLine = false;
  while (bReadNextWholeLine(soLine, pFile)) {
    // An empty line, like any line not starting with '@', ends the header; it stays in soLine and
    // is the first line the data loop parses.
    if (soLine.isNull() || soLine[0] != '@') {
      bHaveDataLine = true;
      break;
    }
    // Other header lines, such as the @CO lines, are skipped without checks.
    if (!soLine.bStartsWith("@SQ")) continue;
    const std::vector<RWCString> aFields = aTabFields(soLine);
    // @SQ must be the whole first field, so a line such as @SQX or @SQ followed by a blank instead
    // of a tab is refused.
    if (aFields.empty() || aFields[0] != "@SQ")
      throw InputDataError(RWCString(szSQForm) + " but @SQ is not followed by a tab: " + soLine +
                           PROBLEMSFILE_NOTE);
    RWCString soName;
    // -666 can never equal the count of @SQ lines, which starts at 0, so an @SQ line without AS:
    // fails the sequence check below.
    int nIndex = -666;
    for (size_t n = 1; n < aFields.size(); ++n) {
      if (aFields[n].bStartsWith("SN:")) {
        soName = aFields[n].soGetRestOfString(3);
        soName.stripTrailingWhitespaceFast();
      } else if (aFields[n].bStartsWith("AS:")) {
        if (!bIsNumericMaybeWithWhitespace(RWCString(aFields[n].soGetRestOfString(3)), nIndex))
          throw InputDataError(RWCString(szSQForm) + " but index is not numeric \nline= " +
                               soLine + " file " + filProblems + PROBLEMSFILE_NOTE);
      }
    }
    if (soName.isNull())
      throw InputDataError(RWCString(szSQForm) + " but can't find SN: after @SQ(tab)\nline = " +
                           soLine + " file: " + filProblems + PROBLEMSFILE_NOTE);
    // The k-th @SQ line, counting from 0, must carry AS:k. These indexes are only checked and
    // never stored; data lines find their reference by name.
    if (nIndex != nSQLines)
      throw InputDataError(RWCString(szSQForm) +
                           " and index values should be sequential starting at 0.  For this "
                           "line, index should be " +
                           RWCString(long(nSQLines)) + " but is not.  line=\n" + soLine +
                           " file: " + filProblems + PROBLEMSFILE_NOTE);
    ++nSQLines;
  }
  // A file with header lines only, or with no lines at all, is refused here.
  if (!bHaveDataLine)
    throw InputDataError(RWCString("could not find any data lines in this file") +
                         PROBLEMSFILE_NOTE);

  do {
    const std::vector<RWCString> aFields = aTabFields(soLine);
    // Fields past the fifth are ignored, and the fourth, the strand, is never checked. Fewer than
    // five fields leave the description empty, which is refused next, so aFields[1] and aFields[2]
    // exist from there on.
    RWCString soDescription = aFields.size() >= 5 ? aFields[4] : RWCString();
    soDescription.stripTrailingWhitespaceFast();
    if (soDescription.isNull())
      throw InputDataError(RWCString(szDataForm) +
                           "but there aren't enough tab-deliminted fields.  Line is:\n" + soLine +
                           PROBLEMSFILE_NOTE);
    int nStart = 0, nEnd = 0;
    if (!bIsNumericMaybeWithWhitespace(aFields[1], nStart))
      throw InputDataError(RWCString(szDataForm) + "but ref start is not numeric.  Line is:\n" +
                           soLine + PROBLEMSFILE_NOTE);
    if (!bIsNumericMaybeWithWhitespace(aFields[2], nEnd))
      throw InputDataError(RWCString(szDataForm) + "but ref end is not numeric.  Line is:\n" +
                           soLine + PROBLEMSFILE_NOTE);
    // -1 means the name is not among the BAM view's references.
    const int nReferenceIndex = bv.nGetReferenceSequenceIndex(aFields[0]);
    if (nReferenceIndex == -1) {
      popupErrorMessageNoFormat("couldn't find reference sequence " + aFields[0] +
                                " in the fof used to display this BAM file so will not navigate "
                                "to it.  Line:\n" +
                                soLine);
      // Inside a do-while, continue jumps to the loop condition, so the next line is still read
      // after the skipped one.
      continue;
    }
    // Start and end are not compared with each other or with the reference's length.
    aItems.append(new bv2GotoItem(nStart, nEnd, nReferenceIndex, soDescription));
  } while (bReadNextWholeLine(soLine, pFile));
}
