// kendo_about: prints what a program is, from its record (programs.h), in the form each reader
// takes: plain text, markdown for the README, roff for the manual pages, JSON for the web pages.
#include "programs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace {

// Turns a program's record, or the facts of the window they share, into one printed form per run.
// main chooses by the first argument and the argument count: help, table and window are settled
// before a program is looked up, then the JSON object or a single field. The record's prose passes
// through render on its way out, so its star marks are resolved in one place. A request that
// cannot be met ends in fail, with the usage on stderr and status 2.
const char* usage =
    "usage: kendo_about PROGRAM [FIELD [text|markdown|roff]] | kendo_about PROGRAM json\n"
    "       kendo_about --table | kendo_about --window [text|markdown|roff|json|size]\n"
    "  PROGRAM  kendo_scene, kendo_plain or kendo_poser\n"
    "  FIELD    sentence (the default): what it is, in one sentence; paragraph: in one\n"
    "           paragraph; notes: what its keys do that its banner does not say; title: its\n"
    "           web page's title; name and generic-name: its menu entry's\n"
    "  json     every field as plain text in one JSON object, for the web pages\n"
    "  --table  the README's table of the programs, a row each\n"
    "  --window the window every program opens: its size and title (json: its size,\n"
    "           place and title, for the web pages; size: its width and height alone)\n";

// *words* in italics, as markdown writes them and as roff and plain text take them.
std::string render(const std::string& text, const std::string& format) {
    std::string out;
    // One star opens italics and the next closes them, so the flag flips before the roff branch
    // reads it: a *b* c stays so in markdown, becomes a \fIb\fR c in roff and a b c in text.
    bool italic = false;
    for (char c : text) {
        if (c == '*') {
            italic = !italic;
            if (format == "markdown") out += '*';
            if (format == "roff") out += italic ? "\\fI" : "\\fR";
        } else if (format == "roff" && (c == '-' || c == '\\')) {
            // To roff a backslash starts an escape and a bare hyphen may be set as a typographic
            // one, so both are spelled out. The font marks above go straight to out and are not
            // escaped again.
            out += c == '-' ? "\\-" : "\\e";
        } else {
            out += c;
        }
    }
    // roff takes a line starting with a dot or an apostrophe as a request and would not print it;
    // the zero-width \& in front makes it text.
    if (format == "roff" && !out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// A field's text, or null for a name that is none.
const char* field(const Program& p, const std::string& name, std::string& paragraphs) {
    const About& a = p.about;
    if (name == "sentence") return a.sentence;
    if (name == "notes") return a.notes;
    if (name == "title") return a.title;
    if (name == "name") return a.menuName;
    if (name == "generic-name") return a.genericName;
    if (name == "paragraph") {
        // This text is built on demand, so the caller's string keeps it: the pointer returned is
        // good only while that string lives unchanged.
        paragraphs = paragraph(p);
        return paragraphs.c_str();
    }
    return nullptr;
}

void table() {
    std::printf("| program | what it is |\n|---|---|\n");
    for (const Program* p : kPrograms)
        std::printf("| `%s` | %s |\n", p->name, render(p->about.sentence, "markdown").c_str());
}

void json(const Program& p) {
    // nlohmann's default object sorts its keys, so the output starts with notes and ends with
    // title, whatever the order here.
    const nlohmann::json j = {{"title", render(p.about.title, "text")},
                              {"summary", render(p.about.sentence, "text")},
                              {"paragraph", render(paragraph(p), "text")},
                              {"notes", render(p.about.notes, "text")}};
    std::printf("%s\n", j.dump(2).c_str());
}

int fail() {
    std::fputs(usage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && first == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc == 2 && first == "--table") {
        table();
        return 0;
    }
    if ((argc == 2 || argc == 3) && first == "--window") {
        const std::string format = argc == 3 ? argv[2] : "text";
        if (format == "size") {
            std::printf("%d %d\n", kWindow.width, kWindow.height);
            return 0;
        }
        if (format == "json") {
            const nlohmann::json j = {{"width", kWindow.width},
                                      {"height", kWindow.height},
                                      {"x", kWindow.x},
                                      {"y", kWindow.y},
                                      {"title", kWindow.title}};
            std::printf("%s\n", j.dump(2).c_str());
            return 0;
        }
        // size and json have returned by now. render would treat an unknown format as plain text,
        // so it has to be refused here.
        if (format != "text" && format != "markdown" && format != "roff") return fail();
        const std::string w = std::to_string(kWindow.width) + " by " +
                              std::to_string(kWindow.height) + " window titled \"" + kWindow.title +
                              "\"";
        std::printf("%s\n", render(w, format).c_str());
        return 0;
    }
    if (argc < 2 || argc > 4) return fail();
    const Program* p = findProgram(first);
    if (!p) {
        std::fprintf(stderr, "kendo_about: unknown program %s\n", first.c_str());
        return fail();
    }
    const std::string name = argc > 2 ? argv[2] : "sentence";
    // json is no field name, so it is caught before the lookup, and only without a format: json
    // followed by text goes on to field, gets null and fails.
    if (name == "json" && argc == 3) {
        json(*p);
        return 0;
    }
    const std::string format = argc > 3 ? argv[3] : "text";
    // Declared here because text may point into it until render has run.
    std::string paragraphs;
    const char* text = field(*p, name, paragraphs);
    if (!text || (format != "text" && format != "markdown" && format != "roff")) {
        std::fprintf(stderr, "kendo_about: no %s %s\n", name.c_str(), format.c_str());
        return fail();
    }
    std::printf("%s\n", render(text, format).c_str());
    return 0;
}
