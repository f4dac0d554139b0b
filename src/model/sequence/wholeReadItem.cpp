/*
 * Formats whole-read ("WR{") and whole-assembly ("WA{") items as text blocks and writes them to a
 * stream or a C file. appendThyself registers a read item with its read and, for one kind of item,
 * with the read's contig as well.
 */
#include "wholeReadItem.h"

#include <ostream>

#include "contig.h"
#include "locatedFragment.h"

void wholeReadItem::appendThyself() {
  pLocFrag_->aWholeReadItems_.append(this);
  // The contig list is only updated when the read currently lies in a contig.
  if (soType_ == "contigOrientation" && pLocFrag_->pContig_)
    pLocFrag_->pContig_->aContigWholeReadItems_.append(this);
}

static void appendDataAndNewline(RWCString& so, const RWCString& soData) {
  so += soData;
  // Empty data adds nothing, so the block goes straight from the header line to "}".
  if (!soData.isNull() && soData.cGetLastChar() != '\n') so += "\n";
}

RWCString wholeReadItem::soGetBlockText() const {
  RWCString so = "WR{\n";
  so += soType_ + " " + soSource_ + " " + soDate_ + "\n";
  appendDataAndNewline(so, soData_);
  so += "}\n\n";
  return so;
}

void wholeReadItem::writeWholeReadItemToPHDFile(std::ostream& os) const {
  const RWCString so = soGetBlockText();
  os.write(so.data(), so.length());
}

void wholeReadItem::writeWholeReadItemToPHDFile(FILE* pFile) const {
  const RWCString so = soGetBlockText();
  fwrite(so.data(), 1, so.length(), pFile);
}

RWCString wholeAssemblyItem::soGetBlockText() const {
  RWCString so = "\nWA{\n";
  so += soType_ + " " + soSource_ + " " + soDate_ + "\n";
  appendDataAndNewline(so, soData_);
  so += "}\n";
  return so;
}

void wholeAssemblyItem::writeWholeAssemblyItemToAceFile(std::ostream& os) const {
  const RWCString so = soGetBlockText();
  os.write(so.data(), so.length());
}
