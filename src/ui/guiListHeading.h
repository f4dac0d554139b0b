#ifndef GUILISTHEADING_H
#define GUILISTHEADING_H

// A heading of text over a list: its columns stand over the list's
// columns however far the list is scrolled sideways. The heading lies in
// a clip of its own, which the window places where the heading goes:
//   Widget widClip = widMakeListHeadingClip(widForm);   (attach widClip)
//   Widget widHeading = XtVaCreateManagedWidget(..., xmTextWidgetClass, widClip, ...);
//   ...the list...
//   headingFollowsList(widHeading, widList);

#include <X11/Intrinsic.h>

// A managed clip without margins in the parent (a form), for one heading.
Widget widMakeListHeadingClip(Widget widParent);

// From now on the heading (the one child of its clip) moves sideways with
// the list's contents, and is at least as wide as its clip.
void headingFollowsList(Widget widHeading, Widget widList);

// How far the list's contents are scrolled sideways, in pixels (0 when it
// cannot scroll).
int nListHorizontalOffset(Widget widList);

#endif
