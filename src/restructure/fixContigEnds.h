#ifndef FIXCONTIGENDS_H
#define FIXCONTIGENDS_H

// The batch mode -fixContigEnds: repairs the right and then the left end of
// every contig (or of the ends a contig-ends file lists) and writes the
// assembly as the next numbered version. An end that cannot be repaired is
// left as it was; when one failed after its contig had begun to change,
// nothing is saved.

#include <set>
#include <string>

#include "filename.h"
#include "rwcstring.h"

class Contig;

class fixContigEnds {
 public:
  FileName filAceFile_;
  FileName filNewAceFile_;
  FileName filContigEndsFOF_;
  std::set<std::string> aDesiredContigEnds_;  // "name left" / "name right"
  int nEndsThatFailed_ = 0;
  bool bAssemblyLeftChanged_ = false;  // a failure came half-way through a repair

  fixContigEnds(const FileName& filAceFile, const FileName& filNewAceFile, const FileName& filContigEndsFOF)
      : filAceFile_(filAceFile), filNewAceFile_(filNewAceFile), filContigEndsFOF_(filContigEndsFOF) {}

  // The whole run; its exit status tells whether every wanted end was
  // handled (1 when one failed).
  void doIt();
  void saveDesiredContigEnds();
  void doItMore();
  // bLog: a contig with too few reads is logged as ignored
  bool bWantThisContigEnd(const RWCString& soContigName, int nWhichEnd, Contig* pContig, bool bLog = true);
  void saveAssembly();
};

#endif
