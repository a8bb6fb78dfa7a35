// The stream tools' real file operations: a rename that must not replace leaves whatever is at
// its target, and both files, as they were.
#include "file_system.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

namespace orvkit::tools {
namespace {

TEST(RealFileSystem, ARenameThatMustNotReplaceKeepsBothFiles)
{
    orvtest::TempFolder temp;
    const std::string from = temp / "from", to = temp / "to";
    orvtest::WriteFile(from, orvtest::FromText("new"));
    orvtest::WriteFile(to, orvtest::FromText("old"));
    EXPECT_FALSE(RealFileSystem().Rename(from, to, false));
    EXPECT_EQ(orvtest::ReadFile(from), orvtest::FromText("new"));
    EXPECT_EQ(orvtest::ReadFile(to), orvtest::FromText("old"));

    EXPECT_TRUE(RealFileSystem().Rename(from, temp / "free", false));
    EXPECT_FALSE(RealFileSystem().Exists(from));
    EXPECT_EQ(orvtest::ReadFile(temp / "free"), orvtest::FromText("new"));

    EXPECT_TRUE(RealFileSystem().Rename(temp / "free", to, true));
    EXPECT_EQ(orvtest::ReadFile(to), orvtest::FromText("new"));
}

}  // namespace
}  // namespace orvkit::tools
