#ifndef MODELTESTHELPERS_H
#define MODELTESTHELPERS_H

// Small helpers several of the model's test files share.

#include <fstream>
#include <sstream>
#include <string>

#include "gotoList.h"
#include "rwcstring.h"
#include "vek_exception.h"

inline std::string s(const RWCString& so) { return std::string(so.data()); }

inline std::string sMessageOf(const ExceptionBase& e) { return e.soMessage_.data(); }

// The whole of a file, empty if it cannot be read.
inline std::string sContentsOf(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

// A list that frees its entries: the list itself does not own them.
struct ownedList : gotoList {
  ~ownedList() { apGotoItem_.clearAndDestroy(); }
};

#endif
