// Damaged movies: every truncation and seeded corruptions of offsets and counts. Each reader
// either finishes with its whole output or stops with a structural fault that names the file and
// the offset, never reading outside the file (the asan build checks the latter).
#include <gtest/gtest.h>

#include <random>

#include "formats/qel/const_table.h"
#include "kitchen_movie.h"
#include "movie_dump.h"
#include "formats/qel/movie_walk.h"
#include "test_support.h"
#include "xml_description.h"

namespace converters_test {
namespace {

enum class Outcome { Done, Refused };

// What qelprint's and qelexport's readers made of a movie.
struct Outcomes {
    Outcome print, xml;
};

class Malformed : public ::testing::Test {
protected:
    void SetUp() override
    {
        files_ = KitchenMovie();
        WriteMovieFiles(files_, folder_.path(), "kitchen");
        images_ = orvkit::formats::ReadImageMap(files_.dat);
    }

    // Both readers over the two files. They may differ: the dump also reads the constants and
    // the geometry files, and passes over a sprite's background colours and init actions.
    Outcomes Read(const std::vector<uint8_t>& qel, const std::vector<uint8_t>& constants)
    {
        return {Run(qel, constants, true), Run(qel, constants, false)};
    }

    Outcome Run(const std::vector<uint8_t>& qel, const std::vector<uint8_t>& constants, bool print)
    {
        std::string why;
        const Outcome outcome = Run(qel, constants, print, why);
        if (outcome == Outcome::Refused) {
            EXPECT_TRUE(why.starts_with("m.qel: data at offset ") ||
                        why.starts_with("m.const: data at offset ") || why.starts_with("missing"))
                << why;
        } else if (print) {
            EXPECT_TRUE(why.starts_with("Movie Clip:")) << why.substr(0, 40);
        } else {
            EXPECT_TRUE(why.starts_with("<?xml ") && why.ends_with("</qeldata>\r\n"))
                << why.substr(0, 40);
        }
        return outcome;
    }

    // The reader's whole output when it finishes, the fault when it stops.
    Outcome Run(const std::vector<uint8_t>& qel, const std::vector<uint8_t>& constants, bool print,
                std::string& why)
    {
        const orvkit::formats::QelView qelView(qel.data(), qel.size(), "m.qel");
        const orvkit::formats::QelView constView(constants.data(), constants.size(), "m.const");
        orvkit::base::TextOut out;
        try {
            const orvkit::formats::QelConstData table = orvkit::formats::LoadConstTable(constView);
            if (print) {
                const orvkit::tools::DumpInput input{qelView, constView, table, images_,
                                                     folder_ / "kitchen"};
                orvkit::tools::MovieDump dump(input, out);
                orvkit::formats::WalkMovie(qelView, table.movieOffset, dump);
            } else {
                orvkit::tools::XmlDescription description(qelView, out);
                orvkit::formats::WalkMovie(qelView, table.movieOffset, description);
            }
        } catch (const orvkit::formats::QelFormatError& fault) {
            why = fault.what();
            return Outcome::Refused;
        } catch (const orvkit::tools::MissingFile&) {
            // A corrupted geometry number names a file that is not there.
            why = "missing geometry file";
            return Outcome::Refused;
        }
        why = out.Take();
        return Outcome::Done;
    }

    TempFolder folder_;
    MovieFiles files_;
    orvkit::formats::ImageMap images_;
};

TEST_F(Malformed, IntactMovieIsRead)
{
    const Outcomes outcomes = Read(files_.qel, files_.constants);
    EXPECT_EQ(outcomes.print, Outcome::Done);
    EXPECT_EQ(outcomes.xml, Outcome::Done);
}

TEST_F(Malformed, EveryTruncationOfEitherFile)
{
    // Each fixture ends with a record or block that the readers read to its last byte, but for the
    // padding after the final end action (two bytes in the kitchen movie, three in the other).
    const struct {
        MovieFiles files;
        std::size_t padding;
    } fixtures[] = {{files_, 2}, {SmallestMovie(), 0}, {OneFrameMovie(), 3}};
    for (const auto& [files, padding] : fixtures) {
        for (std::size_t size = 0; size < files.qel.size(); ++size) {
            const std::vector<uint8_t> cut(files.qel.begin(),
                                           files.qel.begin() + std::ptrdiff_t(size));
            const Outcomes outcomes = Read(cut, files.constants);
            const Outcome expected =
                size + padding < files.qel.size() ? Outcome::Refused : Outcome::Done;
            EXPECT_EQ(outcomes.print, expected) << size;
            EXPECT_EQ(outcomes.xml, expected) << size;
        }
        for (std::size_t size = 0; size < files.constants.size(); ++size) {
            const std::vector<uint8_t> cut(files.constants.begin(),
                                           files.constants.begin() + std::ptrdiff_t(size));
            const Outcomes outcomes = Read(files.qel, cut);
            if (size < 32) {
                EXPECT_EQ(outcomes.print, Outcome::Refused) << size;
                EXPECT_EQ(outcomes.xml, Outcome::Refused) << size;
            }
        }
    }
}

// What the corruptions of one test came to, per reader: a reader that refused them all, or read
// them all, would not be checking what it reads.
struct Tally {
    int done[2] = {0, 0};
    int refused[2] = {0, 0};
    void Count(const Outcomes& outcomes)
    {
        ++(outcomes.print == Outcome::Done ? done : refused)[0];
        ++(outcomes.xml == Outcome::Done ? done : refused)[1];
    }
    void ExpectBoth() const
    {
        for (int reader = 0; reader < 2; ++reader) {
            EXPECT_GT(done[reader], 0) << (reader == 0 ? "qelprint" : "qelexport");
            EXPECT_GT(refused[reader], 0) << (reader == 0 ? "qelprint" : "qelexport");
        }
    }
};

TEST_F(Malformed, CorruptedWordsAtEveryPosition)
{
    Tally tally;
    for (const MovieFiles& files : {files_, OneFrameMovie()}) {
        const uint32_t size = uint32_t(files.qel.size());
        const uint32_t values[] = {0,          1,    0xFFFFFFFF, 0x7FFFFFFF, 0x40000000,
                                   0x20000000, size, size - 1,   size - 4};
        for (std::size_t at = 0; at + 4 <= files.qel.size(); at += 4) {
            for (uint32_t value : values) {
                std::vector<uint8_t> damaged = files.qel;
                for (int i = 0; i < 4; ++i)
                    damaged[at + i] = uint8_t(value >> (8 * i));
                tally.Count(Read(damaged, files.constants));
            }
        }
        for (std::size_t at = 20; at + 4 <= files.constants.size(); at += 4) {
            for (uint32_t value : values) {
                std::vector<uint8_t> damaged = files.constants;
                for (int i = 0; i < 4; ++i)
                    damaged[at + i] = uint8_t(value >> (8 * i));
                tally.Count(Read(files.qel, damaged));
            }
        }
    }
    tally.ExpectBoth();
}

TEST_F(Malformed, SeededByteFlips)
{
    std::mt19937 random(20261221);
    Tally tally;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> damaged = files_.qel;
        for (int flips = 1 + int(random() % 4); flips > 0; --flips) {
            damaged[random() % damaged.size()] ^= uint8_t(1u << (random() % 8));
        }
        tally.Count(Read(damaged, files_.constants));
    }
    tally.ExpectBoth();
}

TEST_F(Malformed, ToolsEndWithOneOnDamage)
{
    MovieFiles damaged = files_;
    damaged.qel.resize(damaged.qel.size() / 2);
    WriteMovieFiles(damaged, folder_.path(), "half");
    const RunResult print = RunTool("qelprint", folder_ / "half");
    EXPECT_EQ(print.exitCode, 1);
    EXPECT_EQ(print.out.rfind("Movie Clip:\r\n", 0), 0u);  // the lines before the fault stay
    EXPECT_EQ(RunTool("qelexport", folder_ / "half").exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "half.xml"));
}

}  // namespace
}  // namespace converters_test
