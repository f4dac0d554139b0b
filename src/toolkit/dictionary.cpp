#include "dictionary.h"

namespace {
std::string soKeyOf(const RWCString& key) {
  return std::string(key.data(), static_cast<size_t>(key.length()));
}
}  // namespace

dictionary::~dictionary() = default;

void dictionary::insertKeyValuePair(const RWCString& key, void* pValue,
                                    bool& bKeyAlreadyPresent) {
  // The first value of a key stays; a later one is not stored.
  bKeyAlreadyPresent = !mapValues_.emplace(soKeyOf(key), pValue).second;
}

void* dictionary::pGetValueForKey(const RWCString& key) const {
  const auto it = mapValues_.find(soKeyOf(key));
  return it == mapValues_.end() ? nullptr : it->second;
}
