// The tag-types file: one-line types and TAG_TYPE blocks of user-defined
// types with their fields.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bReadLongLine.h"
#include "fopenForReading.h"
#include "soFormat.h"
#include "filename.h"
#include "rwctokenizer.h"
#include "rwtvalorderedvector.h"
#include "tagTypes.h"

namespace {

// This name appears in each error message together with the __LINE__ of the check that found the
// error.
const char* const szSourceFile = "saveTagTypesFromFile.cpp";

// State of the one reading at start-up.
struct tagTypesFileReader {
  // The file is opened and closed by saveTagTypesFromFile; the reader itself never closes it.
  FILE* pTagTypesFile = nullptr;
  RWCString soFileName;
  RWCString soLine{size_t(1000)};
  long nLine = 0;

  // The next whole line; false at the end of the file (the counter still
  // moves on, so an error there names the line after the last).
  bool bNextLine() {
    ++nLine;
    RWCString soNew;
    // Reading into a fresh string means a failed read leaves soLine holding the last line read, so
    // an end-of-file error shows that line.
    if (!bReadNextWholeLine(soNew, pTagTypesFile)) return false;
    soLine = soNew;
    return true;
  }

  // Writes the file name, the line number, the current line and the message to stderr. It does not
  // stop the reading; that is left to the caller.
  void reportError(const RWCString& soMessage, int nSourceLine) const {
    RWCString so;
    so += soFormat("error while parsing tag file %s at line %ld\nwith:\n", soFileName.data(), nLine);
    so.append(soLine);
    so.append('\n');
    so.append(soMessage);
    so += soFormat("\nError detected from source file %s at %d\n", szSourceFile, nSourceLine);
    fputs(so.data(), stderr);
  }

  // An absent code means exactly one, and "?", "*" and "+" mean zero or one, any number, and one
  // or more, as in "FIELD: depth integer +". Any other token returns false and leaves nRepeatCode
  // unchanged.
  bool bParseRepeatCode(const RWCString& soCode, int& nRepeatCode) const {
    if (soCode.isNull())
      nRepeatCode = userDefinedTagFieldType::nExactlyOne;
    else if (soCode == "?")
      nRepeatCode = userDefinedTagFieldType::nZeroOrOne;
    else if (soCode == "*")
      nRepeatCode = userDefinedTagFieldType::nAnyNumber;
    else if (soCode == "+")
      nRepeatCode = userDefinedTagFieldType::nOneOrMore;
    else
      return false;
    return true;
  }

  void parseColorLine(RWCTokenizer& tokNext, bool& bOK, RWCString& soColor) {
    // Only the first token after COLOR: is taken, and anything after it is ignored.
    soColor = tokNext();
    bOK = !soColor.isNull();
    if (!bOK) reportError("COLOR: line is missing the color name after it", __LINE__);
  }

  void parseFieldLine(RWCTokenizer& tokNext, bool& bOK, userDefinedTagFieldType* pField) {
    // bOK is cleared first, so every early return below reports failure; values already read stay
    // set in pField for the caller to discard.
    bOK = false;
    pField->soFieldName_ = tokNext();
    if (pField->soFieldName_.isNull()) {
      reportError("in TAG_TYPE block, FIELD: line which should be of form FIELD: name type (optional ?*+) but name "
                  "is missing",
                  __LINE__);
      return;
    }
    RWCString soKind = tokNext();
    if (soKind.isNull()) {
      reportError("in TAG_TYPE block, on FIELD: line which should be of the form FIELD: name type (optional ?*+) but "
                  "the type is missing",
                  __LINE__);
      return;
    }
    // The kind is lowered, so "Integer" and "STRING" are accepted, and "rwcstring" is also taken
    // as a string.
    soKind.toLower();
    if (soKind == "integer")
      pField->eFieldType_ = userDefinedTagFieldType::eInteger;
    else if (soKind == "floating")
      pField->eFieldType_ = userDefinedTagFieldType::eFloating;
    else if (soKind == "string" || soKind == "rwcstring")
      pField->eFieldType_ = userDefinedTagFieldType::eString;
    else {
      reportError(RWCString("in TAG_TYPE block, on FIELD: line which should be of the form FIELD: name type "
                            "(optional ?*+) where the type must be one of integer, floating, string, or pointer but "
                            "instead it is ") +
                      soKind,
                  __LINE__);
      return;
    }
    // The next token, if any, is the repeat code, and tokens after it are not read.
    const RWCString soCode = tokNext();
    if (!bParseRepeatCode(soCode, pField->nRepeatCode_)) {
      reportError(RWCString("in TAG_TYPE block, on FIELD: line which should be of the form FIELD: name type "
                            "(optional repeat code ?*+) but the repeat code is ") +
                      soCode,
                  __LINE__);
      return;
    }
    bOK = true;
  }

  void parsePointerFieldLine(RWCTokenizer& tokNext, bool& bOK, userDefinedTagFieldType& field) {
    bOK = false;
    const char* szForm =
        "in TAG_TYPE block, POINTER_FIELD: line which should be of form POINTER_FIELD: name (type of tag pointed to) "
        "(optional ?*+) but ";
    // The kind is set before anything is read, so even a field that fails is marked as a pointer.
    field.eFieldType_ = userDefinedTagFieldType::ePointer;
    field.soFieldName_ = tokNext();
    if (field.soFieldName_.isNull()) {
      reportError(RWCString(szForm) + "name is missing", __LINE__);
      return;
    }
    // The pointed-to type is only stored here; nothing in this reader checks that the named tag
    // type exists.
    field.soPointerToWhichTagType_ = tokNext();
    if (field.soPointerToWhichTagType_.isNull()) {
      reportError(RWCString(szForm) + "name of tag pointed to is missing", __LINE__);
      return;
    }
    const RWCString soCode = tokNext();
    if (!bParseRepeatCode(soCode, field.nRepeatCode_)) {
      reportError(RWCString(szForm) + "optional repeat code is " + soCode, __LINE__);
      return;
    }
    bOK = true;
  }

  void parseConfigurableTagType(bool& bOK);
  void parseOneLineTagType();
};

// The lines of a block must come in this order: NAME:, CONS_OR_READ:, USER_CAN_ADD:, one or more
// COLOR: lines, any number of FIELD: or POINTER_FIELD: lines, then END_TAG_TYPE.
enum eBlockState {
  nLookingForTagType,
  nLookingForConsOrRead,
  nLookingForUserCanAdd,
  nLookingForColor,
  nLookingForColorOrFieldOrEnd,
  nLookingForFieldsOrEnd
};

// Runs after the caller has read the TAG_TYPE line and reads up to END_TAG_TYPE. bOK becomes true
// only when the type is inserted, and on any error the fields built so far are destroyed and
// nothing is inserted. A blank line inside a block has an empty keyword, so it is an error in
// every state.
void tagTypesFileReader::parseConfigurableTagType(bool& bOK) {
  bOK = false;
  eBlockState eState = nLookingForTagType;
  RWCString soName;
  tagType::readOrConsensusType eReadOrConsensus = tagType::onReads;
  bool bUserCanAdd = false;
  RWTValOrderedVector<RWCString> aColors(0, "tag type colours");
  RWTPtrOrderedVector<userDefinedTagFieldType> aFields(0, "tag type fields");
  // Reports the error and frees the fields; bOK stays false because it was cleared above.
  auto fail = [&](const RWCString& soMessage, int nSourceLine) {
    reportError(soMessage, nSourceLine);
    aFields.clearAndDestroy();
  };

  while (true) {
    if (!bNextLine()) {
      fail("premature end of file while in a TAG_TYPE block", __LINE__);
      return;
    }
    RWCTokenizer tokNext(soLine);
    RWCString soKeyword = tokNext();
    // Keywords are matched in any case, and the CONS_OR_READ: and USER_CAN_ADD: values are lowered
    // too.
    soKeyword.toUpper();
    switch (eState) {
      case nLookingForTagType:
        if (soKeyword != "NAME:") {
          fail(RWCString("in TAG_TYPE block expecting NAME on this line but found ") + soKeyword, __LINE__);
          return;
        }
        soName = tokNext();
        if (soName.isNull()) {
          fail("NAME: is not followed by anything but it should be", __LINE__);
          return;
        }
        eState = nLookingForConsOrRead;
        break;
      case nLookingForConsOrRead: {
        if (soKeyword != "CONS_OR_READ:") {
          fail(RWCString("in TAG_TYPE block expecting CONS_OR_READ on this line but found ") + soKeyword, __LINE__);
          return;
        }
        RWCString soValue = tokNext();
        soValue.toLower();
        if (soValue == "consensus")
          eReadOrConsensus = tagType::onConsensus;
        else if (soValue == "read")
          eReadOrConsensus = tagType::onReads;
        else if (soValue == "both")
          eReadOrConsensus = tagType::onReadsAndConsensus;
        else {
          fail(RWCString("in TAG_TYPE block on CONS_OR_READ: line expecting consensus, read, or both but found ") +
                   soValue,
               __LINE__);
          return;
        }
        eState = nLookingForUserCanAdd;
        break;
      }
      case nLookingForUserCanAdd: {
        if (soKeyword != "USER_CAN_ADD:") {
          fail(RWCString("in TAG_TYPE block expecting USER_CAN_ADD: line but instead found ") + soKeyword, __LINE__);
          return;
        }
        RWCString soValue = tokNext();
        soValue.toLower();
        if (soValue == "yes")
          bUserCanAdd = true;
        else if (soValue == "no")
          bUserCanAdd = false;
        else {
          fail(RWCString("in TAG_TYPE block, USER_CAN_ADD: line and expecting \"yes\" or \"no\" but found ") + soValue,
               __LINE__);
          return;
        }
        eState = nLookingForColor;
        break;
      }
      case nLookingForColor:
      case nLookingForColorOrFieldOrEnd:
      case nLookingForFieldsOrEnd: {
        // COLOR: is refused once a field has been seen, so a block of NAME:, CONS_OR_READ:,
        // USER_CAN_ADD:, COLOR:, FIELD:, COLOR: ends in the last error branch below.
        if (soKeyword == "COLOR:" && eState != nLookingForFieldsOrEnd) {
          RWCString soColor;
          bool bColorOK = false;
          parseColorLine(tokNext, bColorOK, soColor);
          // parseColorLine has already reported the error, so the fields are freed directly rather
          // than through fail, which would report it a second time.
          if (!bColorOK) {
            aFields.clearAndDestroy();
            return;
          }
          aColors.append(soColor);
          eState = nLookingForColorOrFieldOrEnd;
        } else if (eState == nLookingForColor) {
          fail(RWCString("in TAG_TYPE block expecting COLOR: to start this line but found ") + soKeyword, __LINE__);
          return;
        } else if (soKeyword == "FIELD:" || soKeyword == "POINTER_FIELD:") {
          auto* pField = new userDefinedTagFieldType;
          bool bFieldOK = false;
          if (soKeyword == "FIELD:")
            parseFieldLine(tokNext, bFieldOK, pField);
          else
            parsePointerFieldLine(tokNext, bFieldOK, *pField);
          // The field is appended before the check, so clearAndDestroy also frees a field that
          // failed.
          aFields.append(pField);
          if (!bFieldOK) {
            aFields.clearAndDestroy();
            return;
          }
          eState = nLookingForFieldsOrEnd;
        } else if (soKeyword == "END_TAG_TYPE") {
          bOK = true;
          auto* pType = new userDefinedTagType(soName, aColors[0], nullptr, eReadOrConsensus, bUserCanAdd);
          for (int n = 0; n < aColors.length(); ++n) {
            // Without the colour-text hook, every colour gets a null pointer and pGuiColorText_
            // stays null.
            GuiColorText* p = getTagHooks().pfnMakeGuiColorText
                                  ? getTagHooks().pfnMakeGuiColorText("black", aColors[n].data())
                                  : nullptr;
            pType->apGuiColorTexts_.append(p);
            if (n == 0) pType->pGuiColorText_ = p;
          }
          // aFields is not cleared and destroyed on this path, so the field objects now belong to
          // pType.
          for (int n = 0; n < aFields.length(); ++n) pType->aUserDefinedTagFieldType_.append(aFields[n]);
          // tagTypes::pGlobalTagTypes_ must already be set before the file is read.
          tagTypes::pGlobalTagTypes_->insertTagType(pType);
          return;
        } else if (eState == nLookingForColorOrFieldOrEnd) {
          fail(RWCString("in TAG_TYPE block expecting COLOR: FIELD: or END_TAG_TYPE but instead found ") + soKeyword,
               __LINE__);
          return;
        } else {
          fail(RWCString("in TAG_TYPE block expecting FIELD: or POINTER_FIELD: or END_TAG_TYPE: but instead found ") +
                   soKeyword,
               __LINE__);
          return;
        }
        break;
      }
    }
  }
}

// A one-line type is four whitespace-separated tokens, such as "myTag red read yes", which
// registers myTag in red on reads for the user to add. Only the fourth token is checked for
// presence, since an empty fourth token means fewer than four; tokens past the fourth are ignored.
void tagTypesFileReader::parseOneLineTagType() {
  const char* szForm =
      "line must be of form: (tag name) (color for displaying) (read, consensus, or both) (yes/no) but ";
  RWCTokenizer tokNext(soLine);
  const RWCString soName = tokNext();
  const RWCString soColor = tokNext();
  const RWCString soPlace = tokNext();
  const RWCString soUserCanAdd = tokNext();
  if (soUserCanAdd.isNull()) {
    reportError(RWCString(szForm) + "the line did not have 4 fields", __LINE__);
    return;
  }
  tagType::readOrConsensusType ePlace;
  // Here the place and the yes/no are matched as written, unlike in a TAG_TYPE block, so "Read" or
  // "YES" is refused.
  if (soPlace == "read")
    ePlace = tagType::onReads;
  else if (soPlace == "consensus")
    ePlace = tagType::onConsensus;
  else if (soPlace == "both")
    ePlace = tagType::onReadsAndConsensus;
  else {
    reportError(RWCString(szForm) + "the 3rd field was not read, consensus, or both", __LINE__);
    return;
  }
  bool bUserCanAdd;
  if (soUserCanAdd == "yes")
    bUserCanAdd = true;
  else if (soUserCanAdd == "no")
    bUserCanAdd = false;
  else {
    reportError(RWCString(szForm) + "the 4th field was not yes or no", __LINE__);
    return;
  }
  // Errors above only skip this line, and the caller goes on with the next one.
  tagTypes::pGlobalTagTypes_->assignValidTagType(soName, soColor, ePlace, bUserCanAdd);
}

// Holds the last file name passed to saveTagTypesFromFile, for the hook to return.
RWCString soFileOfTagTypes;

RWCString soGetFileOfTagTypes() { return soFileOfTagTypes; }

}  // namespace

void saveTagTypesFromFile(const FileName& filTagTypes) {
  soFileOfTagTypes = filTagTypes;
  // The hook is set before the empty-name check, so it answers even when no file is given.
  getTagHooks().pfnFileOfTagTypes = soGetFileOfTagTypes;
  // With no file name, nothing is read and checkingAfterStoringAllTagTypes is not called; the same
  // holds when the file cannot be opened or a block fails.
  if (filTagTypes.isNull()) return;

  tagTypesFileReader reader;
  reader.soFileName = filTagTypes;
  reader.pTagTypesFile = fopenForReading(filTagTypes.data());
  if (!reader.pTagTypesFile) {
    // errno is saved at once, because the fprintf below could change it.
    const int nErrno = errno;
    fprintf(stderr, "Could not open sorvel.fileOfTagTypes: %s errno=%d %s\n", filTagTypes.data(), nErrno,
            strerror(nErrno));
    return;
  }
  fprintf(stdout, "reading %s...\n", filTagTypes.data());
  fflush(stdout);
  reader.nLine = 0;
  while (reader.bNextLine()) {
    // Blank lines are skipped only here, between types; inside a block they are errors.
    if (reader.soLine.bIsWhitespace()) continue;
    RWCTokenizer tokNext(reader.soLine);
    // The keyword is matched as written, so a line starting "tag_type" goes to the one-line parser
    // instead.
    if (RWCString(tokNext()) == "TAG_TYPE") {
      bool bOK = false;
      reader.parseConfigurableTagType(bOK);
      // A bad block stops the reading of the file, but types inserted before it remain.
      if (!bOK) {
        fprintf(stderr, "FATAL: cannot continue parsing file %s\n", filTagTypes.data());
        fclose(reader.pTagTypesFile);
        return;
      }
    } else {
      // A bad one-line type is only reported, and reading goes on.
      reader.parseOneLineTagType();
    }
  }
  fclose(reader.pTagTypesFile);
  tagTypes::pGlobalTagTypes_->checkingAfterStoringAllTagTypes();
}
