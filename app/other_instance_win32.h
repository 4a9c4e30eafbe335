#pragma once
// Finding the process that shows the settings window and asking it to come to the front.
#include "settings/shell_win32.h"

// Posts the activation message to the first top-level window titled with the product name
// in every other process that runs a program of this program's file name. Returns the
// number of windows posted to.
int ActivateOtherInstance(CProcessEnumerator& enumerator);
