// The texture declarations of a folder: which images get one, under what name, with what bytes,
// that every one is XML that reads back as the image's name, and what a failed write leaves.
#include "formats/declaration/texture_declaration.h"

#include "declaration_checks.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fstream>
#include <unistd.h>
#endif

namespace orvkit::formats {
namespace {

namespace fs = std::filesystem;

// The four lines, worked out by hand, with id and File as they stand in the file.
std::string Declaration(const std::string& id, const std::string& file)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<AssetDeclaration xmlns=\"urn:orvane:mod-kit:asset-declaration\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
           "  <Texture id=\"" +
           id + "\" File=\"" + file +
           "\" />\r\n"
           "</AssetDeclaration>\r\n";
}

void Put(const fs::path& path, const std::string& text)
{
    orvtest::WriteFile(path, orvtest::FromText(text));
}

// Every entry under the folder, subfolders included, as relative names ("sub/inner.tga").
std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).generic_string());
    return names;
}

#if !defined(_WIN32)
// Makes a folder refuse new files for as long as it lives: by its mode for a user, by the
// immutable attribute for root, whom modes do not stop.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const fs::path& folder) : folder_(folder)
    {
        const std::string quoted = "'" + folder.string() + "'";
        if (geteuid() == 0) {
            release_ = "chattr -i " + quoted;
            if (std::system(("chattr +i " + quoted + " 2>/dev/null").c_str()) != 0)
                return;
        } else {
            release_ = "chmod 755 " + quoted;
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        }
        // Holds only when a file really cannot be made there.
        const fs::path probe = folder / "probe";
        holds_ = !std::ofstream(probe).is_open();
        if (!holds_)
            fs::remove(probe);
    }
    ~UnwritableFolder() { Release(); }
    bool holds() const { return holds_; }
    void Release()
    {
        if (!release_.empty())
            std::system(release_.c_str());
        release_.clear();
    }

private:
    fs::path folder_;
    std::string release_;
    bool holds_ = false;
};
#endif

TEST(TextureDeclarations, NamesAndWritesOneDeclarationPerImage)
{
    struct Case {
        const char* image;
        const char* declaration;  // nullptr: none is written
        const char* id;           // as written, escaped
        const char* file;
    };
    const Case cases[] = {
        {"Lake.TGA", "Lake.xml", "Lake", "Lake.TGA"},  // found without regard to case
        {"a.b.tga", "a.b.xml", "a.b", "a.b.tga"},      // only the last extension goes
        {"x.tgax", "x.xmlx", "x", "x.tgax"},           // the fourth letter stays
        {"old.tga", "old.xml", "old", "old.tga"},      // the junk in old.xml is replaced
        {"R&D.tga", "R&D.xml", "R&amp;D", "R&amp;D.tga"},
        {"notes.txt", nullptr, nullptr, nullptr},
        {"a.tga.txt", nullptr, nullptr, nullptr},
    };
    orvtest::TempFolder folder;
    std::set<std::string> expected = {"pack.tga", "sub", "sub/inner.tga"};
    for (const Case& c : cases) {
        Put(folder.path() / c.image, "image bytes");
        expected.insert(c.image);
        if (c.declaration)
            expected.insert(c.declaration);
    }
    Put(folder.path() / "old.xml", "junk that is no declaration");
    fs::create_directory(folder.path() / "pack.tga");  // a folder is no image
    fs::create_directory(folder.path() / "sub");       // and is not searched
    Put(folder.path() / "sub" / "inner.tga", "image bytes");

    const DeclarationCounts counts = GenerateTextureDeclarations(folder.path().string());
    EXPECT_EQ(counts.written, 5);
    EXPECT_EQ(counts.failed, 0);
    for (const Case& c : cases) {
        if (c.declaration) {
            EXPECT_EQ(Contents(folder.path() / c.declaration), Declaration(c.id, c.file))
                << c.image;
        }
        EXPECT_EQ(Contents(folder.path() / c.image), "image bytes") << c.image;
    }
    EXPECT_EQ(Listing(folder.path()), expected);
}

TEST(TextureDeclarations, DeclarationFileNames)
{
    struct Case {
        const char* image;
        const char* declaration;
        const char* id;
    };
    const Case cases[] = {
        {"Lake.TGA", "Lake.xml", "Lake"}, {"a.b.tga", "a.b.xml", "a.b"}, {"x.tgax", "x.xmlx", "x"},
        {"x.TGAfoo", "x.xmlfoo", "x"},    {".tga", ".xml", ""},          {"a.tg", "a.xml", "a"},
        {"none", "none.xml", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureDeclarationName(c.image), c.declaration) << c.image;
        EXPECT_EQ(TextureId(c.image), c.id) << c.image;
    }
}

// Names that XML must escape or would otherwise change on reading: each declaration is
// well-formed, has CR LF line ends only, and Python's parser gives back the image's name.
TEST(TextureDeclarations, EveryDeclarationIsXmlThatReadsBackAsTheName)
{
    if (!CheckersAvailable())
        GTEST_SKIP() << "xmllint or /usr/bin/python3 cannot be run here";
    const std::vector<std::string> stems = {
        "R&D",
        "a<b>c",
        "say \"hi\"",
        "it's",
        "with blank",
        "  lead",
        "trail ",
        "amp&amp;",
        "tab\there",
        "line\nfeed",
        "cr\rhere",
        "caf\xC3\xA9",
        "\xE6\x97\xA5\xE6\x9C\xAC",
        "semi;colon]]>",
    };
    orvtest::TempFolder folder;
    for (const std::string& stem : stems)
        Put(folder.path() / (stem + ".tga"), "");

    const DeclarationCounts counts = GenerateTextureDeclarations(folder.path().string());
    EXPECT_EQ(counts.written, static_cast<int>(stems.size()));
    EXPECT_EQ(counts.failed, 0);
    for (const std::string& stem : stems) {
        const fs::path declaration = folder.path() / (stem + ".xml");
        const std::string text = Contents(declaration);
        EXPECT_TRUE(WellFormed(declaration)) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
        EXPECT_EQ(text.find("\r\n", text.size() - 2), text.size() - 2) << text;
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 1))
            EXPECT_EQ(text[at - 1], '\r') << text;
        const ReadBack read = ReadDeclaration(declaration);
        EXPECT_EQ(read.rootTag, "{urn:orvane:mod-kit:asset-declaration}AssetDeclaration");
        EXPECT_EQ(read.entryTag, "{urn:orvane:mod-kit:asset-declaration}Texture");
        EXPECT_EQ(read.id, stem);
        EXPECT_EQ(read.file, stem + ".tga");
    }
}

#if !defined(_WIN32)
// A name that is no UTF-8, or holds a character XML cannot carry even escaped, gets no declaration
// and is counted; the others are written as usual.
TEST(TextureDeclarations, NamesThatXmlCannotHoldAreCountedNotWritten)
{
    orvtest::TempFolder folder;
    const std::vector<std::string> refused = {"caf\xE9", "bell\x07", "esc\x1b", "half\xE6\x97"};
    for (const std::string& stem : refused)
        Put(folder.path() / (stem + ".tga"), "");
    Put(folder.path() / "fine.tga", "");

    const DeclarationCounts counts = GenerateTextureDeclarations(folder.path().string());
    EXPECT_EQ(counts.written, 1);
    EXPECT_EQ(counts.failed, static_cast<int>(refused.size()));
    for (const std::string& stem : refused)
        EXPECT_FALSE(fs::exists(folder.path() / (stem + ".xml"))) << stem;
    EXPECT_EQ(Contents(folder.path() / "fine.xml"), Declaration("fine", "fine.tga"));
}

// A folder in which nothing can be created, even by root (made immutable then): every image is
// counted as not declared and the declaration already there stays as it was.
TEST(TextureDeclarations, AnUnwritableFolderCountsEveryImage)
{
    orvtest::TempFolder folder;
    Put(folder.path() / "a.tga", "");
    Put(folder.path() / "b.tga", "");
    Put(folder.path() / "b.xml", "earlier declaration");
    const std::set<std::string> before = Listing(folder.path());
    UnwritableFolder unwritable(folder.path());
    if (!unwritable.holds())
        GTEST_SKIP() << "no way to make a folder unwritable here";

    const DeclarationCounts counts = GenerateTextureDeclarations(folder.path().string());
    unwritable.Release();
    EXPECT_EQ(counts.written, 0);
    EXPECT_EQ(counts.failed, 2);
    EXPECT_EQ(Contents(folder.path() / "b.xml"), "earlier declaration");
    EXPECT_EQ(Listing(folder.path()), before);
}
#endif

// A declaration that cannot be written (its name is taken by a folder) is counted and the others
// are still written.
TEST(TextureDeclarations, OneDeclarationThatCannotBeWrittenStopsNoOther)
{
    orvtest::TempFolder folder;
    for (const char* image : {"a.tga", "b.tga", "c.tga"})
        Put(folder.path() / image, "");
    fs::create_directory(folder.path() / "b.xml");

    const DeclarationCounts counts = GenerateTextureDeclarations(folder.path().string());
    EXPECT_EQ(counts.written, 2);
    EXPECT_EQ(counts.failed, 1);
    EXPECT_EQ(Contents(folder.path() / "a.xml"), Declaration("a", "a.tga"));
    EXPECT_EQ(Contents(folder.path() / "c.xml"), Declaration("c", "c.tga"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "b.xml"));
    EXPECT_EQ(Listing(folder.path()),
              (std::set<std::string>{"a.tga", "a.xml", "b.tga", "b.xml", "c.tga", "c.xml"}));
}
}  // namespace
}  // namespace orvkit::formats
