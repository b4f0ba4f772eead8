// Option parsing, key scripts and the results file of the benchmark binaries.
#include "harness.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Serves the benchmark binaries before and after their measurements. takeOptions strips a binary's
// own options from argv so that Google Benchmark parses only the rest, and parseKeys expands a key
// script into single presses. KeepingReporter collects figures while the benchmarks run, so
// writeResults has something to write only after RunSpecifiedBenchmarks has been given that
// reporter.
std::map<std::string, std::string>
takeOptions(int* argc, char** argv, const std::vector<std::string>& names, const char* what) {
    for (int i = 1; i < *argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            const char* slash = std::strrchr(argv[0], '/');
            std::printf("usage: %s", slash ? slash + 1 : argv[0]);
            for (const std::string& n : names) {
                std::string value = n;
                // The placeholder is the name in capitals: "idle-ms" is shown as
                // [--idle-ms=IDLE_MS].
                for (char& c : value)
                    c = c == '-' ? '_' : static_cast<char>(std::toupper(c));
                std::printf(" [--%s=%s]", n.c_str(), value.c_str());
            }
            std::printf(" [Google Benchmark's options]\n  %s\nGoogle Benchmark's options:\n", what);
            std::fflush(stdout);
        }
    std::map<std::string, std::string> found;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        bool mine = false;
        for (const std::string& n : names) {
            const std::string prefix = "--" + n + "=";
            if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
                found[n] = argv[i] + prefix.size();
                mine = true;
            }
        }
        // Compacts argv in place: kept never overtakes i, so no argument is overwritten before it
        // is read.
        if (!mine) argv[kept++] = argv[i];
    }
    *argc = kept;
    argv[kept] = nullptr;
    return found;
}

std::vector<unsigned char> parseKeys(const std::string& script) {
    std::vector<unsigned char> keys;
    std::istringstream in(script);
    for (std::string word; in >> word;) {
        int times = 1;
        const auto star = word.find('*');
        // For "b*21" the star is at 1: stoi reads 21 and the resize leaves "b". Without a number
        // after the star, stoi throws.
        if (star != std::string::npos) {
            times = std::stoi(word.substr(star + 1));
            word.resize(star);
        }
        // Reading by >> drops blanks, so the space bar needs a word of its own.
        if (word == "space") word = " ";
        if (word.size() != 1) throw std::runtime_error("not a key: " + word);
        keys.insert(keys.end(), static_cast<std::size_t>(times),
                    static_cast<unsigned char>(word[0]));
    }
    return keys;
}

void KeepingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Mean, deviation and other aggregates are dropped here.
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        const std::string name = run.run_name.function_name;
        // With repetitions only their median is kept; a benchmark run once keeps that run.
        if (!median && run.repetitions > 1) continue;
        // The multiplier is units per second: for microseconds 1e9 / 1e6 gives 1000 ns per unit.
        const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        Figure f{run.GetAdjustedRealTime() * toNs,
                 run.GetAdjustedCPUTime() * toNs,
                 static_cast<long long>(run.iterations),
                 {}};
        for (const auto& [counter, value] : run.counters)
            f.counters[counter] = value.value;
        // The key is the bare function name, without suffixes such as the repetition count, so
        // result lines keep short names.
        figures_[name] = f;
    }
    // The console still gets all runs, including those skipped above.
    ConsoleReporter::ReportRuns(runs);
}

void writeResults(const std::string& path, const KeepingReporter& reporter,
                  const std::vector<std::pair<std::string, std::string>>& extra) {
    std::ofstream out(path);
    for (const auto& [name, f] : reporter.figures()) {
        out << name << ".real_ns\t" << f.realNs << "\n";
        out << name << ".cpu_ns\t" << f.cpuNs << "\n";
        for (const auto& [counter, value] : f.counters)
            out << name << "." << counter << "\t" << value << "\n";
    }
    for (const auto& [name, value] : extra)
        out << name << "\t" << value << "\n";
    if (!out) throw std::runtime_error("cannot write " + path);
}
