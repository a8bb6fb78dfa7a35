// Files written at their own names: runs copied from another file land in order between the
// written bytes, whichever way they are copied, and nothing already at the name is touched.
#include "base/input_file.h"
#include "base/new_file.h"

#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvkit::base {
namespace {

TEST(NewFile, WritesAndCopiesRunsInOrder)
{
    orvtest::TempFolder temp;
    orvtest::Bytes source(3 << 20);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(i * 7 + (i >> 12));
    orvtest::WriteFile(temp.path() / "source", source);

    const InputFile from(temp / "source");
    ASSERT_TRUE(from.IsOpen());
    NewFile file(temp / "new");
    ASSERT_TRUE(file.IsOpen());
    // A short run (through the buffer), a long one (by the system), both around written bytes.
    const std::size_t longStart = 100, longCount = (2 << 20) + 3;
    EXPECT_TRUE(file.Write("head", 4));
    EXPECT_TRUE(file.CopyFrom(from, 5, 10));
    EXPECT_TRUE(file.Write("mid", 3));
    EXPECT_TRUE(file.CopyFrom(from, longStart, longCount));
    EXPECT_TRUE(file.CopyFrom(from, source.size(), 0));
    EXPECT_TRUE(file.Write("tail", 4));
    EXPECT_TRUE(file.Finish());

    orvtest::Bytes expected = orvtest::FromText("head");
    expected.insert(expected.end(), source.begin() + 5, source.begin() + 15);
    for (char c : std::string("mid"))
        expected.push_back(static_cast<std::uint8_t>(c));
    expected.insert(expected.end(), source.begin() + longStart,
                    source.begin() + longStart + longCount);
    for (char c : std::string("tail"))
        expected.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(orvtest::ReadFile(temp.path() / "new"), expected);
}

TEST(NewFile, RefusesAFileAtItsNameAndARunPastTheSourcesEnd)
{
    orvtest::TempFolder temp;
    orvtest::WriteFile(temp.path() / "there", orvtest::FromText("kept"));
    NewFile there(temp / "there");
    EXPECT_FALSE(there.IsOpen());
    EXPECT_FALSE(there.Write("x", 1));
    EXPECT_FALSE(there.Finish());
    EXPECT_EQ(orvtest::ReadFile(temp.path() / "there"), orvtest::FromText("kept"));

    const InputFile from(temp / "there");
    for (const std::uint64_t count : {5, 1 << 20}) {
        std::filesystem::remove(temp.path() / "new");
        NewFile file(temp / "new");
        EXPECT_FALSE(file.CopyFrom(from, 0, count)) << count;
        EXPECT_FALSE(file.Write("x", 1)) << count;
        EXPECT_FALSE(file.Finish()) << count;
    }
    NewFile fromNothing(temp / "none");
    EXPECT_FALSE(fromNothing.CopyFrom(InputFile(temp / "missing"), 0, 0));
}

}  // namespace
}  // namespace orvkit::base
