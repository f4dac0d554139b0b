#ifndef SZGETTIME_H
#define SZGETTIME_H

// The local date and time in calendar form ("Sun Mar  7 08:05:09 2010"),
// without newline. The text lives in a static buffer that the next call
// overwrites.
char* szGetTime();

#endif
