#ifndef RANDINTWITHIN_H
#define RANDINTWITHIN_H

// True once randIntWithin has seeded the random-number generator.
extern bool bRandGenSeeded;

// A pseudo-random int from nLb to nUb (both included); the generator is
// seeded with the time on the first call. nLb > nUb is a failed assertion.
int randIntWithin(int nLb, int nUb);

#endif
