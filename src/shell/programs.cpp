// Looking a program up by name, and the facts its description takes from its other records.
#include "programs.h"

const Program* findProgram(const std::string& name) {
    for (const Program* p : kPrograms)
        if (name == p->name) return p;
    return nullptr;
}

int lightCount(const Program& p) {
    return p.lights ? p.lights->lamps.count + 1 : 1;
}

namespace {

std::string numberWord(int n) {
    static const char* const words[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                        "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    return n >= 0 && n <= 12 ? words[n] : std::to_string(n);
}

} // namespace

std::string paragraph(const Program& p) {
    std::string s = p.about.paragraph;
    const std::string mark = "{lights}";
    for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at))
        s.replace(at, mark.size(), numberWord(lightCount(p)));
    return s;
}
