// Key scripts as key names.
#include "key_script.h"

#include <sstream>
#include <stdexcept>

// "n*3 space" gives n, n, n, space, and a blank script gives an empty list. Names are not checked
// against any key here; keyOf answers -1 for an unknown one.
std::vector<std::string> keyScript(const std::string& script) {
    std::vector<std::string> keys;
    std::istringstream words(script);
    for (std::string word; words >> word;) {
        const auto star = word.find('*');
        if (star == std::string::npos) {
            keys.push_back(word);
            continue;
        }
        const std::string name = word.substr(0, star), count = word.substr(star + 1);
        // The digit and length tests come before std::stoi, so it sees at most 999999 and cannot
        // fail or overflow.
        if (name.empty() || count.empty() || count.find_first_not_of("0123456789") != count.npos ||
            count.size() > 6 || std::stoi(count) == 0)
            throw std::invalid_argument("bad key repeat \"" + word +
                                        "\": write NAME*COUNT, COUNT >= 1");
        keys.insert(keys.end(), std::stoi(count), name);
    }
    return keys;
}

// The cast keeps every character at 0 or above, so -1 can't be mistaken for a key.
int keyOf(const std::string& name) {
    if (name == "space") return ' ';
    return name.size() == 1 ? static_cast<unsigned char>(name[0]) : -1;
}
