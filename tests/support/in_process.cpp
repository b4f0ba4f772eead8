// Running the program's own main in process.
#include "in_process.h"

#include "glrec.h"
#include "state.h"

#include <stdexcept>
#include <string>
#include <unistd.h>

namespace program {

// Starts the program in process and checks that a restart undoes what key presses changed. The
// check draws one first frame, presses the keys, then starts and draws again, so only the start-up
// itself can restore the globals between the two recordings.
void runMain() {
    char here[4096];
    if (!getcwd(here, sizeof here)) throw std::runtime_error("getcwd");
    if (chdir(KENDO_BIN_DIR) != 0) throw std::runtime_error("no folder " KENDO_BIN_DIR);
    glrec::reset();
    char name[] = "kendo_program";
    char* argv[] = {name, nullptr};
    runProgram(1, argv);
    glrec::reset();
    if (chdir(here) != 0) throw std::runtime_error(std::string("cannot go back to ") + here);
}

namespace {

std::vector<glrec::Call> firstFrame() {
    runMain();
    // Start-up leaves the recording empty, so it now holds this frame's calls alone; they are
    // copied out before the reset.
    glrec::paint();
    std::vector<glrec::Call> calls = glrec::calls();
    glrec::reset();
    return calls;
}

} // namespace

bool startsAfresh(const KeyMap& keys) {
    const std::vector<glrec::Call> first = firstFrame();
    // "q" quits the program, so the inner condition skips it while keys listed after it still get
    // their five presses.
    for (std::size_t i = 0; i < keys.count; ++i)
        for (int n = 0; n < 5 && keys.rows[i].key != 'q'; ++n)
            especial(keys.rows[i].key, 0, 0);
    return glrec::sameStream(firstFrame(), first);
}

// Copies four records from each global array, so a start can store them back later.
Pose pose() {
    Pose p;
    for (int i = 0; i < 4; ++i) {
        p.piernas[i] = piernas[i];
        p.der[i] = der[i];
        p.izq[i] = izq[i];
    }
    return p;
}

} // namespace program
