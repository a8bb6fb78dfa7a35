// The text output: every line feed leaves as carriage return and line feed, whatever piece of the
// output it stands in and wherever the output is cut into writes; numbers in their forms; and the
// first write that fails ends the output there.
#include "base/text_out.h"

#include "base/console_main.h"
#include "base/file_replace.h"
#include "base/whole_file.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace orvkit::base {
namespace {

// A text of about size bytes: lines of every length from 0 to 99, a line feed at every position
// of a piece, pieces of one byte and pieces of many.
std::string Lines(std::size_t size)
{
    std::string text;
    for (std::size_t length = 0; text.size() < size; length = (length + 7) % 100)
        text += std::string(length, char('a' + length % 26)) + '\n';
    return text;
}

// Writes the text in pieces of 1 to 300 bytes, then once more whole.
void WriteInPieces(TextOut& out, const std::string& text)
{
    for (std::size_t at = 0, piece = 1; at < text.size(); at += piece, piece = piece % 300 + 1) {
        if (piece == 1)
            out << text[at];
        else
            out << std::string_view(text).substr(at, piece);
    }
    out << text;
}

TEST(TextOut, EveryLineFeedLeavesAsCarriageReturnAndLineFeed)
{
    const std::string text = Lines(3'000'000);  // larger than any one buffer
    TextOut memory;
    WriteInPieces(memory, text);
    EXPECT_EQ(memory.Take(), WithCrLf(text + text));

    orvtest::TempFolder folder;
    ReplacingFile file(folder / "out.txt");
    {
        TextOut out(file);
        WriteInPieces(out, text);
        out.Flush();
    }
    ASSERT_TRUE(file.Commit());
    const auto written = ReadWholeFile(folder / "out.txt");
    ASSERT_TRUE(written);
    EXPECT_TRUE(std::string(written->begin(), written->end()) == WithCrLf(text + text));
    EXPECT_EQ(WithCrLf("a\nb\r\n\n"), "a\r\nb\r\r\n\r\n");
}

TEST(TextOut, NumbersInTheirForms)
{
    TextOut out;
    out << AsDec{0xFF000000u} << ' ' << AsUnsigned{0xFFFFFFFFu} << ' ' << AsHex{0xABCu} << ' '
        << AsFixed{-0.5f} << '\n';
    EXPECT_EQ(out.Take(), "-16777216 4294967295 0x00000abc -0.500000\r\n");
}

TEST(TextOut, TheFirstWriteThatFailsThrows)
{
    orvtest::TempFolder folder;
    ReplacingFile file(folder / "out.txt");
    TextOut out(file);
    FailNextReplaceAt(ReplaceStep::Write);
    const std::string line(1000, 'x');
    int lines = 0;
    try {
        for (; lines < 100'000; ++lines)
            out << line << '\n';
        ADD_FAILURE() << "every write went through";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), folder / "out.txt" + ": cannot be written");
    }
    // The file takes 1 MiB before its first write, the output as much again before it writes.
    EXPECT_LT(lines, 3000);
    FailNextReplaceAt(ReplaceStep::None);
    EXPECT_FALSE(file.Commit());
}

#ifndef _WIN32
TEST(TextOut, AStreamThatCannotBeWrittenThrows)
{
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr)
        GTEST_SKIP() << "no /dev/full";
    TextOut out(full, "standard output");
    out << "a line\n";
    try {
        out.Flush();
        ADD_FAILURE() << "the write went through";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "standard output: cannot be written");
    }
    std::fclose(full);
}
#endif

}  // namespace
}  // namespace orvkit::base
