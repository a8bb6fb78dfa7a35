// Both writers replace their target only with a complete file, and never leave a temporary file.
#include "movie_fixtures.h"

#include <filesystem>

namespace {

using fixtures::Bytes;
using fixtures::ReadFile;
using fixtures::TempFolder;

void WriteQel(const std::string& path)
{
    auto movie = fixtures::NewMovie();
    GenerateQelQelFile(movie.get(), path.c_str());
}

void WriteConst(const std::string& path)
{
    QelConstData data;
    GenerateQelConstFile(&data, path.c_str());
}

struct Writer {
    const char* name;
    void (*write)(const std::string&);
    std::size_t size;
};

const Writer writers[] = {{"movie.qel", WriteQel, 80}, {"movie.const", WriteConst, 32}};

TEST(FileCommit, NewContentsReplaceAnOlderFile)
{
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        TempFolder folder;
        const std::string path = folder / writer.name;
        fixtures::WriteFile(path, Bytes(500, 0xEE));
        writer.write(path);
        EXPECT_EQ(ReadFile(path).size(), writer.size);
        EXPECT_EQ(fixtures::FolderEntries(folder.path()), std::vector<std::string>{writer.name});
    }
}

TEST(FileCommit, TargetThatCannotBeWrittenCreatesNothing)
{
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        TempFolder folder;
        // A folder that does not exist, and a target that is itself a folder.
        writer.write((folder / "missing/") + writer.name);
        std::filesystem::create_directory(folder / writer.name);
        writer.write(folder / writer.name);
        EXPECT_TRUE(std::filesystem::is_directory(folder / writer.name));
        EXPECT_EQ(fixtures::FolderEntries(folder.path()), std::vector<std::string>{writer.name});
    }
}

}  // namespace
