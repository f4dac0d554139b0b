#ifndef CONTAINERTESTSUPPORT_H
#define CONTAINERTESTSUPPORT_H

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "vek_exception.h"

// The text an exception carries.
inline std::string messageOf(const ExceptionBase& e) { return std::string(e.szGetMessage()); }

// Runs f, expects exception E, returns its message.
template <class E, class F>
std::string thrownMessage(F f) {
  try {
    f();
  } catch (const E& e) {
    return messageOf(e);
  } catch (...) {
    ADD_FAILURE() << "a different exception was thrown";
    return "";
  }
  ADD_FAILURE() << "nothing was thrown";
  return "";
}

// An element ordered and matched by its number; the tag tells apart
// elements with the same number.
struct Item {
  int n;
  int tag;
  bool operator<(const Item& o) const { return n < o.n; }
  bool operator==(const Item& o) const { return n == o.n; }
};

// Order looks at the start only, equality at start and read together.
struct Segment {
  int start;
  int read;
  bool operator<(const Segment& o) const { return start < o.start; }
  bool operator==(const Segment& o) const { return start == o.start && read == o.read; }
};

// An order that is never satisfied: every element is "less" than every other.
struct Contrary {
  int n;
  bool operator<(const Contrary&) const { return true; }
};

#endif
