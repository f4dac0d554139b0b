#ifndef SETTINGFOR_H
#define SETTINGFOR_H

// Sets one member of the parameter object (or any variable) for the length
// of a test and restores it afterwards.
template <class T>
struct settingFor {
  T& member;
  T old;
  settingFor(T& m, T v) : member(m), old(m) { member = v; }
  ~settingFor() { member = old; }
};

#endif
