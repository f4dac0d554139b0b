#ifndef SNPGENOME_H
#define SNPGENOME_H

// -snpGenome: a SNP-annotated copy of every chromosome of a genome. Each
// base touched by an accepted record of a UCSC SNP table carries a code
// letter (substitutions as IUPAC letters, deleted bases as E F I J); beside
// each copy a conversion table, and for the whole run filteredSnps.txt, one
// line per coded base. One chromosome is held in memory at a time.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "safeOutputFile.h"

class commandLineOptions;

class snpGenome {
 public:
  snpGenome(const std::string& soSnpTable, const std::string& soGenomeTable, const std::string& soValid);
  snpGenome(const snpGenome&) = delete;
  snpGenome& operator=(const snpGenome&) = delete;
  ~snpGenome();

  void doIt();

  // The FASTA path and the SNP-annotated path of a chromosome, from the
  // first genome table line whose first field is soChromosome.
  void getPathsFromChromosome(const std::string& soChromosome, std::string& filFastaPath,
                              std::string& filSnpChromosomePath, bool& bFound) const;
  bool bIsThisValidationFieldAnExcludedOne(const std::string& soValid);
  // Writes the conversion table of a finished SNP-annotated chromosome.
  void writeConversionTable(const std::string& filSnpChromosomePath);

 private:
  struct record;
  [[noreturn]] void throwBadRecord(const record& r, const std::string& soWhat, int nSourceLine) const;
  void readInputLists();
  void openChromosome(const std::string& soChromosome, const std::string& soFasta, const std::string& soSnpPath);
  void closeChromosome();
  bool bAcceptRecord(record& r);
  void placeRecord(record& r);
  void printSummary();
  void copyChromosomesWithoutSnps();

  std::string soSnpTable_;
  std::string soGenomeTable_;
  std::string soValid_;
  std::vector<std::string> aExcludedValidations_;
  bool bExcludedSorted_ = false;
  std::vector<std::string> aGenomeTableLines_;

  // the chromosome open now
  std::string soCurrentChromosome_;
  std::string soCurrentFasta_;
  std::string soCurrentSnpPath_;
  std::unique_ptr<safeOutputFile> pSnpChromosomeOut_;  // replaces its target when the chromosome is done
  FILE* pSnpChromosome_ = nullptr;                     // its stream
  std::string soChromosomeBases_;  // index 0 a blank, i the base at position i
  std::string soAnnotated_;
  std::vector<std::string> aRSNames_;
  std::vector<int> aRSNameIndexes_;
  std::vector<std::string> aProcessedChromosomes_;
  std::unique_ptr<safeOutputFile> pFilteredSnpsOut_;
  FILE* pFilteredSnps_ = nullptr;

  long nNumberOfSnpRecordsRead_ = 0;
  long nNumberPassingValidationFilter_ = 0;
  long nNumberPassingWeightFilter_ = 0;
  long nSnpLinesOfWantedChromosomes_ = 0;
  long nSingleExact_ = 0;
  long nDeletions_ = 0;
  long nPassingMostFilters_ = 0;
  long nPassingOverlapFilter_ = 0;
  long nPassingWantedChromosomeFilter_ = 0;
  long nEntriesIgnoredDueToAlleleNotContainingReference_ = 0;
  long nFinalFiltered_ = 0;
  long nFilteredDeletions_ = 0;
  long nFilteredSubstitutions_ = 0;
  long nDeletionsMoved_ = 0;
  long nSingleButNotExact_ = 0;
  long nSingleIgnoredBecauseAlleleIsStrange_ = 0;
  long nDeletionAlleleBasesNotMatchingUCSC_ = 0;
  long nPassingMostFiltersSingle_ = 0;
  long nPassingMostFiltersDeletion_ = 0;
  long nDeletionAllelesBothNotEmpty_ = 0;
  long nDeletionAlleleBasesNotACGT_ = 0;
  long nMultipleSnpsSameLocation_ = 0;
  long nMultipleSubsSnpsSameLocation_ = 0;
};

void runSnpGenome(const commandLineOptions& options);

#endif
