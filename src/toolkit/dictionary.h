#ifndef DICTIONARY_H
#define DICTIONARY_H

#include <string>
#include <unordered_map>

#include "rwcstring.h"

// A map from text keys to untyped, unowned pointers. A key inserted twice
// keeps the value stored first; lookups return that value. Insertions and
// lookups take constant time on average, whatever the order of the keys.
class dictionary {
 public:
  dictionary() {}
  ~dictionary();
  dictionary(const dictionary&) = delete;
  dictionary& operator=(const dictionary&) = delete;

  void insertKeyValuePair(const RWCString& key, void* pValue, bool& bKeyAlreadyPresent);
  void* pGetValueForKey(const RWCString& key) const;

 private:
  std::unordered_map<std::string, void*> mapValues_;
};

#endif
