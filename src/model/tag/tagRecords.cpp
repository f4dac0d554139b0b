/*
 * Reads tag records into tags: ace RT{ and CT{ blocks, and phd BEGIN_TAG records. It also finds
 * tag types a loaded assembly uses that the type table lacks. Each reader takes lines from a
 * tagLineSource and reports any bad record through it, which throws. Lines after the fixed lines
 * go into a shared aceTagBody: comment, ID, free text, and user-defined fields. giveTagItsBody
 * then moves these into the new tag. Every ID read is passed to the tag hooks. phdTagPositionTable
 * maps a phd tag's unpadded read positions to padded consensus positions.
 */
#include "tagRecords.h"
#include "soFormat.h"

#include <cctype>
#include <memory>

#include <map>

#include "assembly.h"
#include "bIsNumeric.h"
#include "bIsNumericLongMaybeWithWhitespace.h"
#include "contig.h"
#include "locatedFragment.h"
#include "modelServices.h"
#include "modelWindows.h"
#include "nAToIWithError.h"
#include "oligoTag.h"
#include "pelorunExpTag.h"
#include "rwctokenizer.h"
#include "rwtptrorderedvector.h"
#include "tag.h"
#include "tagLineSource.h"
#include "tagType.h"
#include "userDefinedTagField.h"
#include "vek_exception.h"

// The highest number seen at the end of an oligo name, raised by adjustHighestOligoNumber.
int nHighestOligoNumber = 0;

namespace {

const char* const szAceSource = "parseAceFile";

bool bIsWhite(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

// A line that closes an ace tag block: "}" and then white space. With
// bBareAtEnd a "}" that is the very last text of the file counts too.
bool bIsAceEndLine(const RWCString& soLine, bool bBareAtEnd) {
  // A "}" followed by more text, such as "}x", does not end the block. A bare "}" with no newline
  // ends it only when bBareAtEnd is set.
  if (soLine.length() == 0 || soLine[0] != '}') return false;
  if (soLine.length() == 1) return bBareAtEnd;
  return bIsWhite(soLine[1]);
}

bool bIsCommentStart(const RWCString& soLine) {
  // "COMMENT{" must be followed by white space, usually its newline. A bare "COMMENT{" with
  // nothing after it is not a comment start.
  return soLine.length() >= 9 && strncmp(soLine.data(), "COMMENT{", 8) == 0 && bIsWhite(soLine[8]);
}

bool bIsIDLine(const RWCString& soLine) { return soLine.length() >= 3 && strncmp(soLine.data(), "ID:", 3) == 0; }

// The text after "ID:" without the line's newline, as quoted in messages.
RWCString soRestOfIDLine(const RWCString& soLine) {
  RWCString so = soLine.soGetRestOfString(3);
  so.removeFinalCR();
  return so;
}

// Throws when reading ahead in another thread, so the largest ID is updated only by the reader
// that goes in order.
void reportTagID(long nID) {
  // the assembly's largest tag ID is left to the thread that reads in order
  if (workingAheadInThisThread::bActive()) throw ProgramLogicError("a tag ID is not taken when reading ahead");
  if (getTagHooks().pfnFindLargestTagIDSoFar) getTagHooks().pfnFindLargestTagIDSoFar(nID);
}

// The lines of a COMMENT{ block after its first line, up to "C}".
RWCString soGetComment(tagLineSource& source) {
  RWCString soComment;
  RWCString soLine;
  while (true) {
    source.nextLineOrPanic("premature end of file while in comment part of tag", __LINE__, szAceSource, soLine);
    // "C}" followed by white space, or "C}" alone at the end of the file, closes the comment. Any
    // other line, even one starting "C}", is comment text.
    if (soLine.length() >= 3 && soLine[0] == 'C' && soLine[1] == '}' && bIsWhite(soLine[2])) break;
    if (soLine.length() == 2 && soLine[0] == 'C' && soLine[1] == '}') break;
    soComment.append(soLine);
    if (soLine.cGetLastChar() != '\n') soComment.append('\n');
  }
  // Trailing white space, including the newline of the last comment line, is removed.
  soComment.stripTrailingWhitespaceFast();
  return soComment;
}

bool bIsTimeWord(const RWCString& so) {
  // Checks a word of the form "HH:MM:SS": 8 characters with colons at positions 2 and 5 and digits
  // elsewhere.
  if (so.length() != 8 || so[2] != ':' || so[5] != ':') return false;
  for (int n : {0, 1, 3, 4, 6, 7})
    if (!isdigit(static_cast<unsigned char>(so[n]))) return false;
  return true;
}

// The words of an ace tag line. A read tag's date is written as two words
// (date and time); a time word after the date word belongs to the date.
struct aceTagLine {
  RWCString soName, soType, soSource, soStart, soEnd, soDate, soSeventh;
  bool bHasDate = false;
};

// Example: "r1 comment src 5 10 99/01/02 12:00:00" gives date "99/01/02 12:00:00" and an empty
// seventh word. "C1 repeat src 5 10 990102:120000 NoTrans" gives seventh word "NoTrans". bHasDate
// only shows that six words were present.
aceTagLine parseAceTagLine(const RWCString& soLine) {
  aceTagLine t;
  RWCTokenizer tokNext(soLine);
  t.soName = tokNext();
  t.soType = tokNext();
  t.soSource = tokNext();
  t.soStart = tokNext();
  t.soEnd = tokNext();
  t.soDate = tokNext();
  // If there is no sixth word, tokenizing stops being meaningful, so callers reject the line on
  // bHasDate before using any field.
  t.bHasDate = !t.soDate.isNull();
  RWCString soNext = tokNext();
  if (bIsTimeWord(soNext)) {
    t.soDate = t.soDate + " " + soNext;
    soNext = tokNext();
  }
  t.soSeventh = soNext;
  return t;
}

// What an ace tag body holds besides its fixed lines.
struct aceTagBody {
  RWCString soComment;
  bool bHadCommentBlock = false;
  RWCString soFreeText;
  long nID = -666;
  // Fields that are never released to a tag are freed by the destructor. A type the tag does not
  // take therefore loses nothing on an early throw.
  std::unique_ptr<RWTPtrOrderedVector<userDefinedTagField>> pFields;

  ~aceTagBody() {
    if (pFields)
      for (int n = 0; n < pFields->length(); ++n) deleteUserDefinedTagField((*pFields)[n]);
  }
  RWTPtrOrderedVector<userDefinedTagField>* releaseFields() { return pFields.release(); }
};

// Only the first word of the line is compared with the names of the type's declared fields.
bool bIsDeclaredFieldName(userDefinedTagType* pType, const RWCString& soLine) {
  RWCTokenizer tokNext(soLine);
  const RWCString soName = tokNext();
  for (int n = 0; n < pType->aUserDefinedTagFieldType_.length(); ++n)
    if (pType->aUserDefinedTagFieldType_[n]->soFieldName_ == soName) return true;
  return false;
}

// Reads lines up to the end line: comment blocks, ID lines (anywhere, the
// last one counts), field lines of a user-defined type and free text. Lines
// before the first field line of a user-defined type that name no declared
// field are free text (the writer puts the misc data there).
// The end of the file right after the tag line may have a message of its
// own (soFirstEOFMessage; soEOFMessage when empty).
void readAceTagBody(tagLineSource& source, userDefinedTagType* pUserType, const RWCString& soEOFMessage,
                    const RWCString& soBadIDMessage, bool bBareEndAtEnd, aceTagBody& body,
                    const RWCString& soFirstEOFMessage = RWCString()) {
  // The field list exists only for user-defined types. The field branch below depends on that, and
  // the field check at the end does too.
  if (pUserType)
    body.pFields.reset(new RWTPtrOrderedVector<userDefinedTagField>(0, "pArrayOfUserDefinedTagFields"));
  int nFieldIndex = 0;
  RWCString soLine;
  for (bool bFirst = true;; bFirst = false) {
    // The first line read may have its own end-of-file message, because an empty body is a
    // different fault from a block left open.
    source.nextLineOrPanic(bFirst && !soFirstEOFMessage.isNull() ? soFirstEOFMessage : soEOFMessage, __LINE__,
                           szAceSource, soLine);
    // The end line is tested before anything else, so a "}" line always closes the block and is
    // never taken as text.
    if (bIsAceEndLine(soLine, bBareEndAtEnd)) break;
    if (bIsCommentStart(soLine)) {
      body.soComment = soGetComment(source);
      body.bHadCommentBlock = true;
    } else if (bIsIDLine(soLine)) {
      long nID = 0;
      if (!bIsNumericLongMaybeWithWhitespace(soLine.soGetRestOfString(3), nID))
        source.parsePanic(soBadIDMessage + soRestOfIDLine(soLine), __LINE__, szAceSource);
      // If there are several ID lines, each one replaces the last and each one is reported.
      body.nID = nID;
      reportTagID(nID);
    } else if (pUserType && (body.pFields->length() > 0 || bIsDeclaredFieldName(pUserType, soLine))) {
      userDefinedTagField* pField = nullptr;
      parseUserDefinedTagTypeLine(soLine, pUserType, pField, nFieldIndex, source);
      body.pFields->append(pField);
    } else {
      body.soFreeText.append(soLine);
      if (soLine.cGetLastChar() != '\n') body.soFreeText.append('\n');
    }
  }
  // The field counts are checked only after the whole block has been read, so a missing field is
  // reported at the end line.
  if (pUserType) {
    RWCString soError;
    if (!pUserType->bCorrectNumberOfEachField(body.pFields.get(), soError))
      source.parsePanic(soError, __LINE__, szAceSource);
  }
}

void giveTagItsBody(tag* pTag, aceTagBody& body) {
  // Trailing white space is removed, including the newline of the last free-text line.
  body.soFreeText.stripTrailingWhitespaceFast();
  pTag->soMiscData_ = body.soFreeText;
  pTag->nID_ = body.nID;
  // If the tag has no user-defined type, the fields stay in body and its destructor frees them.
  if (body.pFields) {
    // the tag's own type decides whether it keeps fields
    if (pTag->pUserDefinedTagType_) {
      pTag->pArrayOfUserDefinedTagFields_ = body.releaseFields();
      pTag->pArrayOfUserDefinedTagFields_->szName_ = "tag::pArrayOfUserDefinedTagFields";
    }
  }
}

userDefinedTagType* pUserDefinedTypeOf(const RWCString& soType) {
  tagType* pType = pLookUpTagType(soType);
  return (pType && pType->bIsAUserDefinedTagType()) ? static_cast<userDefinedTagType*>(pType) : nullptr;
}

}  // namespace

// Takes the run of digits at the end of the name; the first character never counts. Example:
// "oligo17" gives 17 and "a123" gives 123. A name not ending in a digit leaves the number
// unchanged, and so does a value above the int range.
void adjustHighestOligoNumber(const RWCString& soOligoName) {
  const int nLength = soOligoName.length();
  if (nLength < 2 || !isdigit(static_cast<unsigned char>(soOligoName[nLength - 1]))) return;
  int nFirstDigit = nLength - 1;
  while (nFirstDigit > 1 && isdigit(static_cast<unsigned char>(soOligoName[nFirstDigit - 1]))) --nFirstDigit;
  const long n = strtol(soOligoName.data() + nFirstDigit, nullptr, 10);
  if (n > nHighestOligoNumber && n <= 0x7fffffffL) nHighestOligoNumber = int(n);
}

// ---- types found in a file ----

RWCString soRegisterTagTypesFoundInFile(Assembly* pAssembly) {
  // An empty string means there is nothing to report: there is no hook, no assembly, or every type
  // is known.
  if (!getTagHooks().pfnAddTagTypeFoundInFile || !pAssembly) return RWCString();
  struct counts {
    long nReadTags = 0, nConsensusTags = 0;
  };
  // each name is looked up once; a name known to the table counts nothing
  std::map<std::string, counts> aFound;
  std::map<std::string, bool> aKnown;
  auto count = [&](const tag* pTag) {
    const std::string soName(pTag->soType_.data(), size_t(pTag->soType_.length()));
    auto it = aKnown.find(soName);
    if (it == aKnown.end()) it = aKnown.emplace(soName, bLookUpValidTagType(pTag->soType_)).first;
    if (it->second) return;
    counts& c = aFound[soName];
    if (pTag->bReadTag_)
      ++c.nReadTags;
    else
      ++c.nConsensusTags;
  };
  for (int nContig = 0; nContig < pAssembly->dapContigs_.length(); ++nContig) {
    Contig* pContig = pAssembly->dapContigs_[size_t(nContig)];
    for (int n = 0; n < pContig->aConsensusTags_.length(); ++n) count(pContig->aConsensusTags_[size_t(n)]);
    for (int nRead = 0; nRead < pContig->nGetNumberOfFragsInContig(); ++nRead) {
      LocatedFragment* pRead = pContig->apLocatedFragment_[nRead];
      for (int n = 0; n < pRead->aTags_.length(); ++n) count(pRead->aTags_[size_t(n)]);
    }
  }
  if (aFound.empty()) return RWCString();
  RWCString soReport =
      "This assembly has tags of types that sorvel did not know.  They are kept: each type was added for this "
      "session in the color ";
  soReport += szColorOfTagTypeFoundInFile;
  soReport += " (Options > Hide Some Tag Types hides them), and the tags are saved as they were read.\n";
  // Each unknown type is registered once, with flags saying whether read tags, consensus tags or
  // both use it.
  for (const auto& found : aFound) {
    const RWCString soName(found.first.c_str());
    getTagHooks().pfnAddTagTypeFoundInFile(soName, found.second.nReadTags > 0, found.second.nConsensusTags > 0);
    soReport += soFormat("%s: %ld read tags, %ld consensus tags\n", soName.data(), found.second.nReadTags,
                         found.second.nConsensusTags);
  }
  // A note, not a fault: an information box where there are windows.
  if (getModelWindowHooks().pfnPopupInfoMessageOver)
    modelPopupInfoMessageOver(nullptr, soReport);
  else
    modelPopupErrorMessage(soReport);
  return soReport;
}

// ---- RT{ ----

tag* pReadAceReadTag(tagLineSource& source, LocatedFragment* pReadUnder,
                     const std::function<LocatedFragment*(const RWCString&)>& findRead) {
  // The full description of the line's form is put before each message about the tag line.
  const RWCString soHead =
      "RT tag line should be:\n<readname> <tag type> <tag source> <padded read pos start> <padded read pos end> "
      "<date YYMMDD:HH24MISS>\nwhere the padded read pos's are from the left end ";
  RWCString soLine;
  source.nextLineOrPanic("premature end of file while in the middle of a read tag", __LINE__, szAceSource, soLine);
  const aceTagLine t = parseAceTagLine(soLine);
  // A line with fewer than six words is rejected before any word is used.
  if (!t.bHasDate) source.parsePanic(soHead + "but not all of these fields are present", __LINE__, szAceSource);

  LocatedFragment* pRead = pReadUnder;
  // When the block sits under a read, the tag must name that read. A standalone block looks up its
  // read by name through findRead.
  if (pReadUnder) {
    if (pReadUnder->soGetName() != t.soName) {
      RWCString so;
      so += soFormat("misplaced read tag in ace file--under read %s but for read %s",
                      pReadUnder->soGetName().data(), t.soName.data());
      source.parsePanic(so, __LINE__, szAceSource);
    }
  } else {
    pRead = findRead ? findRead(t.soName) : nullptr;
    if (!pRead) {
      RWCString so;
      so += soFormat("RT read tag references read %s which cannot be found in the assembly", t.soName.data());
      source.parsePanic(so, __LINE__, szAceSource);
    }
  }
  // A type the table lacks is kept as it is: the load adds it to the table
  // afterwards and says so (registerTagTypesFoundInFile).
  int nStart = 0, nEnd = 0;
  if (nAToIWithError(t.soStart.data(), nStart) != 1)
    source.parsePanic(soHead + "read pos start must be numeric", __LINE__, szAceSource);
  if (nAToIWithError(t.soEnd.data(), nEnd) != 1)
    source.parsePanic(soHead + "read pos end must be numeric", __LINE__, szAceSource);
  // Positions are padded and relative to the read, from 1 to the read's length. Example: with
  // length 50, "5 60" is rejected.
  if (!(1 <= nStart && nStart <= nEnd && nEnd <= pRead->length())) {
    RWCString so = soHead;
    so += soFormat("\"and <read pos start> <= <read pos end> (counting *'s) and must be within the reads whose "
                    "ends are %d and %d where position 1 is always at the left end of the read\"",
                    1, pRead->length());
    source.parsePanic(so, __LINE__, szAceSource);
  }

  aceTagBody body;
  readAceTagBody(source, pUserDefinedTypeOf(t.soType), "premature end of file while expecting } line to close a commentTag",
                 soHead + "ID: line in tag not followed by a number but rather by: ", true, body,
                 "premature end of file while in the middle of a read tag");
  // Lines of a comment tag that stand outside a COMMENT{ block are its comment.
  if (t.soType == "comment" && body.soComment.isNull()) {
    body.soComment = body.soFreeText;
    body.soComment.stripTrailingWhitespaceFast();
    body.soFreeText = "";
  }
  // Turns read-relative positions into padded consensus positions. Example: read aligned at 101,
  // position 10 becomes 110, the inverse of writeTagToAceFile.
  const int nOffset = pRead->nGetAlignStart() - 1;
  tag* pTag = new tag(pRead, nullptr, t.soType, nStart + nOffset, nEnd + nOffset, false, body.soComment, t.soSource,
                      t.soDate, false);
  giveTagItsBody(pTag, body);
  return pTag;
}

// ---- CT{ ----

static void getOligoInfo(tagLineSource& source, const RWCString& soOligoLine, RWCString& soOligoName,
                         RWCString& soOligoBases, int& nMeltingTemperature, bool& bComplemented,
                         RWCString& soTemplates) {
  // One oligo line is read here, and the line after it as the templates. The caller's loop resumes
  // after both lines.
  const RWCString soForm =
      "Line should be of form <oligo name> <bases> <melting temp> <complemented with respect to way quelp created "
      "contig: U or C>";
  RWCTokenizer tokNext(soOligoLine);
  soOligoName = tokNext();
  soOligoBases = tokNext();
  const RWCString soTemp = tokNext();
  const RWCString soOrientation = tokNext();
  // Only the fourth word is tested for presence. If it is present, the three words before it are
  // too.
  if (soOrientation.isNull())
    source.parsePanic(soForm + "but one of the fields is missing", __LINE__, szAceSource);
  if (soOrientation == "U")
    bComplemented = false;
  else if (soOrientation == "C")
    bComplemented = true;
  else
    source.parsePanic(soForm + "but <complemented with respect to way quelp created contig> is not U or C", __LINE__,
                      szAceSource);
  if (nAToIWithError(soTemp.data(), nMeltingTemperature) != 1)
    source.parsePanic(soForm + "but <melting temp> isn't numeric", __LINE__, szAceSource);
  RWCString soLine;
  source.nextLineOrPanic("premature end of file while getting oligo tags's purpose", __LINE__, szAceSource, soLine);
  // The templates line is required. A "}" there would otherwise be taken as templates, and the
  // block's end would be missed.
  if (soLine.length() > 0 && soLine[0] == '}')
    source.parsePanic("oligo tag templatese line missing--instead found a line beginning with a '}'", __LINE__,
                      szAceSource);
  soTemplates = soLine;
  soTemplates.stripTrailingWhitespaceFast();
}

tag* pReadAceConsensusTag(tagLineSource& source, const std::function<Contig*(const RWCString&)>& findContig) {
  const RWCString soHead =
      "Tag line should be:\n<contigname or readname> <tag type> <tag source> <cons pos start> <cons pos end> <date "
      "YYMMDD>\n";
  RWCString soLine;
  source.nextLineOrPanic("premature end of file while in the middle of a read tag", __LINE__, szAceSource, soLine);
  const aceTagLine t = parseAceTagLine(soLine);
  if (!t.bHasDate) source.parsePanic(soHead + "but not all of these fields are present", __LINE__, szAceSource);
  // The only seventh word allowed is NoTrans, and any seventh word sets bNoTrans.
  if (!t.soSeventh.isNull() && t.soSeventh != "NoTrans")
    source.parsePanic(soHead + "\"If tag line has a 7th parameter it should be NoTrans but it instead is " +
                          t.soSeventh + "\"",
                      __LINE__, szAceSource);
  const bool bNoTrans = !t.soSeventh.isNull();
  Contig* pContig = findContig ? findContig(t.soName) : nullptr;
  if (!pContig) {
    RWCString so;
    so += soFormat("consensus tag for unknown contig: %s", t.soName.data());
    source.parsePanic(so, __LINE__, szAceSource);
  }
  // (a type the table lacks is kept, as for read tags)
  int nStart = 0, nEnd = 0;
  if (nAToIWithError(t.soStart.data(), nStart) != 1)
    source.parsePanic(soHead + "cons pos start must be numeric", __LINE__, szAceSource);
  if (nAToIWithError(t.soEnd.data(), nEnd) != 1)
    source.parsePanic(soHead + "cons pos end must be numeric", __LINE__, szAceSource);
  if (!(1 <= nStart && nStart <= nEnd && nEnd <= pContig->length())) {
    RWCString so = soHead;
    so += soFormat("\"and <cons pos start> <= <cons pos end> (couting *'s) and both must be within the contig "
                    "whose ends are %d and %d\"",
                    1, pContig->length());
    source.parsePanic(so, __LINE__, szAceSource);
  }
  RWCString soEOF;
  soEOF += soFormat("premature end of file while in a %s tag from %d to %d", t.soType.data(), nStart, nEnd);

  // A pelorunExp block is read by its own reader, which reads up to the end line.
  if (t.soType == "pelorunExp")
    return createPelorunExpTag(source, pContig, nStart, nEnd, t.soSource, t.soDate);

  if (t.soType == "oligo") {
    RWCString soComment, soName, soBases, soTemplates;
    int nTemperature = 0;
    bool bComplemented = false;
    long nID = -666;
    // Inside an oligo block, every line that is not a comment, an ID or the end is taken as oligo
    // data. If there are several, the last one wins.
    while (true) {
      source.nextLineOrPanic(soEOF, __LINE__, szAceSource, soLine);
      if (bIsCommentStart(soLine)) {
        soComment = soGetComment(source);
      } else if (bIsAceEndLine(soLine, false)) {
        break;
      } else if (bIsIDLine(soLine)) {
        if (!bIsNumericLongMaybeWithWhitespace(soLine.soGetRestOfString(3), nID))
          source.parsePanic(RWCString("ID: line in tag not followed by a number but rather by: ") +
                                soRestOfIDLine(soLine),
                            __LINE__, szAceSource);
        reportTagID(nID);
      } else {
        getOligoInfo(source, soLine, soName, soBases, nTemperature, bComplemented, soTemplates);
      }
    }
    // Checked after the end line, so a block holding no oligo line is reported only when closed.
    if (soBases.isNull()) source.parsePanic("oligo tag did not contain any oligo information", __LINE__, szAceSource);
    adjustHighestOligoNumber(soName);
    oligoTag* pOligo = new oligoTag(pContig, nStart, nEnd, t.soSource, t.soDate, bNoTrans, soName, soBases,
                                    nTemperature, bComplemented, soTemplates, soComment);
    pOligo->nID_ = nID;
    return pOligo;
  }

  aceTagBody body;
  readAceTagBody(source, pUserDefinedTypeOf(t.soType), soEOF, "ID: line not followed by a number but rather by: ",
                 false, body);
  // Unlike read tags, the text moved into the comment is not trimmed again here; giveTagItsBody
  // trims only the misc data.
  if (t.soType == "comment" && body.soComment.isNull()) {
    body.soComment = body.soFreeText;
    body.soFreeText = "";
  }
  tag* pTag = new tag(nullptr, pContig, t.soType, nStart, nEnd, false, body.soComment, t.soSource, t.soDate, bNoTrans);
  giveTagItsBody(pTag, body);
  return pTag;
}

// ---- BEGIN_TAG ----

void phdTagPositionTable::build(LocatedFragment* pRead, int nNumberOfUnpaddedBases) {
  // Builds aPaddedFromUnpadded_ so that entry k is the padded read position of the k-th base that
  // is not a pad; entry 0 is a placeholder. Example: a read "AC*G" gives [0,1,2,4].
  pRead_ = pRead;
  nNumberOfUnpaddedBases_ = nNumberOfUnpaddedBases;
  bReadComplemented_ = pRead->bComplemented_;
  aPaddedFromUnpadded_.assign(1, 0);
  aPaddedFromUnpadded_.reserve(size_t(pRead->length()) + 1);
  for (int n = 1; n <= pRead->length(); ++n)
    if (!(*pRead)[n].bIsPad()) aPaddedFromUnpadded_.push_back(n);
}

int phdTagPositionTable::nGetPaddedConsPos(int nUnpaddedPos) const {
  const int nNumberOfUnpaddedBasesStatic = nNumberOfUnpaddedBases_;
  // For a complemented read the position counts from the other end: with 3 unpadded bases,
  // position 1 becomes 3. Example: read "AC*G" aligned at 101, unpadded 3 maps to padded 4 and
  // consensus 104.
  if (bReadComplemented_) nUnpaddedPos = nNumberOfUnpaddedBasesStatic - nUnpaddedPos + 1;
  VEK_ASSERT(1 <= nUnpaddedPos && nUnpaddedPos <= nNumberOfUnpaddedBasesStatic);
  VEK_ASSERT(size_t(nUnpaddedPos) < aPaddedFromUnpadded_.size());
  return pRead_->nGetAlignStart() + aPaddedFromUnpadded_[size_t(nUnpaddedPos)] - 1;
}

namespace {

const char* const szPhdSource = "readPHD";

bool bStartsWith(const RWCString& soLine, const char* szPrefix) {
  return strncmp(soLine.data(), szPrefix, strlen(szPrefix)) == 0;
}

bool bAllDigitsExcept(const RWCString& so, int nSkip1, int nSkip2) {
  for (int n = 0; n < so.length(); ++n)
    if (n != nSkip1 && n != nSkip2 && !isdigit(static_cast<unsigned char>(so[n]))) return false;
  return true;
}

// The tag's own lines: the end of the file is reported in the located form.
void nextPhdLineOrPanic(tagLineSource& source, const char* szMessage, int nSourceLine, const char* szSourceFile,
                        RWCString& soLine) {
  // The end of the file inside a tag is reported as a located parse error, so the phd form still
  // quotes the last line.
  if (!source.bReadLine(soLine)) source.parsePanic(szMessage, nSourceLine, szSourceFile);
}

// "YYMMDD:HHMMSS", the form of consensus tag dates, which the writer puts
// on the DATE: line of any tag that carries it.
bool bIsOneWordDate(const RWCString& so) {
  // Example: "990102:120000" is 13 characters with a colon at 6 and digits elsewhere.
  return so.length() == 13 && so[6] == ':' && bAllDigitsExcept(so, 6, -1);
}

}  // namespace

// The lines must come in this order: TYPE:, SOURCE:, UNPADDED_READ_POS:, DATE:, an optional ID:,
// an optional BEGIN_COMMENT block, then field lines or free text up to END_TAG. nLimit is the
// highest read position allowed. Missing lines and lines out of order end the read through the
// source.
tag* pReadPhdTag(tagLineSource& source, LocatedFragment* pRead, int nLimit, const phdTagPositionTable* pTable) {
  RWCString soLine;
  // TYPE:
  nextPhdLineOrPanic(source, "premature end of file while looking for TYPE:", __LINE__, szPhdSource, soLine);
  RWCString soType;
  {
    RWCTokenizer tokNext(soLine);
    if (RWCString(tokNext()) != "TYPE:")
      source.parsePanicWithLine("no type after TYPE:", soLine, __LINE__, szPhdSource);
    soType = tokNext();
    // A type the table lacks is kept as it is, as in ace files: the load
    // adds it to the table afterwards and says so.
    if (soType.isNull()) source.parsePanicWithLine("no type after TYPE:", soLine, __LINE__, szPhdSource);
  }
  // SOURCE:
  nextPhdLineOrPanic(source, "premature end of file while looking for SOURCE:", __LINE__, szPhdSource, soLine);
  RWCString soSource;
  {
    RWCTokenizer tokNext(soLine);
    if (RWCString(tokNext()) != "SOURCE:") {
      RWCString so;
      so += soFormat("in tag, expecting SOURCE: line after TYPE: line but found %s", soLine.data());
      source.problemPanic(so, __LINE__, szPhdSource);
    }
    // A SOURCE: line with no word after it gives an empty source; it is not rejected.
    soSource = tokNext();
  }
  // UNPADDED_READ_POS:
  nextPhdLineOrPanic(source, "premature end of file while looking for UNPADDED READ POS:", __LINE__, szPhdSource, soLine);
  int nFirst = 0, nSecond = 0;
  {
    RWCTokenizer tokNext(soLine);
    if (RWCString(tokNext()) != "UNPADDED_READ_POS:") {
      RWCString so;
      so += soFormat("tag should have UNPADDED_READ_POS: on line following SOURCE: line but instead has %s",
                      soLine.data());
      source.problemPanic(so, __LINE__, szPhdSource);
    }
    const RWCString soFirst = tokNext();
    const RWCString soSecond = tokNext();
    if (soFirst.isNull() || soSecond.isNull())
      source.parsePanicWithLine("missing start of end position for tag", soLine, __LINE__, szPhdSource);
    if (!bIsNumeric(soFirst) || !bIsNumeric(soSecond) || nAToIWithError(soFirst.data(), nFirst) != 1 ||
        nAToIWithError(soSecond.data(), nSecond) != 1)
      source.parsePanicWithLine("non-numeric start or end position for tag", soLine, __LINE__, szPhdSource);
    // The writer counts in the direction of sequencing, so for a read
    // complemented in its contig the first number is the larger.
    const int nLow = nFirst < nSecond ? nFirst : nSecond;
    const int nHigh = nFirst < nSecond ? nSecond : nFirst;
    // Only the smaller and larger values are checked, so "40 10" passes the same check as "10 40".
    if (!(1 <= nLow && nHigh <= nLimit)) {
      RWCString so;
      so += soFormat("tag must have %d <= start position <= end position <= %d since the tag must be within the "
                      "bounds of the read",
                      1, nLimit);
      source.parsePanic(so, __LINE__, szPhdSource);
    }
  }
  // DATE:
  nextPhdLineOrPanic(source, "premature end of file while looking for DATE:", __LINE__, szPhdSource, soLine);
  RWCString soDate;
  {
    RWCTokenizer tokNext(soLine);
    if (RWCString(tokNext()) != "DATE:") {
      RWCString so;
      so += soFormat("UNPADDED_READ_POS: line should be followed by DATE: line but instead has %s", soLine.data());
      source.problemPanic(so, __LINE__, szPhdSource);
    }
    const RWCString soDay = tokNext();
    const RWCString soTime = tokNext();
    // A single word in consensus form is kept as it is. Any other DATE: line must be "YY/MM/DD
    // HH:MI:SS", with separators checked first and then digits.
    if (soTime.isNull() && bIsOneWordDate(soDay)) {
      soDate = soDay;
    } else {
      if (!(soDay.length() == 8 && soTime.length() == 8 && soDay[2] == '/' && soDay[5] == '/' && soTime[2] == ':' &&
            soTime[5] == ':'))
        source.parsePanicWithLine("date and time must each be exactly 8 characters YY/MM/DD HH:MI:SS", soLine,
                          __LINE__, szPhdSource);
      if (!bAllDigitsExcept(soDay, 2, 5) || !bAllDigitsExcept(soTime, 2, 5)) {
        RWCString so;
        so += soFormat("date and time must be of form  YY/MM/DD HH:MI:SS but they were not numeric.  Instead found "
                        "%s %s\nstrlen( szLine ) = %d\n%s",
                        soDay.data(), soTime.data(), soLine.length(), soLine.data());
        source.problemPanic(so, __LINE__, szPhdSource);
      }
      soDate = soDay + " " + soTime;
    }
  }
  // ID:
  nextPhdLineOrPanic(source, "premature end of file while in tag", __LINE__, szPhdSource, soLine);
  long nID = -666;
  if (bIsIDLine(soLine)) {
    if (!bIsNumericLongMaybeWithWhitespace(soLine.soGetRestOfString(3), nID))
      source.parsePanic(RWCString("ID: line not followed by a number but rather by: ") + soRestOfIDLine(soLine),
                        __LINE__, szPhdSource);
    reportTagID(nID);
    nextPhdLineOrPanic(source, "premature end of file in a tag after reading a tag ID", __LINE__, szPhdSource, soLine);
  }
  // BEGIN_COMMENT
  RWCString soComment;
  // Needs at least 13 characters, the length of "BEGIN_COMMENT", before comparing the prefix.
  if (soLine.length() > 12 && bStartsWith(soLine, "BEGIN_COMMENT")) {
    while (true) {
      nextPhdLineOrPanic(source, "premature end of file while looking for END_COMMENT in comment tag", __LINE__,
                             szPhdSource, soLine);
      // Only a line that is exactly "END_COMMENT", with or without its newline, closes the
      // comment.
      if (soLine == "END_COMMENT\n" || soLine == "END_COMMENT") break;
      soComment.append(soLine);
      if (soLine.cGetLastChar() != '\n') soComment.append('\n');
    }
    soComment.stripTrailingWhitespaceFast();
    nextPhdLineOrPanic(source, "premature end of file while in tag and just completed reading comment", __LINE__,
                           szPhdSource, soLine);
  }
  // fields of a user-defined type, or extra text
  userDefinedTagType* pUserType = pUserDefinedTypeOf(soType);
  aceTagBody body;
  if (pUserType)
    body.pFields.reset(new RWTPtrOrderedVector<userDefinedTagField>(0, "pArrayOfUserDefinedTagFields"));
  int nFieldIndex = 0;
  // Unlike ace blocks, every line before END_TAG is parsed as a field when the type is
  // user-defined; no line is kept as free text.
  while (!bStartsWith(soLine, "END_TAG")) {
    if (pUserType) {
      userDefinedTagField* pField = nullptr;
      parseUserDefinedTagTypeLine(soLine, pUserType, pField, nFieldIndex, source);
      body.pFields->append(pField);
    } else {
      body.soFreeText.append(soLine);
      if (soLine.cGetLastChar() != '\n') body.soFreeText.append('\n');
    }
    nextPhdLineOrPanic(source, "premature end of file while looking for END_TAG", __LINE__, szPhdSource, soLine);
  }
  if (pUserType) {
    RWCString soError;
    if (!pUserType->bCorrectNumberOfEachField(body.pFields.get(), soError))
      source.parsePanic(soError, __LINE__, szPhdSource);
  }
  // positions
  int nStart = nFirst < nSecond ? nFirst : nSecond;
  int nEnd = nFirst < nSecond ? nSecond : nFirst;
  // Without a table the positions stay unpadded read positions, low then high, and
  // bCoordinatesAreUnpaddedRead_ records this. With a table both ends are mapped and ordered
  // again, since complementing can swap them.
  if (pTable) {
    const int n1 = pTable->nGetPaddedConsPos(nFirst);
    const int n2 = pTable->nGetPaddedConsPos(nSecond);
    nStart = n1 < n2 ? n1 : n2;
    nEnd = n1 < n2 ? n2 : n1;
  }
  // Tags read from a phd file are marked to be written back to it.
  tag* pTag = new tag(pRead, nullptr, soType, nStart, nEnd, true, soComment, soSource, soDate, false);
  pTag->bCoordinatesAreUnpaddedRead_ = (pTable == nullptr);
  body.nID = nID;
  giveTagItsBody(pTag, body);
  return pTag;
}
