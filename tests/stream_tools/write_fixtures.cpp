// Writes the stream tools' fixture streams into a folder, for the tests that drive the window
// programs from outside: "audio" and "art" (see fixtures.h).
#include "fixtures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_fixtures folder\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    orvtest::AudioStream().Write(folder / "audio");
    orvtest::ArtStream().Write(folder / "art");
    return 0;
}
