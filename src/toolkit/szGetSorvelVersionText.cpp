/*
 * Returns the program's version text as a string literal, whose pointer stays valid for the whole
 * run.
 */
#include "szGetSorvelVersionText.h"

const char* szGetSorvelVersionText() { return "Version 26.0 (130828)"; }
