// flashmend_moviegen: writes a generated CWS movie for measuring flashmend by hand or by the
// peak-memory script. Usage: flashmend_moviegen scripts|sparse <MiB inflated> <path>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/console_main.h"
#include "generated_movie.h"

int main(int argc, char** argv)
{
    return orvkit::base::RunConsoleMain(
        "flashmend_moviegen", argc, argv, [](const std::vector<std::string>& arguments) {
            using orvkit::tools::GeneratedKind;
            if (arguments.size() != 3 || (arguments[0] != "scripts" && arguments[0] != "sparse"))
                throw orvkit::base::Failure(
                    "usage: flashmend_moviegen scripts|sparse <MiB> <path>");
            const GeneratedKind kind =
                arguments[0] == "scripts" ? GeneratedKind::Scripts : GeneratedKind::Sparse;
            const uint64_t bytes = std::strtoull(arguments[1].c_str(), nullptr, 10) << 20;
            const auto movie = orvkit::tools::WriteGeneratedMovie(kind, bytes, arguments[2]);
            std::printf("%llu %llu\n", static_cast<unsigned long long>(movie.movieLength),
                        static_cast<unsigned long long>(movie.fileLength));
            return 0;
        });
}
