#ifndef EDITJOURNAL_H
#define EDITJOURNAL_H

// The records that the edits write to the edit-history journal, and the
// checks that keep them readable: every record read back by the replay must
// give the edit exactly as it was made.

#include "rwcstring.h"

class tag;

// Appends one record (one or more lines) to the open assembly's journal.
void writeEditRecord(const RWCString& soRecord);

// The text with trailing white space removed.
RWCString soStripTrailingWhitespace(const RWCString& so);

// "BEGIN_COMMENT", the comment without trailing white space, "END_COMMENT"
// (likewise "BEGIN_MISC"/"END_MISC"); empty when the text is empty.
RWCString soCommentBlock(const RWCString& soComment);
RWCString soMiscBlock(const RWCString& soMisc);

// The whole record of an added or a deleted tag: its line, the comment
// block, the misc block and, for an oligo tag, the oligo block.
RWCString soTagRecord(tag* pTag, bool bDelete);
// The same in the form of a deletion, under another keyword, with the
// positions and comment given instead of the tag's own.
RWCString soTagRecordAs(tag* pTag, const char* szKeyword, int nPaddedStart, int nPaddedEnd,
                        const RWCString& soComment);

// What the replay reads back from a comment or misc block written from the
// text: trailing white space goes, lines beginning with "!" are skipped,
// leading empty lines vanish.
RWCString soTextAsReadBack(const RWCString& soText);

// Whether a text can be written as a comment or misc block and read back
// unchanged (after the trailing white space that the block drops): no
// leading empty line, no line beginning with "!", no line that ends the
// block, no line over 9,999 characters. soWhy says what is wrong.
bool bTextReadsBackExactly(const RWCString& soText, const char* szEndLine, RWCString& soWhy);
// Whether the block can at least be written and read as a block: no line
// ending it early and none over 9,999 characters.
bool bTextCanBeWritten(const RWCString& soText, const char* szEndLine, RWCString& soWhy);

// Refuses (InputDataError, before any change) a tag whose record the replay
// could not take back: a name or type with white space, a date of another
// form than the tag kind's, a comment or misc text as above. An added tag's
// comment and misc data lose their trailing white space here, as its
// record does.
void checkTagCanBeAddedWithItsRecord(tag* pTag);
// The same for deleting: the record must let the replay find the tag.
void checkTagCanBeDeletedWithItsRecord(tag* pTag);

// The date forms of the records: one token (yymmdd:HHMMSS, consensus tags)
// or two (yy/mm/dd HH:MM:SS, read tags).
bool bIsOneTokenDate(const RWCString& soDate);
bool bIsTwoTokenDate(const RWCString& soDate);
// The current time in the form of a read tag's or a consensus tag's date.
RWCString soReadTagDateNow();
RWCString soConsensusTagDateNow();

// The journal's limit on one line.
const int nMaxEditRecordLineLength = 9999;

#endif
