// The current GLX window's picture as the X server shows it, once GL has finished. Apart from the
// rest so that Xlib's macros (None, Status, Bool) stay out of the code that includes the program's
// headers.
#pragma once
#include <vector>

std::vector<char> shownPicture(int width, int height);
