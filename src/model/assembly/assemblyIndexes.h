#ifndef ASSEMBLYINDEXES_H
#define ASSEMBLYINDEXES_H

// Name indexes of the assembly: reads by template, templates by name or
// library, singlets by template. Each is a pointer vector filled in any
// order, sorted by its owner, checked after sorting and searched by binary
// search. They never own their elements. (Reads by read name live with the
// contig's read lists.)

#include "rwcstring.h"
#include "rwtptrorderedvector.h"

class LocatedFragment;
class subcloneTTemplate;
class singletInfo;

class readsSortedByTemplateName : public RWTPtrOrderedVector<LocatedFragment> {
 public:
  readsSortedByTemplateName(size_t nCapacity, const char* szName)
      : RWTPtrOrderedVector<LocatedFragment>(nCapacity, szName) {}
  // template name, then read name
  static int cmp2(const LocatedFragment** pp1, const LocatedFragment** pp2);
  void resort2();
  bool bIsSorted2();
};

class templatesSortedByName : public RWTPtrOrderedVector<subcloneTTemplate> {
 public:
  templatesSortedByName(size_t nCapacity, const char* szName)
      : RWTPtrOrderedVector<subcloneTTemplate>(nCapacity, szName) {}
  static int cmp2(const subcloneTTemplate** pp1, const subcloneTTemplate** pp2);
  // index of the template of that name, else of the first greater one, else -1
  int nFindIndexOfMatchOrSuccessor2(const RWCString& soTemplate) const;
  // first index of the run of templates of that name, -1 when none
  int nFindFirstOccurrenceOfMatch(const RWCString& soTemplate);
};

class singletsSortedByTemplateName : public RWTPtrOrderedVector<singletInfo> {
 public:
  singletsSortedByTemplateName(size_t nCapacity, const char* szName)
      : RWTPtrOrderedVector<singletInfo>(nCapacity, szName) {}
  // template name, then read name
  static int cmp2(const singletInfo** pp1, const singletInfo** pp2);
  void resort2();
  bool bIsSorted2();
  int nFindIndexOfMatchOrSuccessor2(const RWCString& soTemplate) const;
  int nFindFirstOccurrenceOfMatch(const RWCString& soTemplate);
};

class templatesSortedByLibrary : public RWTPtrOrderedVector<subcloneTTemplate> {
 public:
  templatesSortedByLibrary(size_t nCapacity, const char* szName)
      : RWTPtrOrderedVector<subcloneTTemplate>(nCapacity, szName) {}
  static int cmp2(const subcloneTTemplate** pp1, const subcloneTTemplate** pp2);
  void resort2();
  bool bIsSorted2();
};

#endif
