// bench_run: every benchmark in one run, in one private Xvfb. Each figure is printed beside a
// reference measured in the same run, with their ratio and, where there is one, the target; the
// same rows go to a CSV file and a Markdown table.
#include "programs.h"
#include "stamps.h"
#include "xdrive.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using xdrive::Millis;

// keyLatency() finds the program's window by this title, so it has to match what the programs put
// on their windows.
const std::string kTitle = kWindow.title;

// Member order matters here: `work` is built from `out`, so `out` must be declared first. The
// initialiser runs once, which is why main() sets `work` again when --out changes `out`.
struct Paths {
    std::string bin = KENDO_BENCH_BIN_DIR;   // the programs and their textures
    std::string out = KENDO_BENCH_BUILD_DIR; // where the CSV and the Markdown table go
    std::string work = out + "/bench-work";  // call lists, results files, logs
    std::string swapstamp = KENDO_BENCH_SWAPSTAMP;
    std::string program(const std::string& name) const { return bin + "/" + name; }
} paths;

// --- rows of the report -------------------------------------------------------------------------

enum class Met { Untargeted, Yes, No };

// Rows are filled by position in braces, so a member added or moved here changes the meaning of
// every push_back below. `value` and `refValue` share `unit`; a NaN in `refValue` or `ratio` is
// shown as "-" in the Markdown table.
struct Row {
    std::string section, program, kase, measure;
    double value;
    std::string unit; // "us", "ms", "MB/s"
    std::string reference;
    double refValue;
    // Kept apart from the two values because it isn't always their quotient: frame rows take a
    // median of ratios, and MB/s rows divide times although they show rates.
    double ratio; // figure's time over the reference's time
    std::string target;
    Met met;
    std::string note;
};

// Filled by the measurements in the order they run, and printed in that same order; nothing sorts
// it.
std::vector<Row> rows;
// What makes a figure meaningless whatever its value: a replay or a count that is not the same.
std::vector<std::string> faults;

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Small values keep two decimals and larger ones one: 9.87 ms stays "9.87 ms", while 12.345 ms
// becomes "12.3 ms". A unit other than MB/s or ms is printed as microseconds.
std::string shownValue(double v, const std::string& unit) {
    if (unit == "MB/s") return fixed(v, 0) + " MB/s";
    if (unit == "ms") return fixed(v, v < 10 ? 2 : 1) + " ms";
    return fixed(v, v < 100 ? 2 : 1) + " us";
}

// An untargeted row gives an empty text, which leaves its last column blank instead of claiming a
// verdict.
std::string metText(Met m) {
    return m == Met::Yes ? "met" : m == Met::No ? "MISSED" : "";
}

// --- processes, results files and swap stamps ---------------------------------------------------

std::map<std::string, std::string> readResults(const std::string& path) {
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Only the first tab separates name from value, so a value may hold further tabs. Lines
        // without a tab are skipped, and a repeated name keeps its last value.
        const auto tab = line.find('\t');
        if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
    }
    // A file that can't be opened yields no lines, so it ends here just as an empty one does.
    if (out.empty()) throw xdrive::Error("no results in " + path);
    return out;
}

// For entries that must be numeric: text that std::stod can't convert throws as well, and main()
// reports it like an absent key.
double number(const std::map<std::string, std::string>& r, const std::string& key) {
    auto it = r.find(key);
    if (it == r.end()) throw xdrive::Error("missing result " + key);
    return std::stod(it->second);
}

// Runs a benchmark binary to its end; its console output is kept in the work folder.
void runChild(const std::string& display, const std::string& name,
              const std::vector<std::string>& args, const std::string& log) {
    std::printf("  %s %s\n", name.c_str(), log.c_str());
    // The child may run for minutes; without the flush, a redirected standard output would show
    // this line only much later.
    std::fflush(stdout);
    xdrive::Program p(paths.program(name), args, paths.bin, display);
    const auto status = p.waitExit(Millis(240000));
    // The log is written before the status is looked at, so a child that failed or timed out still
    // leaves its output behind. The temporary stream closes at the end of this statement.
    std::ofstream(paths.work + "/" + log + ".log") << p.stdoutText() << p.stderrText();
    if (!status || *status != 0)
        throw xdrive::Error(name + " failed (" + (status ? std::to_string(*status) : "timeout") +
                            "): " + p.stderrText());
}

// These times are subtracted from the `ns` of stamps taken in another process, so both sides must
// read the same clock. A monotonic one also doesn't jump when the wall clock is set. For example,
// 5 s and 250 ns give 5000000250.
std::uint64_t monotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(ts.tv_nsec);
}

// The read end of a fresh FIFO that the preloaded swapstamp writes its records to.
class SwapStamps {
  public:
    // The process id and the serial number keep the names of concurrent runs and of successive
    // objects apart. Construct this before starting the program that writes to it, since the
    // program is handed the path through env().
    SwapStamps() {
        static int serial = 0;
        path_ = paths.work + "/swaps-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        // mkfifo() fails on a name that exists, so a leftover from an earlier process with the
        // same id is removed first.
        unlink(path_.c_str());
        if (mkfifo(path_.c_str(), 0600) != 0) throw xdrive::Error("cannot make " + path_);
        // Without O_NONBLOCK, opening the read end would wait for a writer, and the writer is
        // started only after this returns. O_CLOEXEC keeps the descriptor out of the programs
        // launched later.
        fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) throw xdrive::Error("cannot open " + path_);
    }
    ~SwapStamps() {
        close(fd_);
        unlink(path_.c_str());
    }
    SwapStamps(const SwapStamps&) = delete;
    SwapStamps& operator=(const SwapStamps&) = delete;

    // Environment entries for the measured program: the first loads the stamping library into it,
    // the second names the FIFO.
    std::vector<std::string> env() const {
        return {"LD_PRELOAD=" + paths.swapstamp, "KENDO_SWAP_FIFO=" + path_};
    }
    // The time of the next record of `kind`, or 0 when none came within the timeout. The last
    // frame start read on the way is kept in `frameStart` when given.
    std::uint64_t until(std::uint32_t kind, Millis timeout, std::uint64_t* frameStart = nullptr) {
        // One absolute deadline covers the whole wait, so a run of records of other kinds can't
        // extend it. Those records are consumed and are gone for later calls.
        const std::uint64_t deadline =
            monotonicNs() + static_cast<std::uint64_t>(timeout.count()) * 1000000u;
        for (;;) {
            Stamp s;
            if (!next(deadline, &s)) return 0;
            // Overwritten at each frame start, so what remains is the start closest before the
            // wanted record. It is left untouched when none was read, so a caller that needs to
            // know presets it to 0.
            if (s.kind == Stamp::kFrameStart && frameStart) *frameStart = s.ns;
            if (s.kind == kind) return s.ns;
        }
    }
    // Forgets every record already written.
    void drain() {
        // A deadline of 0 has already passed, so next() hands over what is buffered or readable
        // and returns false at the first read that brings nothing. Bytes of an incomplete record
        // stay in the buffer for the next call.
        Stamp s;
        while (next(0, &s)) {
        }
    }

  private:
    // Hands out one record at a time from `buf_` and reads more only when less than a whole record
    // is held. One read may bring several records or part of one. The deadline is checked only
    // after a read brought nothing, so data that is already there is returned even when the
    // deadline has passed.
    bool next(std::uint64_t deadline, Stamp* out) {
        while (got_ < sizeof(Stamp)) {
            const ssize_t n = read(fd_, buf_ + got_, sizeof buf_ - got_);
            if (n > 0) {
                got_ += static_cast<std::size_t>(n);
                continue;
            }
            const std::uint64_t now = monotonicNs();
            if (now >= deadline) return false;
            // The division rounds down, so 1 is added: with 0.3 ms left poll waits up to 1 ms
            // instead of returning at once, and with 2.5 ms left up to 3 ms.
            pollfd p{fd_, POLLIN, 0};
            // With no writer yet, or after it left, poll reports a hang-up at once: nap instead.
            if (poll(&p, 1, static_cast<int>((deadline - now) / 1000000u) + 1) > 0 &&
                !(p.revents & POLLIN))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Copied out because `buf_` is a byte array with no promise of a Stamp's alignment. The
        // remaining bytes then move to the front, so a record always begins at `buf_[0]`; the
        // ranges may overlap, hence memmove.
        std::memcpy(out, buf_, sizeof(Stamp));
        got_ -= sizeof(Stamp);
        std::memmove(buf_, buf_ + sizeof(Stamp), got_);
        return true;
    }

    std::string path_;
    int fd_ = -1;
    unsigned char buf_[4096];
    // Number of valid bytes at the start of `buf_`.
    std::size_t got_ = 0;
};

// Takes a copy so that the caller's values keep their order; needs at least one value. An even
// count averages the middle two: {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nearest-rank percentile, so the result is one of the measured values. For 300 values and p =
// 0.99 the rank is 297, index 296 after sorting; for 5 values 4.95 rounds up to 5, the largest.
// The rank is clamped to 1..size, and `v` must not be empty.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::min(v.size(), std::max<std::size_t>(rank, 1)) - 1];
}

// --- the five measurements ----------------------------------------------------------------------

struct Case {
    // `build` selects the set of binaries, as in "bench_frame_" + build; `keys` is a key script
    // for their --keys option, empty for the state at start-up.
    std::string build, name, keys;
};

const Case kCases[] = {
    {"scene", "initial", ""}, {"scene", "open side", "b*21"}, {"plain", "outlines", ""},
    {"plain", "filled", "w"}, {"poser", "outlines", ""},      {"poser", "filled", "w"},
};

// Set from the results of the frame and loader sections, the last one read winning. It stays "?"
// when only the latency or start-up sections run.
std::string renderer = "?";

// Runs three binaries per case, and their order counts: bench_geometry records the call list that
// bench_frame then replays. Their results files are read once all three have finished, and give
// four rows per case.
void frameAndGeometry(const std::string& display, const std::vector<std::string>& gb, bool quick) {
    for (const Case& c : kCases) {
        const std::string program = "kendo_" + c.build;
        std::string tag = c.build + "-" + c.name;
        // The case name goes into file names, so blanks become hyphens: "open side" of the scene
        // build gives "scene-open-side".
        std::replace(tag.begin(), tag.end(), ' ', '-');
        const std::string calls = paths.work + "/" + tag + ".calls";
        const std::string geom = paths.work + "/" + tag + ".geometry";
        const std::string frame = paths.work + "/" + tag + ".frame";
        const std::string sink = paths.work + "/" + tag + ".sink";
        std::vector<std::string> args = {"--keys=" + c.keys, "--record=" + calls,
                                         "--results=" + geom};
        args.insert(args.end(), gb.begin(), gb.end());
        runChild(display, "bench_geometry_" + c.build, args, tag + ".geometry");
        args = {"--keys=" + c.keys, "--calls=" + calls, "--results=" + frame, "--dir=" + paths.bin};
        // bench_frame turns these into the repetitions and minimum time of its own "frames"
        // benchmark, and settings made on a benchmark take precedence over the general flags in
        // `gb`.
        args.push_back(quick ? "--rounds=1" : "--rounds=9");
        args.push_back(quick ? "--round-s=0.01" : "--round-s=0.3");
        args.insert(args.end(), gb.begin(), gb.end());
        runChild(display, "bench_frame_" + c.build, args, tag + ".frame");
        args = {"--keys=" + c.keys, "--results=" + sink};
        args.insert(args.end(), gb.begin(), gb.end());
        runChild(display, "bench_sink_" + c.build, args, tag + ".sink");

        const auto f = readResults(frame);
        const auto g = readResults(geom);
        const auto z = readResults(sink);
        renderer = f.at("renderer");
        const double us = number(f, "frames.frame_us");
        const double empty = number(f, "frames.empty_us");
        const double replay = number(f, "frames.replay_us");
        const std::string same =
            f.at("replay_identical") == "1" ? "same pixels" : "replay DIFFERS in pixels";
        if (f.at("replay_identical") != "1")
            faults.push_back(program + " " + c.name + ": the replay leaves other pixels");
        // The ratio is read from the child, which divides within each repetition, and isn't
        // computed from `us` and `empty`. Dividing the two printed values can therefore give a
        // slightly different number.
        rows.push_back({"frame", program, c.name, "display()", us, "us", "empty frame", empty,
                        number(f, "frames.over_empty"), "", Met::Untargeted, ""});
        const double ratio = number(f, "frames.over_replay");
        rows.push_back({"frame", program, c.name, "display()", us, "us", "replay of its calls",
                        replay, ratio, "<= 1.10x", ratio <= 1.10 ? Met::Yes : Met::No, same});

        // CPU time in nanoseconds becomes microseconds: 42500 ns is shown as 42.5. `rec` is what
        // recording alone costs, so the ratio tells how much display() adds to it.
        const double gus = number(g, "geometry.cpu_ns") / 1e3;
        const double rec = number(g, "recording.cpu_ns") / 1e3;
        std::ostringstream counts;
        counts << g.at("vertices") << " vertices, " << g.at("normals") << " normals, "
               << g.at("blocks") << " blocks";
        rows.push_back({"geometry", program, c.name, "display() recorded", gus, "us",
                        "recording its calls", rec, gus / rec, "", Met::Untargeted, counts.str()});
        // The counting run is comparable with the recording only if both saw the same calls, so
        // the four counts must agree. They are compared as text, exactly as the two binaries wrote
        // them.
        bool sameCounts = true;
        for (const char* k : {"calls", "vertices", "normals", "blocks"})
            sameCounts = sameCounts && z.at(k) == g.at(k);
        if (!sameCounts)
            faults.push_back(program + " " + c.name + ": the counting GL and the recording differ");
        // Here the recorded display() is the reference, not the replay, so the ratio shows what is
        // left when calls are counted and not stored. The target is an absolute time and doesn't
        // depend on that ratio.
        const double zus = number(z, "sink.cpu_ns") / 1e3;
        rows.push_back({"geometry", program, c.name, "display() counted only", zus, "us",
                        "display() recorded", gus, zus / gus, "< 50 us",
                        zus < 50 ? Met::Yes : Met::No,
                        sameCounts ? "same counts" : "COUNTS DIFFER from the recording"});
    }
}

void loader(const std::string& display, const std::vector<std::string>& gb) {
    const std::string out = paths.work + "/loader.results";
    std::vector<std::string> args = {"--dir=" + paths.work, "--results=" + out};
    args.insert(args.end(), gb.begin(), gb.end());
    runChild(display, "bench_loader", args, "loader");
    const auto r = readResults(out);
    renderer = r.at("renderer");
    for (const int bits : {32, 24}) {
        const std::string b = std::to_string(bits);
        // Megabytes of 10^6 bytes: 2048 x 2048 pixels of 4 bytes are 16.78 MB, of 3 bytes 12.58
        // MB.
        const double mb = 2048.0 * 2048 * (bits / 8) / 1e6;
        const double ns = number(r, "cargar" + b + ".real_ns");
        const double plain = number(r, "plain" + b + ".real_ns");
        const double swap = number(r, "swap" + b + ".real_ns");
        // Taken from the times, so above 1 still means slower, although the row shows rates. At 32
        // bits, 10 ms against 8 ms is shown as 1678 MB/s against 2097 MB/s with ratio 1.25, which
        // meets the target.
        const double ratio = ns / plain;
        rows.push_back({"loader", "cargarTGA", "2048x2048 " + b + "-bit", "load and upload",
                        mb / (ns / 1e9), "MB/s", "plain read + upload", mb / (plain / 1e9), ratio,
                        "<= 1.30x", ratio <= 1.30 ? Met::Yes : Met::No,
                        "byte swap alone " + fixed(swap / 1e6, 2) + " ms"});
    }
}

// Both are wall-clock microseconds per frame, the first from the "frames" benchmark and the second
// from "idle_frame".
struct FrameCost {
    double hotUs, afterPauseUs; // back to back, and after the pause between two keys
};

// The initial frame of a program timed in its own window, just before or after the keys, so that
// the key latency is set against the frame cost of the same minutes.
FrameCost initialFrame(const std::string& display, const std::string& build, Millis pause,
                       bool quick, const std::string& when) {
    // The call list is recorded anew for each of the two measurements, while `when` keeps their
    // results files apart.
    const std::string calls = paths.work + "/" + build + "-keys.calls";
    const std::string out = paths.work + "/" + build + "-keys-" + when + ".frame";
    // The filter matches no benchmark name, so nothing is timed here; bench_geometry records and
    // saves its calls before it gets to its benchmarks.
    runChild(display, "bench_geometry_" + build,
             {"--keys=", "--record=" + calls, "--benchmark_filter=^$"}, build + "-keys.geometry");
    // A non-empty --idle-ms makes bench_frame register "idle_frame", which sleeps that long before
    // each frame, as the program does between two keys.
    runChild(display, "bench_frame_" + build,
             {"--keys=", "--calls=" + calls, "--results=" + out, "--dir=" + paths.bin,
              "--idle-ms=" + std::to_string(quick ? 1 : pause.count()),
              quick ? "--rounds=1" : "--rounds=3", quick ? "--round-s=0.01" : "--round-s=0.2",
              "--benchmark_filter=frames|idle_frame"},
             build + "-keys-" + when + ".frame");
    const auto f = readResults(out);
    return {number(f, "frames.frame_us"), number(f, "idle_frame.real_ns") / 1e3};
}

void keyLatency(const std::string& display, const std::string& program, int keys, Millis gap,
                bool quick) {
    // Cuts off the prefix, so `program` must begin with "kendo_": "kendo_scene" gives "scene".
    const std::string build = program.substr(std::string("kendo_").size());
    // The frame cost is measured before the program starts and again after it is killed, so the
    // two never compete for the machine.
    const FrameCost before = initialFrame(display, build, gap, quick, "before");
    // Declared before the program so that it is destroyed after it, and the FIFO outlives its
    // writer.
    SwapStamps stamps;
    xdrive::Program p(paths.program(program), {}, paths.bin, display, stamps.env());
    // The first swap shows that the window has drawn and that stamps arrive, before any key
    // depends on either.
    if (!stamps.until(Stamp::kSwapped, Millis(10000)))
        throw xdrive::Error(program + " drew no first frame");
    xdrive::Connection x(display);
    const auto win = xdrive::findWindow(x, kTitle, Millis(5000), &p);
    if (!win) throw xdrive::Error(program + ": no window");
    xdrive::pointerInto(x, *win);
    // Waits until the server has handled the pointer move; False keeps events that are already
    // queued.
    XSync(x, False);
    std::this_thread::sleep_for(Millis(100));
    // "z" and "x" in turn orbit the camera one step and back: every frame is the initial one or
    // one step beside it, so the frame cost of the initial state is the right measure.
    const KeyCode keysOf[2] = {XKeysymToKeycode(x, XK_z), XKeysymToKeycode(x, XK_x)};
    // The first presses are sent and awaited like the others, but their times are dropped.
    const int warmUp = quick ? 2 : 20;
    std::vector<double> us, toStart, inFrame;
    for (int i = 0; i < warmUp + keys; ++i) {
        // Any swap recorded since the last key would otherwise be taken for the answer to this
        // one. `t0` is read after that and before the key is sent, so the differences below can't
        // go negative.
        stamps.drain();
        const std::uint64_t t0 = monotonicNs();
        const KeyCode key = keysOf[i % 2];
        XTestFakeKeyEvent(x, key, True, CurrentTime);
        // Xlib holds requests in a buffer. until() reads only the FIFO, so without the flush the
        // key might never leave this process and the wait would run out.
        XFlush(x);
        std::uint64_t start = 0;
        const std::uint64_t swapped = stamps.until(Stamp::kSwapped, Millis(3000), &start);
        // The release goes out after the swap was seen, outside the measured time, and before the
        // next press of either key.
        XTestFakeKeyEvent(x, key, False, CurrentTime);
        XFlush(x);
        if (!swapped || !start) throw xdrive::Error(program + ": no frame after a key");
        // Each latency splits at the last glClear before the swap. With t0 at 1000000 ns, the
        // clear at 1300000 and the swap at 1800000, the three vectors get 800, 300 and 500 us.
        if (i >= warmUp) {
            us.push_back(static_cast<double>(swapped - t0) / 1e3);
            toStart.push_back(static_cast<double>(start - t0) / 1e3);
            inFrame.push_back(static_cast<double>(swapped - start) / 1e3);
        }
        std::this_thread::sleep_for(gap);
    }
    p.kill();
    const FrameCost after = initialFrame(display, build, gap, quick, "after");
    // The mean of both measurements evens out a slow drift of the machine during the keys: 400 us
    // before and 420 us after give 410 us.
    const double frame = (before.hotUs + after.hotUs) / 2;
    const double idle = (before.afterPauseUs + after.afterPauseUs) / 2;
    const double med = median(us), p99 = percentile(us, 0.99);
    const std::string n =
        std::to_string(keys) + " keys " + std::to_string(gap.count()) + " ms apart";
    // The verdict rests on the median alone: 600 us against a frame of 400 us is exactly 1.5 and
    // still met. The 99th percentile is listed without a target.
    const Met met = med / frame <= 1.5 ? Met::Yes : Met::No;
    rows.push_back({"key latency", program, "median", "key to swap", med, "us", "frame cost", frame,
                    med / frame, "<= 1.50x", met, n});
    rows.push_back({"key latency", program, "99th percentile", "key to swap", p99, "us",
                    "frame cost", frame, p99 / frame, "", Met::Untargeted, n});
    // Each median is taken over its own vector, so the two parts need not add up to `med`.
    const double start = median(toStart), drawing = median(inFrame);
    rows.push_back({"key latency", program, "median", "key to glClear", start, "us", "frame cost",
                    frame, start / frame, "", Met::Untargeted, "event delivery"});
    // Set against the frame after a pause, not the back-to-back one, because each of these frames
    // also follows a pause of `gap`.
    rows.push_back({"key latency", program, "median", "glClear to swap", drawing, "us",
                    "frame after a pause", idle, drawing / idle, "", Met::Untargeted,
                    "the frame inside the program"});
}

// The FIFO is made before the clock starts and so isn't counted. The time covers launching the
// process, loading it together with the stamping library, opening the window and drawing up to the
// first swap.
double startupMs(const std::string& display, const std::string& program) {
    SwapStamps stamps;
    const std::uint64_t t0 = monotonicNs();
    xdrive::Program p(paths.program(program), {}, paths.bin, display, stamps.env());
    const std::uint64_t first = stamps.until(Stamp::kSwapped, Millis(10000));
    if (!first) throw xdrive::Error(program + " drew no first frame");
    p.kill();
    return static_cast<double>(first - t0) / 1e6;
}

void startup(const std::string& display, int runs) {
    std::map<std::string, double> med;
    for (const std::string name : {"bench_glut_min", "kendo_scene", "kendo_plain", "kendo_poser"}) {
        startupMs(display, name); // the first run warms the page cache
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i)
            ms.push_back(startupMs(display, name));
        med[name] = median(ms);
    }
    // Indexing a map creates absent entries as 0, so the names used from here on must all occur in
    // the loop above. The bare window gets no row of its own and appears as the reference of the
    // other three.
    const double floor = med["bench_glut_min"];
    for (const std::string name : {"kendo_scene", "kendo_plain", "kendo_poser"})
        rows.push_back({"start-up", name, "median of " + std::to_string(runs),
                        "start to first swap", med[name], "ms", "bare GLUT window", floor,
                        med[name] / floor, "< 150 ms", med[name] < 150 ? Met::Yes : Met::No, ""});
}

// --- output -------------------------------------------------------------------------------------

const char* const kLegend =
    "ratio: the figure's time over the reference's time; in frame rows the median, over the "
    "repetitions, of that ratio (the frame and its references take turns); for MB/s, the "
    "reference's rate over the figure's.";
// The legend as a terminal shows it, in lines of at most 96 columns.
const char* const kLegendLines =
    "ratio: the figure's time over the reference's time; in frame rows the median, over the\n"
    "repetitions, of that ratio (the frame and its references take turns); for MB/s, the\n"
    "reference's rate over the figure's.";

// The figures on a terminal, within 100 columns: a heading per section, then each row's program,
// case, measure, figure, ratio and target; the references and notes are in bench.md.
void printSummary(std::FILE* out) {
    std::string section;
    for (const Row& r : rows) {
        // A heading is printed whenever the section differs from the previous row's, so it appears
        // again when sections alternate in `rows`.
        if (r.section != section) {
            section = r.section;
            std::fprintf(out, "%s\n", section.c_str());
        }
        // Width and precision are equal, so a text is both padded and cut to its column and a long
        // one can't shift the rest. "kendo_scene" fills its 11 characters exactly.
        std::fprintf(out, "  %-11.11s %-17.17s %-22.22s %10.10s  %6.6s %-9.9s %s\n",
                     r.program.c_str(), r.kase.c_str(), r.measure.c_str(),
                     shownValue(r.value, r.unit).c_str(),
                     std::isnan(r.ratio) ? "-" : (fixed(r.ratio, 2) + "x").c_str(),
                     r.target.c_str(), metText(r.met).c_str());
    }
}

// Every figure with its reference and note, as a markdown table.
void printTable(std::FILE* out) {
    // The headings, the cells pushed below and kColumns must agree in number and order. The blank
    // heading stands over the verdict.
    const char* head[] = {"section",   "program", "case",   "measure", "figure", "reference",
                          "ref value", "ratio",   "target", "",        "note"};
    std::vector<std::vector<std::string>> cells;
    for (const Row& r : rows)
        cells.push_back({r.section, r.program, r.kase, r.measure, shownValue(r.value, r.unit),
                         r.reference, std::isnan(r.refValue) ? "-" : shownValue(r.refValue, r.unit),
                         std::isnan(r.ratio) ? "-" : fixed(r.ratio, 2) + "x", r.target,
                         metText(r.met), r.note});
    constexpr int kColumns = 11;
    std::vector<std::size_t> width(kColumns);
    for (int i = 0; i < kColumns; ++i)
        width[i] = std::strlen(head[i]);
    for (const auto& line : cells)
        for (int i = 0; i < kColumns; ++i)
            width[i] = std::max(width[i], line[i].size());
    // Reads `width` by reference, so it may be called only after the widest cell of each column is
    // known.
    auto print = [&](const std::vector<std::string>& line) {
        for (int i = 0; i < kColumns; ++i)
            std::fprintf(out, "| %-*s ", static_cast<int>(width[i]), line[i].c_str());
        std::fprintf(out, "|\n");
    };
    print(std::vector<std::string>(head, head + kColumns));
    // Two more dashes than the column width, for the blank on either side of each cell.
    for (int i = 0; i < kColumns; ++i)
        std::fprintf(out, "|%s", std::string(width[i] + 2, '-').c_str());
    std::fprintf(out, "|\n");
    for (const auto& line : cells)
        print(line);
}

// Quotes a field only when it holds a comma or a quote, and doubles the quotes inside: a,"b"
// becomes "a,""b""".
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"") == std::string::npos) return s;
    std::string q = "\"";
    for (char ch : s)
        q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

void writeCsv(const std::string& path, long cores) {
    std::ofstream out(path);
    out << "section,program,case,measure,value,unit,reference,reference_value,ratio,target,met,"
           "note,cores,renderer\n";
    // Values are written as plain numbers with fixed decimals, not in the shortened form of the
    // tables. The unit and the verdict go in unquoted, as their texts hold no commas. Core count
    // and renderer are repeated so that each row can stand alone.
    for (const Row& r : rows)
        out << csvField(r.section) << ',' << csvField(r.program) << ',' << csvField(r.kase) << ','
            << csvField(r.measure) << ',' << fixed(r.value, 3) << ',' << r.unit << ','
            << csvField(r.reference) << ',' << fixed(r.refValue, 3) << ',' << fixed(r.ratio, 4)
            << ',' << csvField(r.target) << ',' << metText(r.met) << ',' << csvField(r.note) << ','
            << cores << ',' << csvField(renderer) << '\n';
    // Output to a stream that failed to open is ignored, so this one check after the loop covers a
    // failed open too.
    if (!out) throw xdrive::Error("cannot write " + path);
}

} // namespace

const char* const kUsage =
    "usage: bench_run [--quick] [--only=frame,loader,latency,startup] [--gap=MS] [--out=DIR]\n"
    "                 [--csv=FILE]\n"
    "  Runs every benchmark in one private Xvfb and prints each figure beside its reference.\n"
    "  --quick  each benchmark once, as briefly as it can run: it shows that they all run, and\n"
    "           its figures mean nothing\n"
    "  --only   the sections to run (all four by default)\n"
    "  --gap    the pause between two keys of the key latency (default 40 ms)\n"
    "  --out    the folder for bench.csv, bench.md and the work files (default the build's)\n"
    "  --csv    another place for the CSV rows\n"
    "  Exits with 1 when a benchmark cannot run, or when a replay or a count that its figure\n"
    "  rests on is not the same; a missed target is reported, not an error.\n";

int main(int argc, char** argv) try {
    std::string csv;
    std::string only = "frame,loader,latency,startup";
    bool quick = false;
    int gapMs = 40; // a held key repeats 25 times a second
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // rfind with position 0 looks only at the start of the argument, so this is a prefix test;
        // the number given to substr is the length of that prefix.
        if (a.rfind("--csv=", 0) == 0)
            csv = a.substr(6);
        else if (a.rfind("--out=", 0) == 0) {
            paths.out = a.substr(6);
            paths.work = paths.out + "/bench-work";
        } else if (a.rfind("--only=", 0) == 0)
            only = a.substr(7);
        else if (a.rfind("--gap=", 0) == 0)
            gapMs = std::stoi(a.substr(6));
        else if (a == "--quick")
            quick = true;
        else {
            std::fprintf(stderr, "bench_run: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // Decided after all options are read, so that --out counts wherever it stands on the command
    // line.
    if (csv.empty()) csv = paths.out + "/bench.csv";
    auto wanted = [&](const char* section) {
        // Commas around both sides make whole names match: "start" in --only doesn't select
        // "startup". A name that is no section selects nothing.
        return ("," + only + ",").find(std::string(",") + section + ",") != std::string::npos;
    };
    // The results are ignored because the folders usually exist already. The outer one comes
    // first, as mkdir makes only a single level.
    mkdir(paths.out.c_str(), 0755);
    mkdir(paths.work.c_str(), 0755);
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    // Flags for the children's Google Benchmark. Interleaving mixes the repetitions of a binary's
    // benchmarks, so that a change in load doesn't fall on just one of them.
    const std::vector<std::string> gb = {
        std::string("--benchmark_repetitions=") + (quick ? "1" : "5"),
        std::string("--benchmark_min_time=") + (quick ? "0.01" : "0.2"),
        "--benchmark_report_aggregates_only=true", "--benchmark_enable_random_interleaving=true"};

    // The children draw on this server, so it has to live until the last section is done.
    xdrive::Xvfb x;
    std::printf("Private X server %s\n", x.display().c_str());
    if (wanted("frame")) {
        std::printf("Frames and geometry:\n");
        frameAndGeometry(x.display(), gb, quick);
    }
    if (wanted("loader")) {
        std::printf("Loader:\n");
        loader(x.display(), gb);
    }
    if (wanted("latency")) {
        std::printf("Key latency\n");
        for (const std::string p : {"kendo_scene", "kendo_plain", "kendo_poser"})
            keyLatency(x.display(), p, quick ? 5 : 300, Millis(gapMs), quick);
    }
    if (wanted("startup")) {
        std::printf("Start-up\n");
        // An odd number of runs makes the median one of the measured start-ups.
        startup(x.display(), quick ? 1 : 9);
    }

    std::printf("\ncores: %ld\nrenderer: %s\nwindow: %d by %d\n%s\n\n", cores, renderer.c_str(),
                kWindow.width, kWindow.height, kLegendLines);
    if (quick)
        std::printf(
            "A quick run: each benchmark once and briefly; these figures mean nothing.\n\n");
    printSummary(stdout);
    writeCsv(csv, cores);
    const std::string md = paths.out + "/bench.md";
    if (std::FILE* f = std::fopen(md.c_str(), "w")) {
        std::fprintf(f, "cores: %ld, renderer: %s, window: %d by %d\n\n%s\n\n", cores,
                     renderer.c_str(), kWindow.width, kWindow.height, kLegend);
        printTable(f);
        std::fclose(f);
    }
    std::printf("\nevery figure with its reference and note:\n  %s\n  %s\n", md.c_str(),
                csv.c_str());
    // Printed after the tables and files are out, so the figures can still be looked at when the
    // run counts as failed.
    for (const std::string& f : faults)
        std::fprintf(stderr, "bench_run: %s\n", f.c_str());
    return faults.empty() ? 0 : 1;
} catch (const std::exception& e) {
    // Any failed section ends up here before the summary and the tables are written, so the rows
    // gathered so far are lost; the children's logs and results files stay in the work folder.
    // Locals of main(), the X server among them, are already destroyed at this point.
    std::fprintf(stderr, "bench_run: %s\n", e.what());
    return 1;
}
