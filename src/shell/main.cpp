// The programs' main: each program is its entry file's runProgram (program.h).
#include "program.h"

int main(int argc, char** argv) {
    return runProgram(argc, argv);
}
