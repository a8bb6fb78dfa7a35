/*
 * Keeps one real time per benchmark name while the console output goes on as usual, and starts the
 * library with preset flags; Median has answers only once ReportRuns has been called.
 */
#include "median_reporter.h"

namespace orvkit::bench {

void MedianReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // An iteration run fills the key only while it is absent, but a median overwrites: times
        // of 5, 9 and 6 leave 5 until the median 6 replaces it.
        const std::string key = run.run_name.function_name + "/" + run.run_name.args;
        // A single repetition reports no median: its one run stands for it.
        if (run.aggregate_name == "median" ||
            (run.run_type == Run::RT_Iteration && !medians_.count(key)))
            medians_[key] = run.GetAdjustedRealTime();
    }
}

double MedianReporter::Median(const std::string& run) const
{
    const auto found = medians_.find(run);
    return found == medians_.end() ? 0 : found->second;
}

void RunInterleaved(int argc, char** argv, int repetitions, MedianReporter& reporter)
{
    // Named locals, because the argument array points into their buffers while Initialize reads
    // it.
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::vector<char*> arguments{argv[0], interleaved.data(), repeat.data(), aggregates.data()};
    arguments.insert(arguments.end(), argv + 1, argv + argc);  // later flags win
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace orvkit::bench
