#include <gtest/gtest.h>

#include <string>

#include "runSorvel.h"

namespace {

// The tag-types file named by the settings is read at start-up of every run
// mode: its errors are reported and start-up goes on, except for a pointer
// field to a type that does not exist.
TEST(TagTypesAtStartup, FileErrorsAreReportedAndAMissingPointerTypeEndsTheRun) {
  sorvelTestTree tree;
  tree.writeFile("work/tagTypes.txt",
                 "goodType red read yes\n"
                 "badType red sideways yes\n"
                 "TAG_TYPE\nNAME: linked\nCONS_OR_READ: read\nUSER_CAN_ADD: yes\nCOLOR: red\n"
                 "POINTER_FIELD: partner GOODTYPE\nEND_TAG_TYPE\n");
  tree.writeFile("work/.sorvelrc", "sorvel.fileOfTagTypes: tagTypes.txt\n");
  sorvelRun r = tree.run({"-printParameters"});
  EXPECT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_NE(r.soOut.find("reading tagTypes.txt...\n"), std::string::npos);
  EXPECT_NE(r.soErr.find("error while parsing tag file tagTypes.txt at line 2\nwith:\nbadType red sideways yes\n\n"
                         "line must be of form: (tag name) (color for displaying) (read, consensus, or both) (yes/no) "
                         "but the 3rd field was not read, consensus, or both\n"),
            std::string::npos)
      << r.soErr;

  tree.writeFile("work/tagTypes.txt",
                 "TAG_TYPE\nNAME: linked\nCONS_OR_READ: read\nUSER_CAN_ADD: yes\nCOLOR: red\n"
                 "POINTER_FIELD: partner missingType\nEND_TAG_TYPE\n");
  r = tree.run({"-printParameters"});
  EXPECT_EQ(r.nStatus, 255);
  EXPECT_NE(r.soErr.find("FATAL: tag type linked has a field that points to tag type missingType which doesn't exist.\n"),
            std::string::npos)
      << r.soErr;
}

}  // namespace
