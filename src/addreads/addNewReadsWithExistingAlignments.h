#ifndef ADDNEWREADSWITHEXISTINGALIGNMENTS_H
#define ADDNEWREADSWITHEXISTINGALIGNMENTS_H

// The batch mode -addReads: adds the reads of alignment files made
// beforehand (each file names the phd balls of its reads in its header).

#include "filename.h"
#include "rwcstring.h"

class addNewReads;

class addNewReadsWithExistingAlignments {
 public:
  FileName filAceFile_;
  FileName filFileOfAlignmentFiles_;
  FileName filNewAceFile_;
  int nChemistry_ = 0;
  addNewReads* pAddNewReads_ = nullptr;

  // An unknown chemistry word throws InputDataError.
  ~addNewReadsWithExistingAlignments();
  addNewReadsWithExistingAlignments(const FileName& filAceFile, const FileName& filNewAceFile,
                                    const FileName& filFileOfAlignmentFiles, const RWCString& soChemistry);
  void doIt();
  void checkThatCanReadAllAlignmentFiles();
  void parseAlignmentsAndAddNewReads();
  void saveAssembly();
};

#endif
