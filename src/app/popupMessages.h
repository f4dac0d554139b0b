#ifndef POPUPMESSAGES_H
#define POPUPMESSAGES_H

// The one entry point for messages to the user. Every message is echoed on
// stderr with the program's version. When the X application object is up
// (it installs pfnShowMessageBox_), the message also appears in a Motif
// box with a "Dismiss" button; otherwise (batch modes, tests) the same text
// goes to the run's output stream. This file needs no X library: the
// widget type is only declared here.

#include <cstdarg>
#include <cstdio>

#include "rwcstring.h"

typedef struct _WidgetRec* Widget;

// Boxes of this family that are open now (error and information boxes and
// the warning box together).
extern int nNumberOfErrorWindowsCurrentlyUp;

// Installed by the X application object: builds and shows one box.
extern void (*pfnShowMessageBox_)(Widget parent, bool bError, const RWCString& soText);

// Installed by the X application object: takes down the open boxes that
// show exactly this text.
extern void (*pfnWithdrawMessageBoxes_)(const RWCString& soText);

// A message that no longer holds (what it said was wrong has been put
// right) is taken off the screen; without boxes, nothing happens.
void withdrawMessage(const RWCString& soText);

// The core: the text is shown as it is, never used as a format. With 20
// boxes open the message is replaced by the warning box; with more it only
// goes to stderr.
void popupInfoOrErrorMessageNoFormat(Widget parent, bool bError, const RWCString& soText,
                                     bool bNameAceFile);

// An information box on the whole assembly that must not be lost from
// sight (a tear's "save before any other edit"): placed over the given
// window, and kept by the window manager over every window of the program.
void popupNoteOverAllWindows(Widget placeOver, const RWCString& soText);
// True while such a box is being made (read by the box maker).
bool bMessageBoxGoesOverAllWindows();

// The printf-style operations. The text is measured before it is
// formatted, so a formatted message of any length arrives whole. A format
// itself longer than 10,000 characters (a whole text handed over as the
// format) goes to stderr as it is, and the error box says
// "error message too long--see xterm".
void popupErrorMessage(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
void popupErrorMessage2(Widget parent, const char* szFormat, ...)
    __attribute__((format(printf, 2, 3)));
// Shows at most 1,999 characters and notes how many were left out.
void popupInfoMessage(Widget parent, const char* szFormat, ...)
    __attribute__((format(printf, 2, 3)));

// An error box for a finished text (a file name, an exception's message).
void popupErrorMessageNoFormat(const RWCString& soText);

// The run's output stream when what is written to it is not seen where
// standard error is seen (a log file, or standard output sent elsewhere);
// null when it is standard error or the same file or terminal, so that a
// message written to both would be read twice.
FILE* pRunOutputApartFromStandardError();

// Makes popupErrorMessageNoFormat the toolkit's message hook, so that the
// lower layers' messages take the same road.
void installPopupMessageHook();

#endif
