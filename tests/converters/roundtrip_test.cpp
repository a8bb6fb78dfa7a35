// Movie to description to movie: exact for movies that the description carries whole, a fixed
// point after one round for any movie. Movies are written as the demo's sample movie is.
#include <gtest/gtest.h>

#include "random_movie.h"
#include "sample_movie.h"
#include "test_support.h"

namespace converters_test {
namespace {

class RoundTrip : public ::testing::Test {
protected:
    // ASSERT_EQ returns from the function it stands in, so it can only be used in helpers that
    // return void.
    void Export(const std::string& base) { ASSERT_EQ(RunTool("qelexport", base).exitCode, 0); }
    void Build(const std::string& base) { ASSERT_EQ(RunTool("qelbuild", base).exitCode, 0); }
    TempFolder folder_;
};

TEST_F(RoundTrip, RebuiltMovieIsByteIdentical)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        for (bool utf8 : {true, false}) {
            // The suffix keeps the two movies of one seed apart: seed 3 gives 3u and 3l.
            const std::string base = folder_ / (std::to_string(seed) + (utf8 ? "u" : "l"));
            std::unique_ptr<Movie> movie = RandomMovie({seed, true, utf8});
            ASSERT_TRUE(orvkit::tools::WriteMovie(*movie, base));
            // The bytes and the printed form are taken before Build runs, because the rebuilt
            // movie is read from the same path and would otherwise be compared with itself.
            const std::string original = ReadFile(base + ".qel");
            const std::string dump = RunTool("qelprint", base).out;
            Export(base);
            if (utf8 && XmllintAvailable()) {
                EXPECT_TRUE(WellFormed(base + ".xml"));
            }
            Build(base);
            EXPECT_EQ(ReadFile(base + ".qel"), original);
            EXPECT_EQ(RunTool("qelprint", base).out, dump);
        }
    }
}

TEST_F(RoundTrip, SecondExportEqualsTheFirst)
{
    for (uint32_t seed = 100; seed < 160; ++seed) {
        SCOPED_TRACE(seed);
        const std::string base = folder_ / std::to_string(seed);
        // Even seeds set the UTF-8 flag and odd seeds leave it off, 30 of each; only the even ones
        // go through xmllint.
        std::unique_ptr<Movie> movie = RandomMovie({seed, false, seed % 2 == 0});
        ASSERT_TRUE(orvkit::tools::WriteMovie(*movie, base));
        Export(base);
        const std::string first = ReadFile(base + ".xml");
        if (seed % 2 == 0 && XmllintAvailable()) {
            EXPECT_TRUE(WellFormed(base + ".xml"));
        }
        Build(base);
        // These bytes, and not the movie first written, are the reference for the second build:
        // the first round may change the movie, the second must not.
        const std::string rebuilt = ReadFile(base + ".qel");
        Export(base);
        EXPECT_EQ(ReadFile(base + ".xml"), first);
        Build(base);
        EXPECT_EQ(ReadFile(base + ".qel"), rebuilt);
    }
}

}  // namespace
}  // namespace converters_test
