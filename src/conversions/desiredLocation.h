#ifndef DESIREDLOCATION_H
#define DESIREDLOCATION_H

// One place of the genome whose covering read pairs the read-mapper
// conversion keeps: a single position (with the allele a read must show
// there), two positions that must both be covered, or a window. Read from
// one line of the locations file; placed in the mapper's genomic
// coordinates once the chromosome list is known.

#include <map>
#include <memory>
#include <vector>

#include "rwcstring.h"

class Contig;
class conversionOutput;

class desiredLocation {
 public:
  static const char cMatchOne = 'o';
  static const char cMatchBoth = 'b';
  static const char cMatchWindow = 'w';

  long lGenomicLocationA_ = 0;
  long lGenomicLocationB_ = 0;
  RWCString soChromosome_;
  long l1ChrPosA_ = 0;
  long l1ChrPosB_ = 0;
  char cAlleleA_ = 'n';
  char cAlleleB_ = 'n';
  char cTypeOfMatch_ = cMatchOne;
  bool bMateUnmapped_ = false;
  RWCString soFileName_;
  // the location's own file, named only when the run is done
  std::unique_ptr<conversionOutput> pOutput_;
  bool bWrittenToPhdBallFOF_ = false;
  // depth counting: the changes of depth at genomic positions from A to
  // B + 1, kept only where a read starts or ends after one
  std::map<long, int>* paReadDepth = nullptr;
  Contig* pContig_ = nullptr;

  desiredLocation() = default;
  ~desiredLocation();
  desiredLocation(const desiredLocation&) = delete;
  desiredLocation& operator=(const desiredLocation&) = delete;

  // The location's own file: made the first time (with the header line
  // "# <name>" when bHeader), written on later; it takes its name when the
  // caller commits it.
  conversionOutput& openThyself(bool bHeader);
  // The genomic position where the location ends.
  long lGenomicEnd() const { return cTypeOfMatch_ == cMatchOne ? lGenomicLocationA_ : lGenomicLocationB_; }
};

#endif
