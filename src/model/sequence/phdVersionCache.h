#ifndef PHDVERSIONCACHE_H
#define PHDVERSIONCACHE_H

// The numbered versions in a phd directory, listed once and kept up to date
// as new versions are written, so that a save choosing the next version of
// many reads reads the directory only once. A version of a name is an entry
// that is the name without its version, a dot and digits.

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "filename.h"

class phdVersionCache {
 public:
  explicit phdVersionCache(const RWCString& soDirectory) : soDirectory_(soDirectory) {}

  const RWCString& soGetDirectory() const { return soDirectory_; }
  // whether the directory holds an entry of this plain name
  bool bExists(const RWCString& soName);
  // the name without version, "." and one more than its highest version in
  // the directory; nDefault when there is none (never below nDefault)
  FileName filFindOneHigherThanHighestVersion(const FileName& filName, int nDefault, int& nVersion);
  // records a file written into the directory
  void noteWritten(const RWCString& soName);

 private:
  void listIfNecessary();
  void noteEntry(const std::string& sEntry);

  RWCString soDirectory_;
  bool bListed_ = false;
  std::unordered_set<std::string> aEntries_;
  std::unordered_map<std::string, int> aHighestVersion_;
};

#endif
