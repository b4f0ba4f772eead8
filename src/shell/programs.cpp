// Looking a program up by name, and the facts its description takes from its other records.
#include "programs.h"

const Program* findProgram(const std::string& name) {
    for (const Program* p : kPrograms)
        if (name == p->name) return p;
    return nullptr;
}

// Lists each motion once, in the order its first row appears. A Move row takes over the place of
// an earlier Step row: in kSceneKeys the space bar enters the walk on the spot, then 'n' replaces
// it, giving 'n', 'h', 'j'. In kPoserKeys no Move row follows, so the walk stays on the spot under
// the space bar.
std::vector<KeyedMotion> motionsOf(const Program& p) {
    std::vector<KeyedMotion> out;
    std::vector<const KeyRow*> by; // the row each motion is pressed by
    for (std::size_t i = 0; i < p.keys->count; ++i) {
        const KeyRow& k = p.keys->rows[i];
        if (!k.motion) continue;
        const KeyedMotion keyed = {k.action == Action::Move ? *k.motion : onTheSpot(*k.motion),
                                   k.key};
        std::size_t at = 0;
        // Motions are matched by the address of their record, and `by` and `out` grow together so
        // that one index serves both.
        while (at < by.size() && by[at]->motion != k.motion)
            ++at;
        if (at == by.size()) {
            by.push_back(&k);
            out.push_back(keyed);
        } else if (k.action == Action::Move && by[at]->action != Action::Move) {
            by[at] = &k;
            out[at] = keyed;
        }
    }
    return out;
}

// The pointer leads into `all`, so the caller must keep that vector alive and unchanged while
// using it.
const KeyedMotion* findMotion(const std::vector<KeyedMotion>& all, const std::string& name) {
    for (const KeyedMotion& m : all)
        if (name == m.motion.name) return &m;
    return nullptr;
}

// Without a lights record the count is still 1, for light 0 at its defaults.
int lightCount(const Program& p) {
    return (p.lights ? p.lights->lamps.count : 1) + (p.extra ? 1 : 0);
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
    // The search resumes at the word just inserted, which never contains the mark, so the loop
    // ends.
    for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at))
        s.replace(at, mark.size(), numberWord(lightCount(p)));
    return s;
}
