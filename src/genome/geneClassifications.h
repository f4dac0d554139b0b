#ifndef GENECLASSIFICATIONS_H
#define GENECLASSIFICATIONS_H

// -geneClassifications: where each location of a list (chromosome, 1-based
// position, allele) falls in a UCSC knownGene annotation: intergenic,
// intron, splice site, UTR, or a coding base whose allele keeps the amino
// acid, changes it, makes a stop codon or removes one; optionally with the
// position's phyloP conservation score. Writes <locations>.class.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "safeOutputFile.h"

class commandLineOptions;

// -1, 0 or 1: the location (soChromosome, n1Pos) before, at or after the
// start (txStart + 1) of a transcript on soGeneChromosome at txStart.
int nCompareLocations(const std::string& soChromosome, int n1Pos, const std::string& soGeneChromosome,
                      long lTxStart);

class geneClassifications {
 public:
  geneClassifications(const std::string& filGenomicLocations, const std::string& filChromosomesFOF,
                      const std::string& filKnownGene, const std::string& filPhyloFOF);
  geneClassifications(const geneClassifications&) = delete;
  geneClassifications& operator=(const geneClassifications&) = delete;
  ~geneClassifications();

  void doIt();

  // One knownGene line, its columns read once.
  struct knownGene {
    std::string soChrom;
    std::string soStrand;
    long lTxStart = 0, lTxEnd = 0, lCdsStart = 0, lCdsEnd = 0;
    int nExonCount = 0;
    std::string soExonStarts, soExonEnds;
    bool bHasExonEnds = false;
    long nLineNumber = 0;  // in the knownGene table, for messages
  };

  // The classification of one location; public so that tests can classify
  // against a gene table and chromosome text of their own.
  char cFindGeneTypeAllGenes(const std::string& soChromosome, int n1Pos, const std::string& soAllele, char& cRef,
                             char& cVar);
  char cFindGeneType(const std::string& soChromosome, int n1Pos, char cAllele, const knownGene& gene, char& cRef,
                     char& cVar);
  // A gene of the table that cannot be used as the table gives it.
  [[noreturn]] void throwBadGene(const knownGene& gene, const std::string& soWhat, int nSourceLine) const;
  int nFindBeginningOfGenesPossiblyOverlappingPos(const std::string& soChromosome, int n1Pos);
  int nFindIndexOfMatchOrSuccessor(const std::string& soChromosome, int n1Pos);
  static char cCombineGeneTypes(char c1, char c2);
  static const char* szClassWord(char cClass);

  // Test seams: the gene lines and the chromosome's bases (index 0 a blank).
  void addKnownGeneLine(const std::string& soLine, long nLineNumber);
  std::string soChromosomeBases_;

 private:
  void readKnownGene();
  void readFileOfFiles(const std::string& filFOF, std::vector<std::string>& aFiles);
  void startNextChromosome(const std::string& soChromosome);
  void processCurrentLine(const std::string& soChromosome, int n1Pos, const std::string& soAllele);
  void putExonsIntoAnArray(const knownGene& gene);
  // 0 when the coding sequence ends before position c (an incomplete codon)
  long nConvertCodingPositionToChrPos(long nCodingPos);

  std::string filGenomicLocations_;
  std::string filChromosomesFOF_;
  std::string filKnownGene_;
  std::string filPhyloFOF_;
  std::vector<knownGene> aKnownGenes_;
  long lLongestTranscript_ = 0;
  std::vector<std::string> aChromosomeFiles_;
  std::vector<std::string> aPhyloFiles_;
  bool bPlusStrand_ = true;
  std::vector<int> aExonStarts_;
  std::vector<int> aExonEnds_;
  int n1ChrPosCodingRegionStart_ = 0;
  int n1ChrPosCodingRegionEnd_ = 0;
  std::vector<float> aConservationScores_;
  std::string soClassFile_;
  std::unique_ptr<safeOutputFile> pClassFileOut_;  // replaces the class file when all is written
  FILE* pClassFile_ = nullptr;
  long nLocationsLine_ = 0;
};

void runGeneClassifications(const commandLineOptions& options);

#endif
