#ifndef GUICUSTOMNAVIGATION_H
#define GUICUSTOMNAVIGATION_H

#include "filename.h"

// The main window's "Custom Navigation": asks for a file ("*.nav"), reads
// it and shows its regions in a navigator titled with the file's title. A
// failure is shown in a message box; nothing opens then.
void askUserForCustomNavigationFileAndPopupWindowAndParseFile();

// -nav: the same without asking; a failure is shown, and after 3 seconds
// the process ends with status 1.
void startUpSorvelWithCustomNavigationFile2(const FileName& filNavigation);

#endif
