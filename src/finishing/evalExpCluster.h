#ifndef EVALEXPCLUSTER_H
#define EVALEXPCLUSTER_H

// The judgement of one experiment tag of an earlier run: what came back for
// each of its experiment ids (a read in the assembly, a singlet, or
// nothing), and how well the reads served the experiment's purpose. Every
// line goes to the run's output file.

#include <vector>

class LocatedFragment;
class pelorunExpTag;
class singletInfo;

class evalExpCluster {
 public:
  explicit evalExpCluster(pelorunExpTag* pTag) : pPelorunExpTag_(pTag) {}

  pelorunExpTag* pPelorunExpTag_;
  std::vector<LocatedFragment*> apFoundReads_;
  std::vector<int> aExpID_;
  std::vector<int> aExpStatus_;  // 1 not found, 2 in the assembly, 4 among the singlets
  std::vector<singletInfo*> apFoundSinglets_;

  void addFoundReadInAssembly(int nExpID, LocatedFragment* pRead);
  void addFoundReadInSinglets(int nExpID, singletInfo* pSinglet);
  void addNotFoundRead(int nExpID);
  void evaluate();
  void evaluateFlankGapExperiment(int nIndex);
};

// The tag's expected high-quality region in the present assembly.
void getUnpaddedHighQualityRegion(pelorunExpTag* pTag, int& nStart, int& nEnd, int& nStartClipped, int& nEndClipped,
                                  bool& bOffConsensus);
void evaluateExperimentCluster(pelorunExpTag* pTag);
void howWellDidExpClusterFixErrors(pelorunExpTag* pTag);
void howWellDidExpClusterExtendContig(pelorunExpTag* pTag);
void howWellDidExpClusterCoverSingleSubcloneBases(pelorunExpTag* pTag);

// Installs the evaluation into the run's check of earlier experiments.
void installExperimentEvaluation();

#endif
