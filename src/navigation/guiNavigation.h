#ifndef GUINAVIGATION_H
#define GUINAVIGATION_H

// Installs the navigators, the searches and their dialogs into the editor:
// the main window's Navigate items, -nav, the "Search for String" buttons,
// the aligned reads window's searches, and closing navigators with all
// windows. The program and the window test drivers call it at start-up.
void installNavigation();

#endif
