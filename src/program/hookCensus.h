#ifndef HOOKCENSUS_H
#define HOOKCENSUS_H

// The hooks through which the higher folders reach into the lower ones:
// a feature whose hook is not filled is skipped silently, so the program's
// start-up is checked to fill every one a run mode may call.

#include <vector>

struct hookState {
  const char* szName;  // "struct::member", "Class::member_" or a global's name
  bool bSet;
};

std::vector<hookState> aTakeHookCensus();

#endif
