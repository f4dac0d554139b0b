/*
 * Keeps a heading scrolled sideways in step with a list in a scrolled window. headingFollowsList
 * allocates one headingLink per heading and hooks placeHeading to the list's horizontal scroll bar
 * callbacks, the clip's resize callback and the list's ConfigureNotify events. placeHeading shifts
 * the heading left by the list's scroll offset and widens it to cover the clip. When the heading
 * is destroyed, cbForget unhooks the link from widgets still alive and frees it.
 */
#include "guiListHeading.h"

#include <X11/IntrinsicP.h>
#include <Xm/DrawingA.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/Xm.h>

#include <algorithm>

namespace {

struct headingLink {
  Widget widHeading;
  Widget widList;
  Widget widScrollBar;
  // The heading's width when linked; placeHeading never makes the heading narrower than this.
  int nNaturalWidth;
};

// Null when the list's parent is not a scrolled window or it has no horizontal bar.
Widget widHorizontalScrollBarOf(Widget widList) {
  Widget widScrolled = XtParent(widList);
  if (!widScrolled || !XmIsScrolledWindow(widScrolled)) return nullptr;
  Widget widBar = nullptr;
  XtVaGetValues(widScrolled, XmNhorizontalScrollBar, &widBar, nullptr);
  return widBar;
}

void placeHeading(headingLink* p) {
  // Nothing is reconfigured while either widget is being destroyed.
  if (p->widHeading->core.being_destroyed || p->widList->core.being_destroyed) return;
  const int nOffset = nListHorizontalOffset(p->widList);
  Dimension nClipWidth = 0;
  XtVaGetValues(XtParent(p->widHeading), XmNwidth, &nClipWidth, nullptr);
  // With natural width 300, clip 400 and offset 150, the width is max(300, 550) = 550 at x = -150,
  // so the heading's right end reaches the clip's right edge.
  const int nWidth = std::max(p->nNaturalWidth, int(nClipWidth) + nOffset);
  XtConfigureWidget(p->widHeading, static_cast<Position>(-nOffset), 0, static_cast<Dimension>(nWidth),
                    p->widHeading->core.height, p->widHeading->core.border_width);
}

void cbScrolled(Widget, XtPointer p, XtPointer) { placeHeading(static_cast<headingLink*>(p)); }

// The list settles its scrolling again when it changes size.
void onListConfigured(Widget, XtPointer p, XEvent* pEvent, Boolean*) {
  if (pEvent->type == ConfigureNotify) placeHeading(static_cast<headingLink*>(p));
}

// Every callback through which the bar's value can change: dragging, arrows, paging and jumps to
// either end.
const char* const aszScrollCallbacks[] = {XmNvalueChangedCallback, XmNdragCallback,         XmNincrementCallback,
                                          XmNdecrementCallback,    XmNpageIncrementCallback, XmNpageDecrementCallback,
                                          XmNtoTopCallback,        XmNtoBottomCallback};

// The heading goes: the list and its scroll bar, should they stay, no
// longer call on it.
void cbForget(Widget widHeading, XtPointer p, XtPointer) {
  auto* pLink = static_cast<headingLink*>(p);
  if (!pLink->widList->core.being_destroyed)
    XtRemoveEventHandler(pLink->widList, StructureNotifyMask, False, onListConfigured, p);
  if (pLink->widScrollBar && !pLink->widScrollBar->core.being_destroyed)
    for (const char* szCallback : aszScrollCallbacks) XtRemoveCallback(pLink->widScrollBar, szCallback, cbScrolled, p);
  Widget widClip = XtParent(widHeading);
  if (!widClip->core.being_destroyed) XtRemoveCallback(widClip, XmNresizeCallback, cbScrolled, p);
  // Freed only after every hook holding it is removed, so no callback can reach the deleted link.
  delete pLink;
}

}  // namespace

Widget widMakeListHeadingClip(Widget widParent) {
  return XtVaCreateManagedWidget("headingClip", xmDrawingAreaWidgetClass, widParent, XmNmarginWidth, 0,
                                 XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_ANY, XmNtraversalOn, False,
                                 XmNshadowThickness, 0, nullptr);
}

int nListHorizontalOffset(Widget widList) {
  Widget widBar = widHorizontalScrollBarOf(widList);
  if (!widBar) return 0;
  int nValue = 0;
  XtVaGetValues(widBar, XmNvalue, &nValue, nullptr);
  // Negative values count as no scrolling.
  return std::max(0, nValue);
}

void headingFollowsList(Widget widHeading, Widget widList) {
  // The heading's width at this call becomes its lower bound.
  auto* p = new headingLink{widHeading, widList, widHorizontalScrollBarOf(widList), int(widHeading->core.width)};
  XtAddCallback(widHeading, XmNdestroyCallback, cbForget, p);
  if (p->widScrollBar)
    for (const char* szCallback : aszScrollCallbacks) XtAddCallback(p->widScrollBar, szCallback, cbScrolled, p);
  XtAddCallback(XtParent(widHeading), XmNresizeCallback, cbScrolled, p);
  // StructureNotifyMask brings ConfigureNotify among other events; onListConfigured acts only on
  // that one.
  XtAddEventHandler(widList, StructureNotifyMask, False, onListConfigured, p);
}
