// One build's display() in its real window (kWindow), against two references in the same window:
// an empty frame (clear and swap) and the replay of the very calls display() makes, recorded by
// bench_geometry. Every timed frame ends with glFinish, so what is timed is the finished picture.
// The replay must leave the same pixels in the window as display() does.
#include "frame.h"
#include "calls.h"
#include "harness.h"
#include "keys.h"
#include "program.h"
#include "programs.h"
#include "readback.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

#if KENDO_BENCH_SCENE
#include "scene.h"
#endif

namespace {

bool drawn = false;

void firstFrame() {
    display();
    drawn = true;
}

} // namespace

// Stands in for the toolkit's main loop, which would never return: the program's own main sets up
// its window and state, then comes here; this runs the toolkit's events until the first frame is
// drawn and returns, so that the benchmarks run in the program's window.
void glutMainLoop() {
    glutDisplayFunc(firstFrame);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!drawn) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the window never drew its first frame");
        glutMainLoopEvent();
        usleep(1000);
    }
}

namespace {

NameMap textureNames() {
    NameMap names;
#if KENDO_BENCH_SCENE
    for (int i = 0; i < 4; ++i)
        names.push_back({kFirstTextureName + static_cast<unsigned>(i), texturas[i].id});
#endif
    return names;
}

} // namespace

int main(int argc, char** argv) try {
    auto opt = takeOptions(&argc, argv,
                           {"keys", "calls", "results", "dir", "idle-ms", "rounds", "round-s"},
                           "times the program's frame after KEYS in its real window against an "
                           "empty frame and the replay of CALLS (from bench_geometry)");
    benchmark::Initialize(&argc, argv);
    if (!opt["dir"].empty() && chdir(opt["dir"].c_str()) != 0)
        throw std::runtime_error("cannot enter " + opt["dir"]);
    char* args[] = {argv[0], nullptr};
    runProgram(1, args);
    for (unsigned char k : parseKeys(opt["keys"]))
        especial(k, 0, 0);
    const std::vector<FrameCall> list = loadCalls(opt["calls"], textureNames());

    display();
    const std::vector<char> picture = shownPicture(kWindow.width, kWindow.height);
    replay(list);
    const bool identical = shownPicture(kWindow.width, kWindow.height) == picture;

    // The frame and its two references take turns within every iteration, in an order that
    // rotates, so that a change in the machine's load falls on all three alike.
    benchmark::RegisterBenchmark(
        "frames",
        [&list](benchmark::State& st) {
            using Clock = std::chrono::steady_clock;
            const std::function<void()> kinds[3] = {
                [] { display(); },
                [&list] { replay(list); },
                [] {
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                    glutSwapBuffers();
                },
            };
            double us[3] = {0, 0, 0};
            long turn = 0;
            for (auto _ : st) {
                for (int k = 0; k < 3; ++k) {
                    const int which = static_cast<int>((turn + k) % 3);
                    const auto t0 = Clock::now();
                    kinds[which]();
                    glFinish();
                    us[which] +=
                        std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
                }
                ++turn;
            }
            const char* names[3] = {"frame_us", "replay_us", "empty_us"};
            for (int k = 0; k < 3; ++k)
                st.counters[names[k]] =
                    benchmark::Counter(us[k], benchmark::Counter::kAvgIterations);
            // Ratios within one repetition, whose median is steadier than a ratio of medians.
            st.counters["over_replay"] = us[0] / us[1];
            st.counters["over_empty"] = us[0] / us[2];
        })
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(opt["rounds"].empty() ? 9 : std::stoi(opt["rounds"]))
        ->MinTime(opt["round-s"].empty() ? 0.3 : std::stod(opt["round-s"]));

    // A frame after the program has sat idle, as between two keys: only the frame is timed.
    if (!opt["idle-ms"].empty()) {
        const auto idle = std::chrono::milliseconds(std::stoi(opt["idle-ms"]));
        benchmark::RegisterBenchmark(
            "idle_frame",
            [idle](benchmark::State& st) {
                for (auto _ : st) {
                    std::this_thread::sleep_for(idle);
                    const auto t0 = std::chrono::steady_clock::now();
                    display();
                    glFinish();
                    st.SetIterationTime(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
                            .count());
                }
            })
            ->UseManualTime()
            ->Iterations(20)
            ->Repetitions(3)
            ->Unit(benchmark::kMicrosecond);
    }

    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("renderer: %s; replay %s\n", renderer, identical ? "identical" : "DIFFERS");
    if (!opt["results"].empty())
        writeResults(
            opt["results"], reporter,
            {{"renderer", renderer ? renderer : "?"}, {"replay_identical", identical ? "1" : "0"}});
    benchmark::Shutdown();
    return identical ? 0 : 1;
} catch (const std::exception& e) {
    std::fprintf(stderr, "bench_frame: %s\n", e.what());
    return 1;
}
