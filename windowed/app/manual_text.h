// drovik's manual page, built into the program from the page that is
// installed (drovik.1, its version filled in), for the Help menu.
#pragma once

/// The page's troff text.
const char* DrovikManualPage();
