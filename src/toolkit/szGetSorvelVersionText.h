#ifndef SZGETSORVELVERSIONTEXT_H
#define SZGETSORVELVERSIONTEXT_H

// The program's version text, a constant. Available below the application
// layer so that every exception can print it.
const char* szGetSorvelVersionText();

#endif
