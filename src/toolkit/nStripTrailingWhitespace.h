#ifndef NSTRIPTRAILINGWHITESPACE_H
#define NSTRIPTRAILINGWHITESPACE_H

// Removes the trailing whitespace of the NUL-terminated sz in place and
// returns its new length.
int nStripTrailingWhitespace(char* sz);

#endif
