/*
 * Defines the one table of navigation hooks for the whole program; each of its pointers starts
 * null until the navigation library installs one.
 */
#include "contigWinNavigationHooks.h"

contigWinNavigationHooks gContigWinNavigationHooks;
