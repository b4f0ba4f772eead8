// One build's frame generated into the recording layer: the CPU cost of the figure and the stage
// with no rasterisation, the counts of what one frame sends, and the recorded frame itself for the
// replay in the real GL. Reference: the same calls replayed into the recording layer, which is
// what recording alone costs.
#include "calls.h"
#include "frame.h"
#include "glrec.h"
#include "harness.h"
#include "keys.h"
#include "program.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// The program's own start-up over the recording layer, from the folder with the stage images;
// the recording layer's glutMainLoop returns at once.
void startState(char* argv0) {
    if (chdir(KENDO_BENCH_BIN_DIR) != 0) throw std::runtime_error("no " KENDO_BENCH_BIN_DIR);
    char* argv[] = {argv0, nullptr};
    runProgram(1, argv);
}

} // namespace

int main(int argc, char** argv) try {
    auto opt = takeOptions(&argc, argv, {"keys", "record", "results"},
                           "times the program's frame after KEYS into the recording layer, "
                           "against replaying its calls, and saves the calls to RECORD");
    benchmark::Initialize(&argc, argv);
    startState(argv[0]);
    for (unsigned char k : parseKeys(opt["keys"]))
        especial(k, 0, 0);

    glrec::reset();
    display();
    const std::vector<glrec::Call> frame = glrec::calls();
    if (opt["record"].empty()) throw std::runtime_error("--record=FILE is needed");
    saveCalls(opt["record"], frame);
    const std::vector<FrameCall> list = loadCalls(opt["record"]);

    benchmark::RegisterBenchmark("geometry", [](benchmark::State& st) {
        for (auto _ : st) {
            glrec::reset();
            display();
            benchmark::DoNotOptimize(glrec::calls().data());
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("recording", [&list](benchmark::State& st) {
        for (auto _ : st) {
            glrec::reset();
            replay(list);
            benchmark::DoNotOptimize(glrec::calls().data());
        }
    })->Unit(benchmark::kMicrosecond);

    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    glrec::reset();
    display();
    const bool same = glrec::sameStream(glrec::calls(), frame);
    glrec::reset();
    replay(list);
    const bool replayed = glrec::sameStream(glrec::calls(), frame);
    std::vector<std::pair<std::string, std::string>> extra = {
        {"calls", std::to_string(frame.size())},
        {"vertices", std::to_string(glrec::count(glrec::Op::Vertex))},
        {"normals", std::to_string(glrec::count(glrec::Op::Normal))},
        {"blocks", std::to_string(glrec::count(glrec::Op::Begin))},
        {"stable", same ? "1" : "0"},
        {"replay_identical", replayed ? "1" : "0"},
    };
    std::printf("%zu calls, %s vertices, %s normals, %s blocks; replay %s\n", frame.size(),
                extra[1].second.c_str(), extra[2].second.c_str(), extra[3].second.c_str(),
                replayed ? "identical" : "DIFFERS");
    if (!opt["results"].empty()) writeResults(opt["results"], reporter, extra);
    benchmark::Shutdown();
    return same && replayed ? 0 : 1;
} catch (const std::exception& e) {
    std::fprintf(stderr, "bench_geometry: %s\n", e.what());
    return 1;
}
