#ifndef REWRITEREFERENCE_H
#define REWRITEREFERENCE_H

// -rewriteReference: new reference FASTA files in which every region the
// user edited (a contig named reference_start_end of an edited ace file)
// is replaced by the contig's unpadded consensus, and a new reference list
// naming them. The reference list's lines are grouped by the FASTA file
// they name (by inode, so two spellings of one file are one group); a file
// without edits keeps its name; an edited one is written as its name
// followed by ".new", streamed, and takes that name only when whole. Edits
// whose reference sequence is in no listed file are reported and end the
// run with status 1 once the rest has been written.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "conversionFiles.h"
#include "filename.h"
#include "rwcstring.h"

struct pieceOfChromosome {
  RWCString soChromosome_;
  int n1ChrPosStart_ = 0;
  int n1ChrPosEnd_ = 0;
  RWCString soBases_;
  FileName filAceFile_;
  bool bApplied_ = false;
  bool operator<(const pieceOfChromosome& o) const {
    return soChromosome_ != o.soChromosome_ ? soChromosome_ < o.soChromosome_ : n1ChrPosStart_ < o.n1ChrPosStart_;
  }
};

class rewriteReference {
 public:
  rewriteReference(const FileName& filReferenceFOF, const FileName& filNewReferenceFOF, const FileName& filAce,
                   const FileName& filAceFileFOF);
  ~rewriteReference();
  rewriteReference(const rewriteReference&) = delete;
  rewriteReference& operator=(const rewriteReference&) = delete;

  void doIt();
  void getAceFileNames();
  void aceFileToPieceOfChromosomes(const FileName& filAce);
  void processEachFastaFile();

  std::vector<RWCString> aAceFiles_;
  std::vector<std::unique_ptr<pieceOfChromosome>> aPieces_;

 private:
  void processChangedFastaFile(const FileName& filFasta);
  void handleChromosome(const RWCString& soName, RWCString& soHeader, bool bChanged);
  int nNextCharacter();
  void skipBasesTo(int n1Last, const char* szEndOfFile, const char* szNextSequence, int n1First, int n1ShownLast);
  void writeUnchangedBases(int n1First, int n1Last);
  void writeUnchangedBasesToEnd(int n1First, RWCString& soHeader);
  void writePieceOfChromosome(const pieceOfChromosome* pPiece);

  FileName filReferenceFOF_;
  FileName filNewReferenceFOF_;
  FileName filAce_;
  FileName filAceFileFOF_;
  std::unique_ptr<conversionOutput> pNewReferenceFOF_;
  FILE* pOldFasta_ = nullptr;
  std::unique_ptr<conversionOutput> pNewFasta_;
  std::vector<RWCString> aChangedChromosomes_;
  int n1ChrPosLastRead_ = 0;
  int nLastCharacter_ = '\n';
  std::string sOut_;
};

// The editor's save: appends "EDITED <full path of the saved ace file>" to
// the list of edited ace files (a name not beginning with "/" is taken
// from "../../").
void writeToRewriteReferenceFile(const FileName& filSavedAceFile, const FileName& filList);

// Makes the editor's save append to the list named by -calledFromLumrak.
void installRewriteReferenceHook();

#endif
