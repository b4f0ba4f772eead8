// Sides and lists as names.
#include "names.h"

#include <algorithm>
#include <sstream>

namespace gltf_tool {

const char* sideSuffix(int side) {
    // Any side that isn't positive, zero included, gets ".R"; callers with unsided things must not
    // ask.
    return side > 0 ? ".L" : ".R";
}

namespace {

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Takes the words from `from` up to but not including `to`; an empty range gives an empty string.
std::string joined(const std::vector<std::string>& w, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += (i > from ? " " : "") + w[i];
    return out;
}

std::string english(const std::vector<std::string>& items) {
    std::string out;
    // One item stands alone, two give "a and b", three "a, b and c". Testing i == 0 first keeps a
    // single item from getting an " and ".
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}

// "X.L" where "X.R" is in the list too, or the other way round: "X".
std::string bothSides(const std::string& item, const std::vector<std::string>& all) {
    for (int side : {1, -1}) {
        const std::string mine = sideSuffix(side), other = sideSuffix(-side);
        if (item.size() <= mine.size() ||
            item.compare(item.size() - mine.size(), mine.size(), mine))
            continue;
        const std::string part = item.substr(0, item.size() - mine.size());
        if (std::find(all.begin(), all.end(), part + other) != all.end()) return part;
    }
    return item;
}

} // namespace

std::string listName(const std::vector<std::string>& items) {
    std::vector<std::string> once;
    for (const std::string& item : items) {
        const std::string i = bothSides(item, items);
        // "hand.L" and "hand.R" both become "hand"; the second is dropped, so the pair keeps the
        // place of its first member.
        if (std::find(once.begin(), once.end(), i) == once.end()) once.push_back(i);
    }
    // Also covers the empty list, so w[0] below exists.
    if (once.size() < 2) return english(once);
    // The words every item begins with, if each has more after them.
    std::vector<std::vector<std::string>> w;
    for (const std::string& i : once)
        w.push_back(words(i));
    std::size_t common = w[0].size();
    for (const auto& x : w) {
        std::size_t n = 0;
        while (n < common && n < x.size() && x[n] == w[0][n])
            ++n;
        // At least one word of each item is held back for its tail. "skirt front" and "skirt back"
        // share 1 word and give "skirt front and back", while "wall" beside "wall left" brings
        // common to 0 and both stay whole.
        common = std::min(common, std::min(n, x.size() - 1));
    }
    if (common == 0) return english(once);
    std::vector<std::string> tails;
    for (const auto& x : w)
        tails.push_back(joined(x, common, x.size()));
    return joined(w[0], 0, common) + " " + english(tails);
}

} // namespace gltf_tool
