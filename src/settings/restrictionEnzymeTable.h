#ifndef RESTRICTIONENZYMETABLE_H
#define RESTRICTIONENZYMETABLE_H

// Built-in restriction enzymes, "name site" per entry, ended by a null entry.
extern const char* aszRestrictionEnzymes[];

// Number of entries before the null entry.
constexpr int nNumberOfBuiltInRestrictionEnzymes = 478;

#endif
