/*
 * Puts a forked test child into a sorvelTestTree as a real run would be, and reads whole files for
 * the checks made afterwards.
 */
#include "childRun.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "sorvelParameters.h"
#include "sorvelResources.h"

void startRunIn(const sorvelTestTree& tree) {
  CHILD_CHECK(chdir(tree.soWork_.c_str()) == 0);
  setenv("HOME", tree.soHome_.c_str(), 1);
  setenv("SORVEL_HOME", tree.soSorvelHome_.c_str(), 1);
  unsetenv("SORVEL_PARAMETERS");
  sorvelResources::getSorvelResources();
  // The object is not kept here; the next line reaches it through pGlobalSorvelParameters_.
  new sorvelParameters(sorvelResources::pCurrentResources_);
  sorvelParameters::pGlobalSorvelParameters_->pOutput_ = stderr;
}

std::string soFileContents(const std::string& soPath) {
  std::ifstream in(soPath, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
