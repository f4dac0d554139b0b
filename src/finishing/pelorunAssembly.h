#ifndef PELORUNASSEMBLY_H
#define PELORUNASSEMBLY_H

// The assembly-wide services of automatic finishing: the experiment tags
// that earlier runs left in the ace file, the experiments chosen in this run
// in their fixed order and the summary files, the reads and singlets that
// came back from earlier experiments, the set-up passes over every contig,
// and the optional debug lists of templates and primers to follow.

#include <functional>

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class Assembly;
class Contig;
class LocatedFragment;
class experiment;
class pelorunExpTag;
class singletInfo;
class subcloneTTemplate;
struct primerType;

// A read whose phd file names an experiment id.
class expidAndLocatedFragment {
 public:
  int nExpID_ = 0;
  LocatedFragment* pLocFrag_ = nullptr;
};

// The pelorunExp tags of one universal-primer read kind, sorted by their
// (one) template name. Does not own the tags.
class universalPrimerPelorunExpTagsSortedByTemplateName : public RWTPtrOrderedVector<pelorunExpTag> {
 public:
  universalPrimerPelorunExpTagsSortedByTemplateName(size_t nCapacity, Assembly* pAssembly)
      : RWTPtrOrderedVector<pelorunExpTag>(nCapacity, "universalPrimerPelorunExpTagsSortedByTemplateName"),
        pAssembly_(pAssembly) {}
  // every pelorunExp tag of the kind, in assembly and tag order, then sorted
  void fillThyself(bool bForwards);
  void resort2();
  static int cmp2(const pelorunExpTag** pp1, const pelorunExpTag** pp2);
  bool bIsSorted2();
  // the index of a tag of that template, else of the first greater one;
  // -1 when there is none
  int nFindIndexOfMatchOrSuccessor2(const RWCString& soTemplate) const;
  // the first index of the tags of that template, -1 when none
  int nFindFirstOccurrenceOfMatch(const RWCString& soTemplate) const;

 private:
  Assembly* pAssembly_;
};

// The key of a tag in the lists above: its first template name.
const RWCString& soPelorunExpTagTemplate(const pelorunExpTag* pTag);

// ---- experiment tags of earlier runs ----
int nGetNumberOfForwardUniversalPrimerPelorunExpTags(Assembly* pAssembly);
int nGetNumberOfReverseUniversalPrimerPelorunExpTags(Assembly* pAssembly);
// Makes and fills the assembly's two sorted lists.
void makeUniversalPrimerPelorunExpTagLists(Assembly* pAssembly);
universalPrimerPelorunExpTagsSortedByTemplateName* pForwardUniversalPrimerPelorunExpTags(Assembly* pAssembly);
universalPrimerPelorunExpTagsSortedByTemplateName* pReverseUniversalPrimerPelorunExpTags(Assembly* pAssembly);
bool bHasUniversalPrimerReadBeenTriedBeforeByPelorun(Assembly* pAssembly, subcloneTTemplate* pTemplate,
                                                     int nReadType);
bool bIsThereAnPelorunExpTagForThisReverse(Assembly* pAssembly, const RWCString& soTemplateName,
                                           pelorunExpTag*& pTag);

// ---- chosen experiments and the summary files ----
int cmpChosenExperiments(const experiment** ppExp1, const experiment** ppExp2);
bool bAreChosenExperimentsSorted(Assembly* pAssembly);
void sortChosenExperiments(Assembly* pAssembly);
// Writes the headers and one line per chosen experiment into the summary
// files and the navigation file, then closes them.
void createExpSummaryFiles(Assembly* pAssembly);

// ---- reads of earlier experiments ----
// What came back for one id of an experiment tag: a read in a contig, a
// singlet, or neither.
struct pelorunExpReturn {
  int nExpID = 0;
  LocatedFragment* pRead = nullptr;
  singletInfo* pSinglet = nullptr;
};
// Judges one tag with what came back for its ids, writing to the run's
// output; installed by the finishing engine. Without one, each id is
// listed with where it was found.
using evaluateExperimentTagFunction =
    std::function<void(pelorunExpTag* pTag, const RWTPtrOrderedVector<pelorunExpReturn>& aReturns)>;
void setEvaluateExperimentTag(evaluateExperimentTagFunction fn);

void checkPelorunReads(Assembly* pAssembly);
bool bFoundExpInAssembly(Assembly* pAssembly, int nExpID, LocatedFragment*& pRead);
bool bFoundExpInSinglets(Assembly* pAssembly, int nExpID, singletInfo*& pSinglet);
bool bIsThisUniversalPrimerReadInSinglets(Assembly* pAssembly, int nReadType, const RWCString& soTemplateName);
// Makes the phd reader record every read whose phd file names an experiment
// id in the assembly being loaded.
void collectExpidReadsWhileLoading();

// ---- debug lists ----
void setPelorunDebugUniversalPrimersFile(Assembly* pAssembly);
void setPelorunDebugCustomPrimersFile(Assembly* pAssembly);
bool bFoundPelorunDebugRead(Assembly* pAssembly, const experiment* pExperiment);
bool bFoundPelorunDebugPrimer(Assembly* pAssembly, const primerType* pPrimer);

#endif
