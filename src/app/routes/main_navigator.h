#pragma once

class Navigator;

// The navigator of the live main window (null when there is none), for work
// that by design outlives the screen that started it. Only these use it:
//  - the fiscal follow-up of a recorded sale (its notices and files),
//  - printing a receipt (its snack bar),
//  - the updater's offer and its install failure, which belong to no screen.
// Everything else finds its navigator through navigatorOf() while on screen.
Navigator *mainNavigator();
