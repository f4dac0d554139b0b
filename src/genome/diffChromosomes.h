#ifndef DIFFCHROMOSOMES_H
#define DIFFCHROMOSOMES_H

// -diffChromosomes: compares the SNP-annotated chromosomes of the current
// directory (here) with those of the same names in another directory
// (there), showing the reference chromosomes two levels up (orig) for
// context. Every position where the two texts differ is reported with 25
// positions on either side, except where both carry the same deletion
// placed differently within 50 positions.

#include <string>
#include <vector>

class commandLineOptions;

class diffChromosomes {
 public:
  // This tool's own table of deletion letters: E, F, I, J.
  static void setDeletionTable();

  explicit diffChromosomes(const std::string& soOtherDirectory) : soOtherDirectory_(soOtherDirectory) {}
  void doIt();

  struct deletion {
    int n1Start = 0;
    int nLength = 0;
    int nMatchingIndex = -1;
    bool bMatched = false;
  };

 private:
  void compareOneChromosome(const std::string& soName);
  std::string soOtherDirectory_;
  std::string soHere_, soThere_, soOrig_;
};

void runDiffChromosomes(const commandLineOptions& options);

#endif
