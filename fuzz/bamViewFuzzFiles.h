#ifndef FUZZ_BAMVIEWFUZZFILES_H
#define FUZZ_BAMVIEWFUZZFILES_H

// What the BAM view's file-of-files targets share: an indexed BAM file
// (a.bam, against chr1 and chr2 of 300 bases) and a FASTA file of both
// references (refs.fa) in the project's edit_dir, and a scope that runs
// a reader from edit_dir, as the program runs, so that the relative names
// of a file of files resolve there.

#include <string>

// Writes a.bam, its index and refs.fa once per process.
void writeBamViewFuzzFiles();

class inEditDir {
  std::string soWas_;

 public:
  inEditDir();
  ~inEditDir();
  inEditDir(const inEditDir&) = delete;
  inEditDir& operator=(const inEditDir&) = delete;
};

#endif
