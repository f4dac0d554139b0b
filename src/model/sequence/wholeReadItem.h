#ifndef WHOLEREADITEM_H
#define WHOLEREADITEM_H

// Typed, dated text records: a whole-read item belongs to one read (it is
// kept in the read's phd data as a "WR{" block), a whole-assembly item to the
// whole assembly (kept at the end of the ace file as a "WA{" block).

#include <cstdio>
#include <iosfwd>

#include "rwcstring.h"

class LocatedFragment;

class wholeReadItem {
 public:
  LocatedFragment* pLocFrag_;  // not owned
  RWCString soType_;
  RWCString soSource_;
  RWCString soDate_;
  RWCString soData_;

  wholeReadItem(LocatedFragment* pLocFrag, const RWCString& soType, const RWCString& soSource,
                const RWCString& soDate, const RWCString& soData)
      : pLocFrag_(pLocFrag), soType_(soType), soSource_(soSource), soDate_(soDate),
        soData_(soData) {}

  // Appends the item to its read's list and, for a "contigOrientation"
  // item, also to the list of such items of the read's contig.
  void appendThyself();

  // "WR{", the header line, the data (with a final newline added when it
  // has none), "}" and an empty line. Both forms write the same text.
  void writeWholeReadItemToPHDFile(std::ostream& os) const;
  void writeWholeReadItemToPHDFile(FILE* pFile) const;

  RWCString soGetBlockText() const;
};

class wholeAssemblyItem {
 public:
  RWCString soType_;
  RWCString soSource_;
  RWCString soDate_;
  RWCString soData_;

  wholeAssemblyItem(const RWCString& soType, const RWCString& soSource, const RWCString& soDate,
                    const RWCString& soData)
      : soType_(soType), soSource_(soSource), soDate_(soDate), soData_(soData) {}

  // An empty line, "WA{", the header line, the data (newline added when it
  // has none) and "}".
  void writeWholeAssemblyItemToAceFile(std::ostream& os) const;
  RWCString soGetBlockText() const;
};

#endif
