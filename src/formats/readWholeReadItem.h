#ifndef READWHOLEREADITEM_H
#define READWHOLEREADITEM_H

// Reading one "WR{" block of a read's phd data. "primer" and "template"
// items set the read's fields and make no item; "expid", "referenceSequence"
// and "bam" items act on the read and its contig or assembly and are kept;
// all other items are kept unchanged.

#include <cstdio>

#include "filename.h"
#include "phdReaderState.h"
#include "rwcstring.h"

class LocatedFragment;
class wholeReadItem;

// pFile stands after the "WR{" line; soFile names it in messages. Sets
// pItem to a new item (not attached to the read) or to null.
void readWholeReadItem(FILE* pFile, const FileName& soFile, LocatedFragment* pLocFrag,
                       wholeReadItem*& pItem);

// The item reader's line buffer on this thread (each thread has its own).
phdLineBuffer& getWholeReadItemLine();

// While one lives on a thread, readWholeReadItem there refuses (throws) any
// item but the primer and template ones, before it reads the item's data:
// a reader working ahead on a copy of a read takes only what sets fields.
class wholeReadItemsIntoFieldsOnly {
 public:
  wholeReadItemsIntoFieldsOnly();
  ~wholeReadItemsIntoFieldsOnly();
  wholeReadItemsIntoFieldsOnly(const wholeReadItemsIntoFieldsOnly&) = delete;
  wholeReadItemsIntoFieldsOnly& operator=(const wholeReadItemsIntoFieldsOnly&) = delete;
};

// The typed parsers, over the first nLines (0..3) data lines of the item
// just read.
void parsePrimerWRItem(int nLines, LocatedFragment* pLocFrag, const RWCString& soFile);
void parseTemplateWRItem(int nLines, LocatedFragment* pLocFrag, const RWCString& soFile);
void parseExpidWRItem(int nLines, LocatedFragment* pLocFrag, const RWCString& soFile);
void parseBamWRItem(int nLines, LocatedFragment* pLocFrag, const RWCString& soFile);

// Shared with the phd-ball-to-FASTA reader, which reads items into header
// words instead of records.
struct wholeReadItemReaderState {
  RWCString soHeaderLine_;  // the header line as read
  RWCString soType_;
  RWCString soSource_;
  RWCString soDate_;
  RWCString soDataLine_[3];
};
wholeReadItemReaderState& getWholeReadItemReaderState();

// All the item reader keeps on a thread: its line, and the header's words
// and data lines of the item it reads.
struct wholeReadItemReaderKept {
  phdLineBuffer line;
  wholeReadItemReaderState state;
};

// While one lives, the item reader on its thread works with kept instead of
// what it had: items read on the thread for other work (a chunk of a ball
// read ahead by the reading thread itself while it waits, in the middle of
// an item of its own) leave the item being read as it was.
class wholeReadItemReaderSetAside {
 public:
  explicit wholeReadItemReaderSetAside(wholeReadItemReaderKept& kept);
  ~wholeReadItemReaderSetAside();
  wholeReadItemReaderSetAside(const wholeReadItemReaderSetAside&) = delete;
  wholeReadItemReaderSetAside& operator=(const wholeReadItemReaderSetAside&) = delete;

 private:
  wholeReadItemReaderKept* pBefore_;
};

// Splits the header line into type, source and date; returns the message
// for a missing word (empty when all three are there).
RWCString soSplitWholeReadItemHeader(const char* szHeader, bool bFastaForm);

// The message layouts of the item reader.
RWCString soWholeReadItemPrimerForm(const RWCString& soFile, long nLine, int nSourceLine, int nLines,
                                    const RWCString& soMessage);
RWCString soWholeReadItemTemplateForm(const RWCString& soFile, long nLine, int nSourceLine,
                                      const RWCString& soDataLine, const RWCString& soMessage);
RWCString soWholeReadItemHeaderForm(const char* szIntro, const RWCString& soFile, long nLine,
                                    int nSourceLine, const RWCString& soMessage);
RWCString soWholeReadItemEndOfFileForm(const char* szIntro, const RWCString& soFile, long nLine,
                                       int nSourceLine, const char* szLine,
                                       const RWCString& soMessage);

#endif
