// What every benchmark binary shares: its own options, key scripts, and a reporter that keeps the
// figures of each benchmark for the results file the driver reads.
#pragma once
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Options of the form --name=value, taken out of argv before Google Benchmark sees it. With
// --help, prints a usage line of these options and `what` (what the binary measures) to
// standard output; Google Benchmark's Initialize then lists its own options and exits with 0.
std::map<std::string, std::string>
takeOptions(int* argc, char** argv, const std::vector<std::string>& names, const char* what);

// Key script: blank-separated keys, "space" for the space bar, "b*21" for 21 presses of "b".
std::vector<unsigned char> parseKeys(const std::string& script);

// Prints to the console as usual and keeps, per benchmark, the median of its repetitions (or its
// only run): real and CPU time per iteration in nanoseconds, and its counters.
class KeepingReporter : public benchmark::ConsoleReporter {
  public:
    struct Figure {
        double realNs = 0, cpuNs = 0;
        long long iterations = 0;
        std::map<std::string, double> counters;
    };
    void ReportRuns(const std::vector<Run>& runs) override;
    const std::map<std::string, Figure>& figures() const { return figures_; }

  private:
    std::map<std::string, Figure> figures_;
};

// Results file: one "name<TAB>value" line per figure, `extra` lines as they are. The driver
// reads the "<benchmark>.real_ns", "<benchmark>.cpu_ns" and "<benchmark>.<counter>" entries.
void writeResults(const std::string& path, const KeepingReporter& reporter,
                  const std::vector<std::pair<std::string, std::string>>& extra);
