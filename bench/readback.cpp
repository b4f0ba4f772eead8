// Reading the window back through the X server.
#include "readback.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xutil.h>
#include <stdexcept>

// Waits for GL and then for the X server before asking for the pixels, so the copy holds the
// finished frame. Rows keep the image's own stride, which may exceed the visible pixels.
std::vector<char> shownPicture(int width, int height) {
    glFinish();
    Display* dpy = glXGetCurrentDisplay();
    XSync(dpy, False);
    XImage* img = XGetImage(dpy, glXGetCurrentDrawable(), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!img) throw std::runtime_error("cannot read the window back");
    std::vector<char> bytes(img->data, img->data + img->bytes_per_line * img->height);
    XDestroyImage(img);
    return bytes;
}
