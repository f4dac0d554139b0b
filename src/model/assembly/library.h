#ifndef LIBRARY_H
#define LIBRARY_H

// The libraries the project's subclone templates come from, as the libraries
// file names them ("LIB{" blocks), with the insert sizes the finishing
// analyses measure reads against. The list lives in the parameter object
// (pListOfLibraries_) from the moment a mode reads the file.

#include <cstdio>

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class library {
 public:
  RWCString soName_;
  int nInsertSizeFromFile_ = 0;     // "avgInsertSize:"
  int nMaxInsertSize_ = 0;          // "maxInsertSize:" until the read pairs give a better one
  int nMaxInsertSizeFromFile_ = 0;  // "maxInsertSize:" as read; 0 when not from the file
  bool bSingleStranded_ = false;    // "stranded: single"
  int nMeanInsertSize_ = -2;        // -2: not computed yet
  int nStdDevInsertSize_ = -2;
  double dSumOfInsertSizes_ = 0.0;
  double dSumOfSquaresOfInsertSizes_ = 0.0;
  int nNumberOfFwdRevPairs_ = 0;
  bool bUsingFwdRevPairs_ = false;
  int nNumberOfReads_ = 0;
  double dCost_ = 0.0;  // "cost:"
  int nALittleLessThanAverageInsertSize_ = -2;
  int nAverageInsertSize_ = -2;

  // The pair sums gathered so far into the mean, deviation and the insert
  // sizes to use (from the pairs when there are enough, else from the file).
  void finalProcessingOfInsertSize();
  // Raises the run's maximum insert size of a subclone to this library's.
  void increasePrimersMaxInsertSizeOfASubcloneIfNecessary();
};

class listOfLibraries {
 public:
  RWTPtrOrderedVector<library> aLibraries_;

  explicit listOfLibraries(const char* szContainerName) : aLibraries_(0, szContainerName) {}
  ~listOfLibraries();
  listOfLibraries(const listOfLibraries&) = delete;
  listOfLibraries& operator=(const listOfLibraries&) = delete;

  // Reads the file named by the setting primersLibrariesInfoFile and sorts
  // the list by name. A file that cannot be opened leaves the list empty
  // (with a note on the run's output, except in the editor); a malformed
  // block throws InputDataError, the libraries before it staying in the list.
  void parseLibraryFile();
  void sortLibrariesByName();
  bool bAreLibrariesSortedByName() const;
  // The library of that exact name, or null.
  library* pFindLibraryByName(const RWCString& soLibraryName) const;

 private:
  void parseLibraryBlock(FILE* pFile, const RWCString& soPath, int& nLine, RWCString& soLine);
};

// Makes the parameter object's list of libraries and reads the libraries
// file into it, unless that was done already. The name is the list's in
// the containers' error texts: the editor's start names itself.
void readLibrariesFileIfNotRead(const char* szContainerName = "pCP->pListOfLibraries_->aLibraries_");

#endif
