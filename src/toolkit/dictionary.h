#ifndef DICTIONARY_H
#define DICTIONARY_H

#include "rwcstring.h"

// A binary search tree from text keys to untyped, unowned pointers. A key
// inserted twice is stored twice; lookups return the value stored first.
class dictionary {
 public:
  dictionary() {}
  ~dictionary();
  dictionary(const dictionary&) = delete;
  dictionary& operator=(const dictionary&) = delete;

  void insertKeyValuePair(const RWCString& key, void* pValue, bool& bKeyAlreadyPresent);
  void* pGetValueForKey(const RWCString& key) const;

 private:
  struct node {
    RWCString soKey_;
    void* pValue_ = nullptr;
    node* pLeft_ = nullptr;
    node* pRight_ = nullptr;
  };
  node* pRoot_ = nullptr;
};

#endif
