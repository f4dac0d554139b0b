#ifndef ADDNEWREADSAUTOMATED_H
#define ADDNEWREADSAUTOMATED_H

// The batch mode -addNewReads: adds the reads whose phd files a file lists,
// aligned by the add-reads script, or each as a contig of its own.

#include "filename.h"

class addNewReads;

class addNewReadsAutomated {
 public:
  FileName filAceFile_;
  FileName filFileOfPhdFiles_;
  FileName filNewAceFile_;
  FileName filTrindleOutput_;
  addNewReads* pAddNewReads_ = nullptr;

  ~addNewReadsAutomated();
  addNewReadsAutomated(const FileName& filAceFile, const FileName& filFileOfPhdFiles, const FileName& filNewAceFile);
  // The whole run; a failure is reported in the log and ends the process
  // with status 1.
  void doIt();
  void parseFileOfReads();
  void addSingleRead(const FileName& filPhdFile);
  void runAddReads2Sorvel();
  void parseAlignmentsAndAddNewReads();
  void saveAssembly();

 private:
  FileName filSaved_;
  void doItMore();
};

#endif
