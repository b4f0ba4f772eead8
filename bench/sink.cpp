// One build's frame generated into the counting GL: the cost of the figure and the stage alone,
// with nothing recorded. The counts must match the recording layer's for the same frame.
#include "frame.h"
#include "harness.h"
#include "keys.h"
#include "nullgl.h"
#include "program.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) try {
    auto opt = takeOptions(&argc, argv, {"keys", "results"},
                           "times the program's frame after KEYS into a GL that only counts");
    benchmark::Initialize(&argc, argv);
    // The program's own start-up into the counting GL, whose glutMainLoop returns at once.
    if (chdir(KENDO_BENCH_BIN_DIR) != 0) throw std::runtime_error("no " KENDO_BENCH_BIN_DIR);
    char* args[] = {argv[0], nullptr};
    runProgram(1, args);
    for (unsigned char k : parseKeys(opt["keys"]))
        especial(k, 0, 0);

    benchmark::RegisterBenchmark("sink", [](benchmark::State& st) {
        for (auto _ : st)
            display();
    })->Unit(benchmark::kMicrosecond);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    nullgl::startCounting();
    display();
    const nullgl::Counts c = nullgl::stopCounting();
    std::printf("%ld calls, %ld vertices, %ld normals, %ld blocks\n", c.calls, c.vertices,
                c.normals, c.blocks);
    if (!opt["results"].empty())
        writeResults(opt["results"], reporter,
                     {{"calls", std::to_string(c.calls)},
                      {"vertices", std::to_string(c.vertices)},
                      {"normals", std::to_string(c.normals)},
                      {"blocks", std::to_string(c.blocks)}});
    benchmark::Shutdown();
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "bench_sink: %s\n", e.what());
    return 1;
}
