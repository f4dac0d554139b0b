#ifndef CHECKPRIMER_H
#define CHECKPRIMER_H

// What is wrong with one primer that the user names by its left and right
// unpadded consensus positions: every test of the primer pipeline run on it
// alone, each whatever the others found, with the numbers behind each
// verdict. Toolkit-free: the Check Primer dialog shows the report.

#include "rwcstring.h"

class Contig;

// Checks the typed positions; false with the message of the error box when
// they are not usable. Otherwise the report's text.
bool bCheckPrimer(Contig* pContig, const RWCString& soLeft, const RWCString& soRight, bool bTopStrand,
                  bool bWholeCloneTemplate, RWCString& soReport, RWCString& soError);

#endif
