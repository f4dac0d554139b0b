/*
 * Checks saveTagTypesFromFile, which reads tag-type definitions from a file into the shared test
 * table. A file may hold one-line types ("name color read|consensus|both yes|no") and
 * TAG_TYPE…END_TAG_TYPE blocks made of NAME, CONS_OR_READ, USER_CAN_ADD, COLOR, FIELD and
 * POINTER_FIELD lines. Each test writes a temporary file, captures stderr for parse errors, and
 * inspects the messages and the resulting types. A bad one-line entry is skipped and reading goes
 * on. A bad block stops parsing with a FATAL line, and a pointer field naming an unknown type ends
 * the process.
 */
#include <gtest/gtest.h>

#include <string>

#include "tagsTestSupport.h"

namespace {

// Reads a tag-types file into the test process's table and returns what
// went to standard error.
std::string sReadFile(const std::string& sText) {
  // Types read here stay in the shared table, so names are kept unique across tests.
  pTestTagTypes();
  const std::string sPath = sWriteTempFile(sText);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  saveTagTypesFromFile(FileName(sPath.c_str()));
  // Stdout is captured only to keep it out of the test log, and is then thrown away.
  testing::internal::GetCapturedStdout();
  return testing::internal::GetCapturedStderr();
}

TEST(TagTypesFile, OneLineTypesAndABlockAreAdded) {
  // Blank lines are skipped, and words after the fourth field are ignored. Text after TAG_TYPE is
  // ignored too. Block keywords and the CONS_OR_READ value are accepted in any case.
  const std::string sErrors = sReadFile(
      "\n"
      "fileReadType green read yes\n"
      "fileBothType red both no extra words\n"
      "TAG_TYPE ignored rest\n"
      "name: fileBlockType\n"
      "cons_or_read: Consensus\n"
      "USER_CAN_ADD: No\n"
      "COLOR: orange\n"
      "COLOR: blue\n"
      "FIELD: remark String ?\n"
      "POINTER_FIELD: partner COMMENT +\n"
      "END_TAG_TYPE\n");
  EXPECT_EQ(sErrors, "");
  tagTypes* p = tagTypes::pGlobalTagTypes_;
  EXPECT_EQ(p->pGetTagType("fileReadType")->eReadOrConsensus_, tagType::onReads);
  EXPECT_FALSE(p->pGetTagType("fileBothType")->bUserCanAdd_);
  tagType* pBlock = p->pGetTagType("fileBlockType");
  ASSERT_NE(pBlock, nullptr);
  ASSERT_TRUE(pBlock->bIsAUserDefinedTagType());
  auto* pUser = static_cast<userDefinedTagType*>(pBlock);
  // The first COLOR line sets soColor_. Every COLOR line adds a GUI color text, which gives two
  // here.
  EXPECT_STREQ(pUser->soColor_.data(), "orange");
  EXPECT_EQ(pUser->apGuiColorTexts_.length(), 2);
  EXPECT_EQ(pUser->eReadOrConsensus_, tagType::onConsensus);
  EXPECT_FALSE(pUser->bUserCanAdd_);
  ASSERT_EQ(pUser->aUserDefinedTagFieldType_.length(), 2);
  EXPECT_EQ(pUser->aUserDefinedTagFieldType_[0]->eFieldType_, userDefinedTagFieldType::eString);
  // "?" maps to repeat code 2 and "+" to code 4. The pointed-to type name is kept exactly as
  // written, "COMMENT".
  EXPECT_EQ(pUser->aUserDefinedTagFieldType_[0]->nRepeatCode_, 2);
  EXPECT_EQ(pUser->aUserDefinedTagFieldType_[1]->eFieldType_, userDefinedTagFieldType::ePointer);
  EXPECT_STREQ(pUser->aUserDefinedTagFieldType_[1]->soPointerToWhichTagType_.data(), "COMMENT");
  EXPECT_EQ(pUser->aUserDefinedTagFieldType_[1]->nRepeatCode_, 4);
}

TEST(TagTypesFile, ALastLineWithoutLineEndIsRead) {
  // A final line with no newline is still parsed.
  EXPECT_EQ(sReadFile("fileFirstType green read yes\nfileLastType red both no"), "");
  EXPECT_NE(tagTypes::pGlobalTagTypes_->pGetTagType("fileFirstType"), nullptr);
  EXPECT_NE(tagTypes::pGlobalTagTypes_->pGetTagType("fileLastType"), nullptr);
}

// Builds the expected start of a report. The test compares only this prefix because a source
// location follows it.
std::string sReport(const std::string& sPath, int nLine, const std::string& sLine, const std::string& sMessage) {
  return "error while parsing tag file " + sPath + " at line " + std::to_string(nLine) + "\nwith:\n" + sLine + "\n" +
         sMessage + "\nError detected from source file saveTagTypesFromFile.cpp at ";
}

TEST(TagTypesFile, EachErrorGivesItsMessage) {
  const std::string sForm =
      "line must be of form: (tag name) (color for displaying) (read, consensus, or both) (yes/no) but ";
  const std::string sHead = "TAG_TYPE\nNAME: badBlock\nCONS_OR_READ: read\nUSER_CAN_ADD: yes\n";
  // Line numbers count from 1. Case handling differs between forms: "Both" is rejected in the
  // one-line form, and lowercase "tag_type" does not start a block, so it parses as a two-field
  // line. The USER_CAN_ADD value is echoed in lower case and an unknown keyword in upper case.
  // "Pointer" is refused as a FIELD type, and the last case is a block with no END_TAG_TYPE.
  struct {
    std::string sFile;
    int nLine;
    std::string sLine;
    std::string sMessage;
    bool bBlock;
  } aCases[] = {
      {"oneA red read\n", 1, "oneA red read\n", sForm + "the line did not have 4 fields", false},
      {"oneB red Both yes\n", 1, "oneB red Both yes\n", sForm + "the 3rd field was not read, consensus, or both", false},
      {"oneC red read maybe\n", 1, "oneC red read maybe\n", sForm + "the 4th field was not yes or no", false},
      {"tag_type x\n", 1, "tag_type x\n", sForm + "the line did not have 4 fields", false},
      {"TAG_TYPE\nNAME:\n", 2, "NAME:\n", "NAME: is not followed by anything but it should be", true},
      {"TAG_TYPE\nCOLOR: red\n", 2, "COLOR: red\n", "in TAG_TYPE block expecting NAME on this line but found COLOR:",
       true},
      {"TAG_TYPE\nNAME: b\nCONS_OR_READ: all\n", 3, "CONS_OR_READ: all\n",
       "in TAG_TYPE block on CONS_OR_READ: line expecting consensus, read, or both but found all", true},
      {"TAG_TYPE\nNAME: b\nCONS_OR_READ: read\nUSER_CAN_ADD: Sure\n", 4, "USER_CAN_ADD: Sure\n",
       "in TAG_TYPE block, USER_CAN_ADD: line and expecting \"yes\" or \"no\" but found sure", true},
      {sHead + "\n", 5, "\n", "in TAG_TYPE block expecting COLOR: to start this line but found ", true},
      {sHead + "COLOR:\n", 5, "COLOR:\n", "COLOR: line is missing the color name after it", true},
      {sHead + "COLOR: red\nFIELD: a integer\nCOLOR: blue\n", 7, "COLOR: blue\n",
       "in TAG_TYPE block expecting FIELD: or POINTER_FIELD: or END_TAG_TYPE: but instead found COLOR:", true},
      {sHead + "COLOR: red\nfoo\n", 6, "foo\n",
       "in TAG_TYPE block expecting COLOR: FIELD: or END_TAG_TYPE but instead found FOO", true},
      {sHead + "COLOR: red\nFIELD: a Pointer\n", 6, "FIELD: a Pointer\n",
       "in TAG_TYPE block, on FIELD: line which should be of the form FIELD: name type (optional ?*+) where the type "
       "must be one of integer, floating, string, or pointer but instead it is pointer",
       true},
      {sHead + "COLOR: red\nFIELD: a integer ++\n", 6, "FIELD: a integer ++\n",
       "in TAG_TYPE block, on FIELD: line which should be of the form FIELD: name type (optional repeat code ?*+) "
       "but the repeat code is ++",
       true},
      {sHead + "COLOR: red\nPOINTER_FIELD: a\n", 6, "POINTER_FIELD: a\n",
       "in TAG_TYPE block, POINTER_FIELD: line which should be of form POINTER_FIELD: name (type of tag pointed to) "
       "(optional ?*+) but name of tag pointed to is missing",
       true},
      {sHead + "COLOR: red\n", 6, "COLOR: red\n", "premature end of file while in a TAG_TYPE block", true},
  };
  for (auto& c : aCases) {
    pTestTagTypes();
    // One-line cases get a valid line appended, so that the check after the loop can show that
    // reading continued.
    const std::string sPath = sWriteTempFile(c.sFile + (c.bBlock ? "" : "afterBad blue read yes\n"));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    saveTagTypesFromFile(FileName(sPath.c_str()));
    testing::internal::GetCapturedStdout();
    const std::string sErrors = testing::internal::GetCapturedStderr();
    // rfind(…, 0) == 0 is a prefix test: the report must begin the captured output.
    EXPECT_EQ(sErrors.rfind(sReport(sPath, c.nLine, c.sLine, c.sMessage), 0), 0u) << sErrors;
    if (c.bBlock) {
      EXPECT_NE(sErrors.find("FATAL: cannot continue parsing file " + sPath + "\n"), std::string::npos) << sErrors;
    }
  }
  // a bad one-line type is skipped and reading goes on
  EXPECT_TRUE(tagTypes::pGlobalTagTypes_->bIsAValidTagType("afterBad"));
  // The rejected line is not added to the table.
  EXPECT_FALSE(tagTypes::pGlobalTagTypes_->bIsAValidTagType("oneB"));
}

TEST(TagTypesFile, AFileThatCannotBeOpenedIsReportedAndIgnored) {
  pTestTagTypes();
  testing::internal::CaptureStderr();
  // A file that cannot be opened is reported with errno 2 and its text, then ignored without
  // throwing.
  saveTagTypesFromFile(FileName("/nonexistent-dir/tagTypes.txt"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Could not open sorvel.fileOfTagTypes: /nonexistent-dir/tagTypes.txt errno=2 No such file or directory\n");
}

TEST(TagTypesFile, APointerToAMissingTypeEndsTheProcess) {
  pTestTagTypes();
  const std::string sPath = sWriteTempFile(
      "TAG_TYPE\nNAME: dangling\nCONS_OR_READ: read\nUSER_CAN_ADD: yes\nCOLOR: red\n"
      "POINTER_FIELD: to nowhereType\nEND_TAG_TYPE\n");
  // The missing target is found only after the block ends, and the process exits with status 255.
  EXPECT_EXIT(saveTagTypesFromFile(FileName(sPath.c_str())), ::testing::ExitedWithCode(255),
              "FATAL: tag type dangling has a field that points to tag type nowhereType which doesn't exist.");
}

TEST(TagTypesFile, ALongLineIsOneLine) {
  const std::string sErrors = sReadFile("longLineType red read yes " + std::string(1500, 'x') + "\nnext red\n");
  EXPECT_TRUE(tagTypes::pGlobalTagTypes_->bIsAValidTagType("longLineType"));
  EXPECT_NE(sErrors.find(" at line 2\n"), std::string::npos) << sErrors;
}

}  // namespace
