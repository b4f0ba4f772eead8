// The thirteen lines each program prints on the console at start: the title, credit and camera
// lines they share, four lines of their own, and the line for "q".
#pragma once
#include <string>

struct Banner {
    const char* own[4]; // lines 9 to 12
};

extern const Banner kSceneBanner;      // kendo_scene
extern const Banner kUntexturedBanner; // kendo_plain and kendo_poser print the same lines

// The banner's text, line breaks included.
std::string bannerText(const Banner& b);
// Prints it to standard output, one formatted print a line, and flushes.
void printBanner(const Banner& b);
