// qelmoviegen: writes a movie made in code, for the demo and the benchmarks: base.qel,
// base.const, base.dat and the geometry file of its one shape.
//
//   qelmoviegen <base> [actions]   about that many actions (default 300)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "random_movie.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qelmoviegen <base> [actions]\n");
        return 1;
    }
    const std::string base = argv[1];
    const unsigned long actions = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 300;
    std::unique_ptr<Movie> movie = converters_test::LargeMovie(uint32_t(actions));
    converters_test::WriteMovie(*movie, base);
    std::filesystem::create_directories(base + "_geometry");
    std::ofstream(base + "_geometry/1.ru", std::ios::binary)
        << "c\r\ns tc:255:255:255:255:5:1:0:0:1:0:1\r\nt 0:768:0:0:1024:0\r\nt "
           "1024:0:1024:768:0:768\r\n";
    std::ofstream(base + ".dat", std::ios::binary) << "; Created by qelmoviegen\r\n5->1\r\n";
    if (!std::filesystem::exists(base + ".qel")) {
        std::fprintf(stderr, "qelmoviegen: %s.qel was not written\n", base.c_str());
        return 1;
    }
    return 0;
}
