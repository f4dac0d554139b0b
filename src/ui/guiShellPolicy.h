#ifndef GUISHELLPOLICY_H
#define GUISHELLPOLICY_H

// What every window of the program gets without its own code asking:
//  - it opens wholly on the screen, never larger than the screen, with room
//    for a window manager's frame; it is never asked to grow past the
//    screen, and a size the window manager answers late is cut back too;
//  - a top-level window the program gives no place is placed by the window
//    manager; one it places is moved, as it goes up, to the nearest place
//    where it covers as little of the program's other windows (but the
//    main window) as it can, never exactly over one of them;
//  - its title and icon name go to the server as plain STRING (Latin-1)
//    whenever they are, rather than the COMPOUND_TEXT a dialog title gets;
//  - Escape in a dialog presses its Cancel, Dismiss or Close button, the
//    No of a Yes/No question, or a message's only button.
// Installed once, by the X application object, right after the toolkit
// is up.

#include <X11/Intrinsic.h>

#include <vector>

void installShellPolicy(Display* pDisplay);

// The place a window of that size gets on a screen of that size when it
// asks for the given place: all of it and the frame allowance on the
// screen, its size cut to the screen's when larger.
struct ShellPlace {
  int nX, nY, nWidth, nHeight;
};
ShellPlace placeOnScreen(ShellPlace asked, int nScreenWidth, int nScreenHeight);

// The place for a window (its frame included) asked to lie at a place:
// of the places beside the other windows (frames included) and along the
// screen's edges, with all of it on the screen, the one that covers least
// of the windows taken, and of those the nearest to the place asked for
// (then the one covering least of the windows it may cover freely); never
// exactly where another one lies.
ShellPlace placeClearOf(ShellPlace asked, const std::vector<ShellPlace>& aTaken,
                        const std::vector<ShellPlace>& aCoveredFreely, int nScreenWidth, int nScreenHeight);

// The window manager places that top-level shell, though no place was given
// it when it was made (a place set later is kept).
void leavePlacingToTheWindowManager(Widget shell);

// A realized top-level shell the program has placed is moved clear of the
// program's other windows on the screen (placeClearOf). Every shell gets
// this when it pops up.
void keepClearOfTheProgramsWindows(Widget shell);

// Where the server has a shell that a window manager shows in a frame:
// the frame's top left corner on the screen, and how far the frame (and
// the shell's border) reaches out on each side of the shell's window.
struct ShellFrame {
  int nX, nY, nLeft, nRight, nTop, nBottom;
};
// False when the shell is not on the screen, or is there without a frame.
bool bFrameOnScreen(Widget shell, ShellFrame& frame);

// Room for a window manager's title bar and borders.
const int nWindowFrameWidth = 12;
const int nWindowFrameHeight = 40;

// The shell the user last acted in (key or button), when it is still
// there; the application's main shell otherwise.
Widget widShellOfLastInput();

// A request of the window manager on that shell (a close) counts as the
// user's last act, as a key or a click in it does.
void noteUserActedIn(Widget shell);

// The button Escape presses in that shell, or null when it has none.
Widget widCancelButtonOfShell(Widget shell);

// The window a message or question is shown over: the shell of the widget
// given when it is on the screen (one being put there is waited for);
// else the window the user last acted in; else the newest window on the
// screen; else the main window. Null when none is on the screen. Without
// bWaitForMapping, windows not on the screen yet are passed over.
Widget widShellToShowMessageOver(Widget preferred, bool bWaitForMapping = true);

// Makes the shell the transient of that window for the window manager,
// which keeps it over that window.
void makeTransientFor(Widget shell, Widget concerned);

// A working window (not a dialog) whose Dismiss button Escape must not
// press: Escape there is the window's own key.
void keepEscapeForWindow(Widget shell);

// A working window whose own keys take an Escape the test says is theirs
// (bound to a program, say); any other Escape presses its Dismiss as in a
// dialog.
void keepEscapeForWindowWhen(Widget shell, bool (*pfnIsTheWindowsKey)(XKeyEvent* pEvent));

// A window whose Escape presses that button though its label is none of
// the usual ones (a working window's own "dismiss").
void escapePressesButton(Widget shell, Widget button);

#endif
