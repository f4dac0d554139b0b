#include "dictionary.h"

#include <vector>

dictionary::~dictionary() {
  // Iterative, so a degenerate (list-shaped) tree cannot exhaust the stack.
  std::vector<node*> aPending;
  if (pRoot_) aPending.push_back(pRoot_);
  while (!aPending.empty()) {
    node* pNode = aPending.back();
    aPending.pop_back();
    if (pNode->pLeft_) aPending.push_back(pNode->pLeft_);
    if (pNode->pRight_) aPending.push_back(pNode->pRight_);
    delete pNode;
  }
}

void dictionary::insertKeyValuePair(const RWCString& key, void* pValue,
                                    bool& bKeyAlreadyPresent) {
  bKeyAlreadyPresent = false;
  node* pNew = new node;
  pNew->soKey_ = key;
  pNew->pValue_ = pValue;

  node** ppSlot = &pRoot_;
  while (*ppSlot) {
    node* pNode = *ppSlot;
    if (key <= pNode->soKey_) {
      if (key == pNode->soKey_) bKeyAlreadyPresent = true;
      ppSlot = &pNode->pLeft_;
    } else {
      ppSlot = &pNode->pRight_;
    }
  }
  *ppSlot = pNew;
}

void* dictionary::pGetValueForKey(const RWCString& key) const {
  const node* pNode = pRoot_;
  while (pNode) {
    if (key < pNode->soKey_)
      pNode = pNode->pLeft_;
    else if (key == pNode->soKey_)
      return pNode->pValue_;
    else
      pNode = pNode->pRight_;
  }
  return nullptr;
}
