#ifndef EXPORTSCAFFOLDS_H
#define EXPORTSCAFFOLDS_H

// -exportScaffolds: every scaffold of an assembly as one sequence, the
// consensus of its contigs in scaffold order and orientation joined by a run
// of sorvel.exportScaffoldsNsBetweenContigs "n", optionally trimmed to each
// contig's high-quality segment; written as FASTA with a ".qual" file, or
// as FASTQ (sorvel.exportScaffoldsFastaOrFastq). A FASTA record is written
// in lines of 50, gaps included, so that every line but its last is full;
// the contigs that no scaffold holds are named, with the reason, on
// standard error. The outputs take their
// names only when whole. FASTQ qualities are the consensus qualities as
// error rates say them (98, "unknown", is 0; 99, "edited by hand", is 60),
// at most 93, so that every character is a valid FASTQ quality.

#include <cstdio>
#include <set>

#include "filename.h"
#include "rwcstring.h"
#include "rwtvalorderedvector.h"

class Assembly;
class Contig;

class exportScaffolds {
 public:
  FileName filAce_;
  FileName filScaffoldsFile_;

  exportScaffolds(const FileName& filAce, const FileName& filScaffoldsFile)
      : filAce_(filAce), filScaffoldsFile_(filScaffoldsFile) {}

  void doIt();
  void doItMore();

  // The FASTQ quality of a consensus quality.
  static int nFastqQualityOfConsensusQuality(int nQuality);

 private:
  // The piece of a contig the scaffold takes: its high-quality segment for
  // the allowance, turned as the scaffold lies; empty when it has none.
  static void getPiece(Contig* pContig, double dAllowance, RWCString& soBases, RWTValOrderedVector<int>& aQualities);
  // Names on standard error each contig of the assembly that no scaffold
  // exported holds, with the reason it was left out.
  void tellContigsLeftOut(Assembly* pAssembly, const std::set<const Contig*>& aExported);
};

#endif
