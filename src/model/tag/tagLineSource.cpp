/*
 * Reads tag record lines from an open file, counting them and keeping the last one. When a reader
 * reports a bad record, it turns the report into an InputDataError whose text quotes the file
 * name, the line number and that last line. The ace form and the phd forms differ in heading and
 * in whether the line is quoted.
 */
#include "tagLineSource.h"
#include "soFormat.h"

#include "bReadLongLine.h"
#include "vek_exception.h"

// The count and the kept line change only when a line was read, so a report made at the end of the
// file names the last real line.
bool fileTagLineSource::bReadLine(RWCString& soLine) {
  if (!bReadNextWholeLine(soLine, pFile_)) return false;
  ++nLine_;
  soLastLine_ = soLine;
  return true;
}

void fileTagLineSource::parsePanic(const RWCString& soMessage, int nSourceLine,
                                   const char* szSourceFile) {
  RWCString soText;
  // The report gives the place in the reader where the check failed, then the file position, then
  // the bad line, then the message.
  if (eForm_ == eAceFile) {
    soText += soFormat("ace file error detected from source file %s at %d\n", szSourceFile,
                        nSourceLine);
    soText += soFormat("Error in file %s at line %ld.  Line:\n", soFileName_.data(), nLine_);
  } else {
    soText += soFormat("Error detected from source file %s at %d\n", szSourceFile, nSourceLine);
    soText += soFormat("Error in file %s at line %ld: \n", soFileName_.data(), nLine_);
  }
  soText.append(soLastLine_);
  soText.append('\n');
  soText.append(soMessage);
  soText.append('\n');
  throw InputDataError(soText);
}

void fileTagLineSource::problemPanic(const RWCString& soMessage, int nSourceLine,
                                     const char* szSourceFile) {
  // The ace form makes every kind of report a parsePanic report. The phd forms give a problem
  // report without the bad line.
  if (eForm_ == eAceFile) parsePanic(soMessage, nSourceLine, szSourceFile);
  RWCString soText;
  soText += soFormat("Problem reading file of phd files %s at line %ld detected from source file %s at line %d\n",
                      soFileName_.data(), nLine_, szSourceFile, nSourceLine);
  soText.append(soMessage);
  throw InputDataError(soText);
}

void fileTagLineSource::endOfFilePanic(const RWCString& soMessage, int nSourceLine,
                                       const char* szSourceFile) {
  // As in problemPanic, ace files get the located form; phd files get an end-of-file heading
  // followed by the last line read.
  if (eForm_ == eAceFile) parsePanic(soMessage, nSourceLine, szSourceFile);
  RWCString soText;
  soText += soFormat("End of file from fgets on source file %s at line %d\n", szSourceFile,
                      nSourceLine);
  soText += soFormat("error in phd file %s at line %ld: \n", soFileName_.data(), nLine_);
  soText.append(soLastLine_);
  soText.append('\n');
  soText.append(soMessage);
  soText.append('\n');
  throw InputDataError(soText);
}
