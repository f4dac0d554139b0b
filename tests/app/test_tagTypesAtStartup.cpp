#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "runSorvel.h"

namespace {

int nOccurrences(const std::string& so, const std::string& soPart) {
  int n = 0;
  for (size_t nAt = so.find(soPart); nAt != std::string::npos; nAt = so.find(soPart, nAt + soPart.size())) ++n;
  return n;
}

std::string soReadAll(const std::string& soPath) {
  std::ifstream f(soPath);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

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

// The note on tag types that the ace file holds and the table does not know
// goes to standard error and, in a batch run, to the run's output, which is
// standard output while the assembly loads: where the two are one terminal
// or file, it is read there once.
TEST(TagTypesAtStartup, TheNoteOnTypesOfTheAceFileIsReadOnceWhereOutputAndErrorsMeet) {
  sorvelTestTree tree;
  const std::string soProject = tree.soRoot_ + "/p";
  ASSERT_EQ(std::system((std::string(MAKE_SAMPLE_PROJECT) + " --out '" + soProject +
                         "' --reads 30 --contigs 2 --read-length 300 --no-chromats > /dev/null")
                            .c_str()),
            0);
  tree.soWork_ = soProject + "/edit_dir";
  {
    std::ofstream ace(tree.soWork_ + "/sample.fasta.screen.ace.1", std::ios::app);
    ace << "\nCT{\nContig1 typeOfAnotherAssembler other 10 20 201214:000000\n}\n";
  }
  tree.writeFile("p/edit_dir/contigs.txt", "Contig2\n");
  const char szNote[] = "This assembly has tags of types that sorvel did not know.";

  const std::string soAll = tree.soRoot_ + "/all.txt";
  const std::string soCommand = "cd '" + tree.soWork_ + "' && env -u SORVEL_PARAMETERS -u DISPLAY HOME='" +
                                tree.soHome_ + "' SORVEL_HOME='" + tree.soSorvelHome_ + "' '" + SORVEL_BINARY +
                                "' -complementContigs contigs.txt -ace sample.fasta.screen.ace.1 > '" + soAll +
                                "' 2>&1 < /dev/null";
  ASSERT_EQ(std::system(soCommand.c_str()), 0) << soReadAll(soAll);
  const std::string soText = soReadAll(soAll);
  EXPECT_EQ(nOccurrences(soText, szNote), 1) << soText;
  EXPECT_EQ(nOccurrences(soText, "typeOfAnotherAssembler: 0 read tags, 1 consensus tags\n"), 1) << soText;

  // apart, each gets it
  const sorvelRun r = tree.run({"-complementContigs", "contigs.txt", "-ace", "sample.fasta.screen.ace.1"});
  EXPECT_EQ(r.nStatus, 0) << r.soErr;
  EXPECT_EQ(nOccurrences(r.soOut, szNote), 1) << r.soOut;
  EXPECT_EQ(nOccurrences(r.soErr, szNote), 1) << r.soErr;
}

}  // namespace
