/*
 * Implements the values of user-defined tag fields in four kinds (integer, floating, string and
 * pointer, with type codes 1, 2, 4 and 8), each of which writes its own record to a stream or a C
 * FILE. Fields are made in two ways. bIsOK checks a typed-in value against its declared field type
 * and appends the new field to the tag's list, resolving a pointer at once.
 * parseUserDefinedTagTypeLine builds a field from a record line and leaves a pointer unresolved
 * until resolvePointer looks its ID up through the tag hooks. Each field points to its shared
 * field type, which also holds the copy counts that bCorrectNumberOfEachField fills and checks.
 */
#include "userDefinedTagField.h"
#include "soFormat.h"

#include <cstring>

#include "bIsNumericDouble.h"
#include "bIsNumericLongMaybeWithWhitespace.h"
#include "bIsNumericMaybeWithWhitespace.h"
#include "contig.h"
#include "locatedFragment.h"
#include "rwctokenizer.h"
#include "tag.h"
#include "tagLineSource.h"
#include "tagType.h"
#include "vek_exception.h"

// This text opens the panic message written when a field line names no field of the tag type that
// can follow the previous one.
const char* const soUserDefinedTypeLineMessage =
    "User defined tags have fields that are of the form:\n(field name) (value)\nin all cases "
    "except string fields in which case the field is of the form:\n(field name) (number of "
    "lines of text){\n";

bool userDefinedTagField::bIsPointerTypeWithThisID(long nID) const {
  // Only code 8 compares IDs, and the cast holds because userDefinedPointerTagField is the only
  // class that returns 8.
  return eWhatType() == 8 && static_cast<const userDefinedPointerTagField*>(this)->nPointedToID_ == nID;
}

const RWCString& userDefinedTagField::soGetFieldName() const {
  // The name lives in the shared field type, so both creation paths must set
  // pUserDefinedTagFieldType_ before a field is written or named.
  return pUserDefinedTagFieldType_->soFieldName_;
}

void deleteUserDefinedTagField(userDefinedTagField* pField) {
  if (!pField) return;
  // The base destructor is protected and not virtual, so each object must be deleted as its
  // concrete class, chosen by its type code; null does nothing and an unknown code asserts.
  switch (pField->eWhatType()) {
    case 1: delete static_cast<userDefinedIntegerTagField*>(pField); break;
    case 2: delete static_cast<userDefinedFloatingTagField*>(pField); break;
    case 4: delete static_cast<userDefinedStringTagField*>(pField); break;
    case 8: delete static_cast<userDefinedPointerTagField*>(pField); break;
    default: VEK_ASSERT(false);
  }
}

// ---- records ----

void userDefinedIntegerTagField::writeThyselfToAceFile(std::ostream& os) {
  os << soGetFieldName().data() << " " << nValue_ << "\n";
}
void userDefinedIntegerTagField::writeThyselfToAceFile(FILE* pFile) {
  fprintf(pFile, "%s %ld\n", soGetFieldName().data(), nValue_);
}

void userDefinedFloatingTagField::writeThyselfToAceFile(std::ostream& os) {
  os << soGetFieldName().data() << " " << dValue_ << "\n";
}
void userDefinedFloatingTagField::writeThyselfToAceFile(FILE* pFile) {
  // %f always prints six digits after the point, e.g. 2.5 becomes 2.500000.
  fprintf(pFile, "%s %f\n", soGetFieldName().data(), dValue_);
}

void userDefinedStringTagField::writeThyselfToAceFile(std::ostream& os) {
  // The stored value itself loses its trailing whitespace, so the line count and the text written
  // agree, in the name, count{, text, S} layout that the parser reads back.
  soValue_.stripTrailingWhitespaceFast();
  os << soGetFieldName().data() << " " << soValue_.nGetNumberOfLinesOfText() << "{\n"
     << soValue_.data() << "\nS}\n";
}
void userDefinedStringTagField::writeThyselfToAceFile(FILE* pFile) {
  soValue_.stripTrailingWhitespaceFast();
  fprintf(pFile, "%s %d{\n", soGetFieldName().data(), soValue_.nGetNumberOfLinesOfText());
  // fwrite copies the text byte for byte, so a % in the value is never taken as a format
  // directive.
  fwrite(soValue_.data(), 1, size_t(soValue_.length()), pFile);
  fputs("\nS}\n", pFile);
}

void userDefinedPointerTagField::writeThyselfToAceFile(std::ostream& os) {
  os << soGetFieldName().data() << " " << nPointedToID_ << "\n";
}
void userDefinedPointerTagField::writeThyselfToAceFile(FILE* pFile) {
  fprintf(pFile, "%s %ld\n", soGetFieldName().data(), nPointedToID_);
}

// ---- pointers ----

static RWCString soDescribeTagPlace(tag* pTag) {
  // A read tag is described by its read's name; any other tag is on the consensus.
  if (pTag->bReadTag_) return RWCString(" on read ") + pTag->pLocFrag_->soGetName();
  return RWCString(" on consensus");
}

static RWCString soDescribeTagLocation(tag* pTag) {
  RWCString so = pTag->pGetContig()->soGetName();
  // Gives text such as "Contig7 12-40 on consensus" for messages that must say where a tag sits.
  so += soFormat(" %d-%d", pTag->nGetUnpaddedStart(), pTag->nGetUnpaddedEnd());
  so.append(soDescribeTagPlace(pTag));
  return so;
}

void userDefinedPointerTagField::resolvePointer(tag* pOwner, RWCString& soErrors) {
  // Without an installed lookup hook, every ID counts as not found.
  tag* pFound = getTagHooks().pfnFindTagWithThisID ? getTagHooks().pfnFindTagWithThisID(nPointedToID_)
                                                    : nullptr;
  // A match on ID alone is not enough: the found tag's type must equal the type this field type
  // requires, or pPointedToTag_ is left unchanged.
  if (pFound && pFound->soType_ == pUserDefinedTagFieldType_->soPointerToWhichTagType_) {
    pPointedToTag_ = pFound;
    return;
  }
  // Each message starts with a newline and is appended, so one soErrors can collect the reports
  // for many fields.
  RWCString so = RWCString("\nTag of type ") + pOwner->soType_ + " at " + soDescribeTagLocation(pOwner);
  if (pFound) {
    so.append(" is supposed to point to a tag of type ");
    so.append(pUserDefinedTagFieldType_->soPointerToWhichTagType_);
    so += soFormat(" but its id of %ld specifies a tag of type ", nPointedToID_);
    so.append(pFound->soType_);
    so.append(" located at ");
    so.append(soDescribeTagLocation(pFound));
  } else {
    so += soFormat(" specifies an id of %ld but cannot find any tag with that ID", nPointedToID_);
  }
  soErrors.append(so);
}

// ---- declared fields ----

bool userDefinedTagFieldType::bIsOK(const RWCString& soValue, tag* pTag, RWCString& soErrorMessage) {
  // The tag's list is made on first use, even when the value below is then rejected.
  soErrorMessage = "";
  if (!pTag->pArrayOfUserDefinedTagFields_)
    pTag->pArrayOfUserDefinedTagFields_ =
        new RWTPtrOrderedVector<userDefinedTagField>(0, "tag::pArrayOfUserDefinedTagFields");
  userDefinedTagField* pField = nullptr;
  switch (eFieldType_) {
    case eString: {
      auto* p = new userDefinedStringTagField;
      p->soValue_ = soValue;
      pField = p;
      break;
    }
    case eInteger: {
      // Each rejection returns before any field is allocated, so a failed check leaves the tag's
      // list as it was.
      long n = 0;
      if (!bIsNumericLongMaybeWithWhitespace(soValue, n)) {
        soErrorMessage = RWCString("entered field ") + soFieldName_ + " is not an integer";
        return false;
      }
      auto* p = new userDefinedIntegerTagField;
      p->nValue_ = n;
      pField = p;
      break;
    }
    case eFloating: {
      double d = 0;
      if (!bIsNumericDouble(soValue, d)) {
        soErrorMessage = RWCString("entered field ") + soFieldName_ + " is not a floating point number";
        return false;
      }
      auto* p = new userDefinedFloatingTagField;
      p->dValue_ = d;
      pField = p;
      break;
    }
    case ePointer: {
      long n = 0;
      if (!bIsNumericLongMaybeWithWhitespace(soValue, n)) {
        soErrorMessage = RWCString("entered field ") + soFieldName_ + " is not an integer";
        return false;
      }
      tag* pFound = getTagHooks().pfnFindTagWithThisID ? getTagHooks().pfnFindTagWithThisID(n) : nullptr;
      if (!pFound) {
        // A typed-in pointer must name an existing tag now, unlike a pointer read from a file,
        // which is resolved later.
        soErrorMessage = RWCString("entered field ") + soFieldName_ + ": there is no with ID " + RWCString(n);
        return false;
      }
      // The message gives the wrong tag's type, contig and unpadded span, e.g. "from 12 to 40", so
      // the user can find it.
      if (pFound->soType_ != soPointerToWhichTagType_) {
        soErrorMessage = RWCString("entered field ") + soFieldName_ + ": the tag with this ID is of type " +
                         pFound->soType_ + " at location " + pFound->pGetContig()->soGetName();
        soErrorMessage += soFormat(" from %d to %d", pFound->nGetUnpaddedStart(), pFound->nGetUnpaddedEnd());
        soErrorMessage.append(" but this field requires a pointer to a tag of type ");
        soErrorMessage.append(soPointerToWhichTagType_);
        return false;
      }
      auto* p = new userDefinedPointerTagField;
      p->nPointedToID_ = n;
      // The pointer is resolved here, so no later resolvePointer call is needed for it.
      p->pPointedToTag_ = pFound;
      pField = p;
      break;
    }
    default:
      VEK_ASSERT_AT(false, "userDefinedTagFieldType", __LINE__);
  }
  // The link to this field type is set before appending, so the list never holds a field without a
  // type.
  pField->pUserDefinedTagFieldType_ = this;
  pTag->pArrayOfUserDefinedTagFields_->append(pField);
  return true;
}

bool userDefinedTagFieldType::bFoundCorrectNumberOfCopies(RWCString& soErrorMessage) {
  // nCopiesFound_ is only meaningful after bCorrectNumberOfEachField has counted the current tag's
  // fields.
  const int n = nCopiesFound_;
  switch (nRepeatCode_) {
    case nExactlyOne:
      if (n == 1) return true;
      soErrorMessage = soFieldName_ + " must have exactly one copy but found " + RWCString(long(n)) +
                       " copies so far";
      return false;
    case nZeroOrOne:
      if (n <= 1) return true;
      soErrorMessage = soFieldName_ + " must have 0 or one copy but found " + RWCString(long(n)) +
                       " copies so far";
      return false;
    case nOneOrMore:
      if (n >= 1) return true;
      soErrorMessage = soFieldName_ + " must have 1 or more copies but found none";
      return false;
    // Any other repeat code places no limit on the number of copies.
    default:
      return true;
  }
}

bool userDefinedTagType::bCorrectNumberOfEachField(RWTPtrOrderedVector<userDefinedTagField>* pFields,
                                                   RWCString& soError) {
  // Counts live on the shared field types, so they are reset first; otherwise a previous tag's
  // counts would add to this one's.
  for (int n = 0; n < aUserDefinedTagFieldType_.length(); ++n) aUserDefinedTagFieldType_[n]->nCopiesFound_ = 0;
  if (pFields)
    for (int n = 0; n < pFields->length(); ++n) ++(*pFields)[n]->pUserDefinedTagFieldType_->nCopiesFound_;
  for (int n = 0; n < aUserDefinedTagFieldType_.length(); ++n)
    if (!aUserDefinedTagFieldType_[n]->bFoundCorrectNumberOfCopies(soError)) return false;
  return true;
}

// ---- parsing field lines ----

static const char* const szParserSource = "userDefinedTagField.cpp";

void parseUserDefinedTagTypeLine(RWCString& soLine, userDefinedTagType* pType,
                                 userDefinedTagField*& pField, int& nFieldIndex,
                                 tagLineSource& source) {
  // the fields reach the program's tag types and tags: left to the thread
  // that reads in order
  if (workingAheadInThisThread::bActive())
    throw ProgramLogicError("a user-defined tag field is not read when reading ahead");
  // The string case reads further lines into soLine, so the tokenizer and the messages work on
  // this copy of the first line.
  const RWCString soWholeLine = soLine;
  RWCTokenizer tokNext(soWholeLine);
  const RWCString soName = tokNext();
  // The file name only appears in messages and is empty when no hook supplies it.
  const RWCString soFile = getTagHooks().pfnFileOfTagTypes ? getTagHooks().pfnFileOfTagTypes() : RWCString();

  auto& aTypes = pType->aUserDefinedTagFieldType_;
  // An index past the declared fields means the caller's state is wrong, not the file.
  if (!(nFieldIndex < aTypes.length())) throw RWInternalError(
      RWCString("tag type ") + pType->soName_ + " declares no field for line " + soWholeLine);
  // Field lines must follow the declared order, so the search only looks forward; e.g. with fields
  // a, b, c and index 0, "c 5" moves the index to 2, and a later "b" line is then rejected because
  // the search starts at 3.
  if (aTypes[nFieldIndex]->soFieldName_ != soName) {
    int nFound = -1;
    for (int n = nFieldIndex + 1; n < aTypes.length(); ++n)
      if (aTypes[n]->soFieldName_ == soName) {
        nFound = n;
        break;
      }
    if (nFound < 0)
      source.parsePanic(RWCString(soUserDefinedTypeLineMessage) +
                            " could not recognize userDefinedTagFieldType " + soName +
                            " or it is out of order in line " + soWholeLine,
                        __LINE__, szParserSource);
    nFieldIndex = nFound;
  }
  userDefinedTagFieldType* pFieldType = aTypes[nFieldIndex];
  // The second token is the value; any further tokens on the line are ignored.
  const RWCString soValueWord = tokNext();
  const RWCString soSpecified = soName + " is specified in the file " + soFile;

  switch (pFieldType->eFieldType_) {
    case userDefinedTagFieldType::eInteger: {
      long n = 0;
      if (!bIsNumericLongMaybeWithWhitespace(soValueWord, n))
        source.parsePanic(soSpecified + " to be an integer field so this line should look like this:\n" + soName +
                              ": (number)\n" + " but instead of a number there is " + soValueWord,
                          __LINE__, szParserSource);
      auto* p = new userDefinedIntegerTagField;
      p->nValue_ = n;
      pField = p;
      break;
    }
    case userDefinedTagFieldType::eFloating: {
      double d = 0;
      if (!bIsNumericDouble(soValueWord, d))
        source.parsePanic(soSpecified + " to be a floating point field so this line should look like this:\n" +
                              soName + ": (number)\n" + " but instead of a number there is " + soValueWord,
                          __LINE__, szParserSource);
      auto* p = new userDefinedFloatingTagField;
      p->dValue_ = d;
      pField = p;
      break;
    }
    case userDefinedTagFieldType::eString: {
      const RWCString soHead = soSpecified + " to be a string field so this line should look like this:\n" +
                               soName + " (number of lines){\n";
      // The value word carries the line count followed by the brace; e.g. "note 2{" gives a count
      // of 2, then two text lines, then a line starting with S}.
      if (soValueWord.length() == 0 || soValueWord.cGetLastChar() != '{')
        source.parsePanic(soHead + " but the { is missing and instead this line contains: " + soWholeLine,
                          __LINE__, szParserSource);
      RWCString soCount = soValueWord;
      soCount.removeLastChar();
      int nLines = 0;
      if (!bIsNumericMaybeWithWhitespace(soCount, nLines))
        source.parsePanic(soHead + " but the last field which should be a number is instead " + soCount +
                              " and the whole line is:\n" + soWholeLine,
                          __LINE__, szParserSource);
      RWCString soValue;
      for (int n = 0; n < nLines; ++n) {
        source.nextLineOrPanic("premature end of file while in the middle of a string tag field", __LINE__,
                               szParserSource, soLine);
        soValue.append(soLine);
        // Each text line ends up ending in a newline, whether or not the line read had one.
        if (soLine.length() == 0 || soLine.cGetLastChar() != '\n') soValue.append('\n');
      }
      soValue.removeFinalCR();
      source.nextLineOrPanic("premature end of file while at the end of a string tag field", __LINE__,
                             szParserSource, soLine);
      // Only the first two characters are checked, so a line starting with S} closes the field.
      if (!(soLine.length() >= 2 && soLine[0] == 'S' && soLine[1] == '}')) {
        fprintf(stderr, "should have been S} szLine = %s\n", soLine.data());
        source.parsePanic(soHead + " followed by " + soCount + " lines of text followed by\n" + "S}\n" +
                              " but the S} is missing",
                          __LINE__, szParserSource);
      }
      auto* p = new userDefinedStringTagField;
      p->soValue_ = soValue;
      pField = p;
      break;
    }
    case userDefinedTagFieldType::ePointer: {
      // Only the ID is stored; pPointedToTag_ stays null until resolvePointer runs.
      long n = 0;
      if (!bIsNumericLongMaybeWithWhitespace(soValueWord, n))
        source.parsePanic(soSpecified + " to be a pointer field so this line should look like this:\n" + soName +
                              ": (integer)\nwhere (integer) is the tag id of the tag pointed to",
                          __LINE__, szParserSource);
      auto* p = new userDefinedPointerTagField;
      p->nPointedToID_ = n;
      pField = p;
      break;
    }
    default:
      VEK_ASSERT(false);
  }
  // The field goes back to the caller through pField and is not added to any tag's list here.
  pField->pUserDefinedTagFieldType_ = pFieldType;
}
