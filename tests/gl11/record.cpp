// gl11_record_<program> "KEYS" OUT: the program's own start-up, first paint and one frame per key,
// in process over the recording layer, every GL call written to OUT (stream.h). Keys are key
// names separated by blanks ("n", "space", "n*20"); "q" would end the recording with the program.
#include "glrec.h"
#include "program.h"
#include "stream.h"
#include "xdrive.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

std::vector<unsigned char> keyCodes(const std::string& script) {
    std::vector<unsigned char> keys;
    for (const std::string& name : xdrive::parseKeyScript(script)) {
        if (name == "space")
            keys.push_back(' ');
        else if (name.size() == 1)
            keys.push_back(static_cast<unsigned char>(name[0]));
        else
            throw xdrive::Error("no key code for " + name);
    }
    return keys;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: %s \"KEYS\" OUT\n"
                    "  writes every GL call of the program's start-up, its first paint and its\n"
                    "  frame after each key of KEYS to OUT\n",
                    argv[0]);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s \"KEYS\" OUT\n", argv[0]);
        return 2;
    }
    std::vector<unsigned char> keys;
    try {
        keys = keyCodes(argv[1]);
    } catch (const xdrive::Error& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    // The programs read their textures from the working folder and print their banner.
    if (!out || chdir(KENDO_BIN_DIR) != 0 || !std::freopen("/dev/null", "w", stdout)) return 1;
    bool written = true;
    const auto frame = [&] {
        written = written && gl11_test::writeCalls(out, glrec::calls());
        glrec::reset();
    };
    glrec::reset();
    char name[] = KENDO_PROGRAM;
    char* programArgv[] = {name, nullptr};
    runProgram(1, programArgv);
    frame();
    glrec::paint();
    frame();
    for (unsigned char key : keys) {
        glrec::press(key);
        frame();
    }
    return std::fclose(out) == 0 && written ? 0 : 1;
}
