#ifndef TOOLKITTESTHELPERS_H
#define TOOLKITTESTHELPERS_H

// The text of the toolkit's strings as std::string, for comparisons.

#include <string>

#include "rwcstring.h"

inline std::string s(const RWCString& so) { return std::string(so.data(), so.length()); }

inline std::string text(const RWCSubString& sub) { return RWCString(sub).data(); }

#endif
