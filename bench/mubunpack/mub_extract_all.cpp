// Extract All of an archive into a folder, as the program runs it, with its wall time and the
// process's peak resident memory.
//   mub_extract_all <archive> <folder>
#include "extraction.h"

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return std::fprintf(stderr, "usage: mub_extract_all <archive> <folder>\n"), 1;
    const auto start = std::chrono::steady_clock::now();
    MubFile* archive = MubOpen(argv[1]);
    const orvkit::tools::ExtractionCount count = orvkit::tools::ExtractAll(archive, argv[2]);
    MubClose(archive);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds %.3f written %u not_written %u peak_kib %ld\n", seconds, count.written,
                count.refused + count.failed, usage.ru_maxrss);
    return archive && count.refused + count.failed == 0 ? 0 : 1;
}
