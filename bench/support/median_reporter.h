// What the benchmarks that set a job beside its limit share: interleaved repetitions, so that
// both see the same load, and the median real time of every run, for the ratios printed after.
#ifndef ORVKIT_BENCH_MEDIAN_REPORTER_H
#define ORVKIT_BENCH_MEDIAN_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace orvkit::bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The median real time of the run named "<function>/<arguments>" as the console shows it
    // ("BM_Flashmend/16"); 0 when there was none.
    double Median(const std::string& run) const;

private:
    std::map<std::string, double> medians_;
};

// Runs the registered benchmarks with the given repetitions, interleaved, aggregates only (flags
// on the command line win), through the reporter.
void RunInterleaved(int argc, char** argv, int repetitions, MedianReporter& reporter);

}  // namespace orvkit::bench

#endif
