#ifndef MAKEUPPER_H
#define MAKEUPPER_H

// Converts the NUL-terminated sz to upper case in place.
void makeUpper(char* sz);

#endif
