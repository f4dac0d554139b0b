/*
 * Holds the one global replay hook table, with every hook null at first.
 */
#include "editHistoryHooks.h"

editHistoryHooks gEditHistoryHooks;
