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
