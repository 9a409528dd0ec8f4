// A console reporter that also keeps each benchmark's adjusted real time per iteration, so a
// benchmark program can print its "ratio: NAME VALUE" lines once every run is done.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class Collect : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

// The median of each benchmark's repetitions by function name (a benchmark run without
// repetitions keeps its one run): the machine is shared, and the median stands against the other
// work on it better than one run.
class Medians : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))
                seconds[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
};

// Prints "ratio: NAME VALUE", ours over the reference of the same run, when both ran.
inline void printRatio(const std::map<std::string, double> &seconds, const std::string &name, const std::string &ours,
                       const std::string &reference) {
    const auto o = seconds.find(ours), r = seconds.find(reference);
    if (o != seconds.end() && r != seconds.end() && r->second > 0)
        std::printf("ratio: %s %.3f\n", name.c_str(), o->second / r->second);
}

} // namespace benchsupport
