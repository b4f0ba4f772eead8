// kendo_keys: prints a program's keys, from the same key maps the program acts on, for the
// README's key lists, the manual pages and the web pages.
#include "programs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Prints the key rows of one program, in the map's order, as a Markdown table, roff paragraphs,
// tabbed lines or JSON. main checks the format, looks the program up and hands its key map to
// print, which writes the text forms itself and passes JSON on to json. The text forms give a
// key's name and what it does; the JSON adds what the web pages need to act on it.
const char* usage =
    "usage: kendo_keys PROGRAM [markdown|man|tsv|json]\n"
    "  PROGRAM  kendo_scene, kendo_plain or kendo_poser\n"
    "  markdown a table with a row per key (the default)\n"
    "  man      roff paragraphs (.TP) for a manual page\n"
    "  tsv      a line per key: the key's name, a tab, what it does\n"
    "  json     for the web pages: each key as typed, its name, action, group, word\n"
    "           for its button, what it does and its amount; and how a held\n"
    "           key repeats\n";

// roff takes a leading dot or apostrophe as a request and a backslash as an escape.
std::string roff(const std::string& text) {
    // A hyphen becomes \- so that it is set as a plain minus, which can be searched for and
    // copied.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // \& has no width but moves the dot or apostrophe off the start of the line, so "." becomes
    // "\&.". Only the first character matters, as the text is printed on a line of its own.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// The action's name, for the web pages' gestures (a drag orbits, a pinch zooms).
const char* actionName(Action a) {
    // Without a default, a compiler's switch warnings can point out an Action added later but not
    // named here.
    switch (a) {
    case Action::Orbit:
        return "orbit";
    case Action::Zoom:
        return "zoom";
    case Action::Quit:
        return "quit";
    case Action::Step:
        return "step";
    case Action::Pose:
        return "pose";
    case Action::Outline:
        return "outline";
    case Action::Turn:
        return "turn";
    case Action::Move:
        return "move";
    case Action::Light:
        return "light";
    }
    return "";
}

void json(const KeyMap& m) {
    nlohmann::json keys = nlohmann::json::array();
    for (std::size_t i = 0; i < m.count; ++i) {
        const KeyRow& k = m.rows[i];
        // The key is made a string of one character because the library would write a bare char as
        // a number.
        keys.push_back({{"key", std::string(1, static_cast<char>(k.key))},
                        {"name", keyName(k.key)},
                        {"action", actionName(k.action)},
                        {"group", keyGroup(k.action)},
                        {"word", k.word},
                        {"does", k.does},
                        {"amount", k.amount}});
    }
    const nlohmann::json j = {
        {"keys", keys},
        {"repeat", {{"delayMs", kHeldKey.delayMs}, {"perSecond", kHeldKey.perSecond}}}};
    // The library's default object sorts its fields by name, so they don't come out in the order
    // written above.
    std::printf("%s\n", j.dump(2).c_str());
}

void print(const KeyMap& m, const std::string& format) {
    if (format == "json") return json(m);
    if (format == "markdown") std::printf("| key | does |\n|---|---|\n");
    for (std::size_t i = 0; i < m.count; ++i) {
        const KeyRow& k = m.rows[i];
        const std::string name = keyName(k.key);
        // The last branch is tsv: main lets no other format through, so print doesn't check again.
        if (format == "markdown")
            std::printf("| `%s` | %s |\n", name.c_str(), k.does);
        else if (format == "man")
            std::printf(".TP\n.B %s\n%s\n", roff(name).c_str(), roff(k.does).c_str());
        else
            std::printf("%s\t%s\n", name.c_str(), k.does);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        return 0;
    }
    // A wrong argument count also gets the default here, but the next test sends it to the usage.
    const std::string format = argc == 3 ? argv[2] : "markdown";
    if ((argc == 2 || argc == 3) &&
        (format == "markdown" || format == "man" || format == "tsv" || format == "json")) {
        if (const Program* p = findProgram(argv[1])) {
            print(*p->keys, format);
            return 0;
        }
        // An unknown program gets this line and then the usage; an unknown format gets the usage
        // alone.
        std::fprintf(stderr, "kendo_keys: unknown program %s\n", argv[1]);
    }
    std::fputs(usage, stderr);
    return 2;
}
