// Peak memory of one GenerateQelQelFile call, beside the file's size and the model's.
//   qelwriter_peak <actions> <path>
// Linux only: reads the resident set from /proc and resets its high-water mark before the call.
#include "generated_movie.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status, in kilobytes.
long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: qelwriter_peak <actions> <path>\n");
        return 1;
    }
    const std::uint64_t actions = std::strtoull(argv[1], nullptr, 10);
    const long before = StatusKilobytes("VmRSS");
    const auto movie = bench::GeneratedMovie(actions);
    const long model = StatusKilobytes("VmRSS") - before;
    ResetPeak();
    const long base = StatusKilobytes("VmRSS");
    GenerateQelQelFile(movie.get(), argv[2]);
    const long peak = StatusKilobytes("VmHWM") - base;
    const double file = static_cast<double>(std::filesystem::file_size(argv[2])) / 1024.0;
    std::printf("actions %llu  file %.0f KiB  model %ld KiB  writer peak %ld KiB (%.2f x file)\n",
                static_cast<unsigned long long>(actions), file, model, peak, peak / file);
    std::filesystem::remove(argv[2]);
    return 0;
}
