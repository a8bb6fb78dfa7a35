// Writes the stream of streamlens's tests and the files its saves should give, for the run of
// the Windows build under Wine: <folder>/lens.* and <folder>/expected/.
#include "streamlens/lens_stream.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_lens_fixtures <folder>\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    orvtest::LensStream().Write(folder / "lens");
    std::filesystem::create_directories(folder / "expected");
    orvtest::WriteFile(folder / "expected" / "sky.dds", orvtest::SkyDds());
    orvtest::WriteFile(folder / "expected" / "hum.wav", orvtest::HumWav());
    return 0;
}
