// The minimap of the most theaters a screen is made for (about ten thousand files), generated
// into a fresh folder and over its own earlier files, against plain writes of the same bytes
// into a fresh folder; and the generation's peak memory against the movie model's size plus three
// times the movie file's. Each measure runs in a process of its own, so that its peak is its own.
//   minimap_bench <scratch folder>
#include "generators/minimap_movie.h"
#include "generators/screen.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using orvkit::tools::MaxTheaterCount;

namespace {

struct Measure {
    double seconds;
    long peakKilobytes;  // of the child that ran it
};

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs work in a child process: its wall time and peak resident size.
Measure InChild(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "a measure failed\n");
    return {took.count(), usage.ru_maxrss};
}

void Generate(const fs::path& folder)
{
    const auto result =
        orvkit::tools::GenerateTowMiniMapUi(MaxTheaterCount, "Kavor", folder.string());
    if (result.outcome != orvkit::tools::Outcome::Written) {
        std::fprintf(stderr, "%s\n", result.why.c_str());
        _exit(1);
    }
}

struct FileBytes {
    fs::path relative;
    std::vector<char> bytes;
};

std::vector<FileBytes> ReadTree(const fs::path& folder)
{
    std::vector<FileBytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files.push_back(
                {fs::relative(entry.path(), folder), {std::istreambuf_iterator<char>(in), {}}});
        }
    return files;
}

// Each file opened, written and closed, with no temporary file and no flush.
void WritePlain(const std::vector<FileBytes>& files, const fs::path& out)
{
    fs::create_directories(out / "TowMiniMapKavor_geometry");
    fs::create_directories(out / "art" / "textures");
    for (const FileBytes& file : files) {
        std::FILE* f = std::fopen((out / file.relative).c_str(), "wb");
        if (!f || std::fwrite(file.bytes.data(), 1, file.bytes.size(), f) != file.bytes.size())
            _exit(1);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: minimap_bench <scratch folder>\n");
        return 1;
    }
    const fs::path scratch = fs::absolute(argv[1]);
    fs::remove_all(scratch);
    fs::create_directories(scratch);

    const Measure idle = InChild([] {});
    const Measure fresh = InChild([&] { Generate(scratch / "generated"); });
    const Measure again = InChild([&] { Generate(scratch / "generated"); });

    // The same bytes, read beforehand, written with plain writes into a fresh folder.
    const std::vector<FileBytes> files = ReadTree(scratch / "generated");
    std::size_t movieSize = 0;
    for (const FileBytes& file : files)
        if (file.relative.extension() == ".qel")
            movieSize = file.bytes.size();
    const Measure plain = InChild([&] { WritePlain(files, scratch / "plain"); });

    // The movie model alone: what building it adds to the resident size.
    long modelKilobytes = 0;
    {
        int pipe_[2];
        if (pipe(pipe_) != 0)
            return 1;
        InChild([&] {
            const long before = ResidentKilobytes();
            const auto movie = orvkit::tools::BuildMiniMapMovie(MaxTheaterCount);
            const long grown = ResidentKilobytes() - before;
            (void)!write(pipe_[1], &grown, sizeof grown);
        });
        (void)!read(pipe_[0], &modelKilobytes, sizeof modelKilobytes);
        close(pipe_[0]);
        close(pipe_[1]);
    }
    const Measure plainOver = InChild([&] { WritePlain(files, scratch / "plain"); });

    const double limitKilobytes = double(modelKilobytes) + 3.0 * double(movieSize) / 1024.0;
    const long generationKilobytes = fresh.peakKilobytes - idle.peakKilobytes;
    std::printf("files                       %zu (movie %zu bytes)\n", files.size(), movieSize);
    std::printf("plain writes, fresh folder  %.3f s\n", plain.seconds);
    std::printf("generated, fresh folder     %.3f s (%.2fx)\n", fresh.seconds,
                fresh.seconds / plain.seconds);
    std::printf("plain writes over the same  %.3f s\n", plainOver.seconds);
    std::printf("generated over itself       %.3f s (%.2fx)\n", again.seconds,
                again.seconds / plainOver.seconds);
    std::printf("peak memory of generating   %ld KiB above an idle child\n", generationKilobytes);
    std::printf("movie model + 3 x movie     %.0f KiB (model %ld KiB)\n", limitKilobytes,
                modelKilobytes);
    fs::remove_all(scratch);
    return 0;
}
