#ifndef CHECKVARIABLELENGTHLIMIT_H
#define CHECKVARIABLELENGTHLIMIT_H

// Start-up hook; it has nothing to check at present.
void checkVariableLengthLimit();

#endif
