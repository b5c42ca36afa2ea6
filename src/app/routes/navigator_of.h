#pragma once

class Navigator;
class QWidget;

// The navigator of the main window that holds widget; null for a widget that
// is in no main window (not shown yet, or already taken off).
Navigator *navigatorOf(const QWidget *widget);

// Whether widget lives and its route is the top one of its navigator, that
// is whether the operator is looking at it. A late answer opens what comes
// next only over a screen for which this holds.
bool isOnScreen(const QWidget *widget);

// What must hold of the screen for openOver() to show a dialog over it.
enum class OpenOver {
    // The screen is on screen (isOnScreen).
    Screen,
    // The screen is in a main window, under another dialog or not: for what
    // the screen asks for on behalf of the dialog above it, or what a scanner
    // answer must never lose.
    Window,
};

// The one way a screen opens a dialog: shows dialog as a dialog route of the
// screen's navigator, a tap beside it (and Escape) closing it when
// tapOutsideCloses. A dialog that cannot be shown, because screen is gone, in
// no window or (with OpenOver::Screen) covered, is deleted at once. Returns
// dialog when it is shown, else null.
QWidget *openOver(const QWidget *screen, QWidget *dialog, bool tapOutsideCloses = true,
                  OpenOver over = OpenOver::Screen);
