// GenerateQelConstFile: whole files compared with layouts worked out by hand.
#include "movie_fixtures.h"

namespace {

using fixtures::Bytes;
using fixtures::Expected;
using fixtures::ReadFile;
using fixtures::SameBytes;
using fixtures::TempFolder;

// A null text leaves the item's text unset, which is not the same as "": in the mixed test below
// the unset one takes one byte and the empty one four.
void AddText(QelConstData& data, const char* text)
{
    auto item = std::make_unique<QelConstItem>();
    item->type = 1;
    if (text)
        item->text = text;
    fixtures::Append(data.items, data.itemCount, std::move(item));
}

void AddNumber(QelConstData& data, std::uint32_t type, std::uint32_t value)
{
    auto item = std::make_unique<QelConstItem>();
    item->type = type;
    item->value = value;
    fixtures::Append(data.items, data.itemCount, std::move(item));
}

// The size covers the whole file, and must be at least 32 because the head is entered with
// bounds-checked writes.
Expected ConstHead(std::size_t size, std::uint32_t movieOffset, std::uint32_t itemCount)
{
    Expected file(size);
    // The 17 characters fill bytes 0 to 16 and the three raw bytes 17 to 19, so the words start at
    // 20.
    file.Text(0, "Qel constant file").Raw(17, {0x1A, 0, 0});
    // The last word is where the items start, directly after the head, and stays 32 even without
    // items.
    file.Words(20, {movieOffset, itemCount, 32});
    return file;
}

TEST(ConstFile, WithoutItemsIsTheHeadAlone)
{
    TempFolder folder;
    QelConstData data;
    data.movieOffset = 116;
    GenerateQelConstFile(&data, (folder / "empty.const").c_str());
    EXPECT_TRUE(SameBytes(ConstHead(32, 116, 0).bytes(), ReadFile(folder / "empty.const")));
}

// Texts of 12, 3, 4 and 0 characters take 16, 4, 8 and 4 bytes; a missing text takes one byte,
// so the text after it starts off the 4-byte grid; a number is kept even when it looks like an
// offset into the file.
TEST(ConstFile, TextsAndNumbersInItemOrder)
{
    TempFolder folder;
    QelConstData data;
    data.movieOffset = 116;
    AddText(data, "vInitialized");
    AddText(data, "abc");
    AddText(data, nullptr);
    AddNumber(data, 7, 0x28);
    AddText(data, "abcd");
    AddText(data, "");
    GenerateQelConstFile(&data, (folder / "mixed.const").c_str());

    // Six items of 8 bytes run from 32 to 80. The texts then start at 80, 96, 100, 101 and 109,
    // and the last one's 4 bytes end the file at 113.
    Expected file = ConstHead(113, 116, 6);
    // Pairs of type and value: type 1 holds its text's offset, while type 7 keeps 0x28 although
    // that lies inside this table.
    file.Words(32, {1, 80, 1, 96, 1, 100, 7, 0x28, 1, 101, 1, 109});
    file.Text(80, "vInitialized").Text(96, "abc").Text(101, "abcd");
    EXPECT_TRUE(SameBytes(file.bytes(), ReadFile(folder / "mixed.const")));
}

TEST(ConstFile, OnlyTheCountedItemsAreWritten)
{
    TempFolder folder;
    QelConstData data;
    AddNumber(data, 2, 0xCAFEF00D);
    AddText(data, "not counted");
    // Lowered after both items were added, so the list is longer than its count; the 40 bytes
    // expected are the head and one item.
    data.itemCount = 1;
    GenerateQelConstFile(&data, (folder / "counted.const").c_str());

    Expected file = ConstHead(40, 0, 1);
    file.Words(32, {2, 0xCAFEF00D});
    EXPECT_TRUE(SameBytes(file.bytes(), ReadFile(folder / "counted.const")));
}

TEST(ConstFile, DataThatDoesNotFitLeavesTheOldFile)
{
    struct Case {
        const char* what;
        void (*spoil)(QelConstData&);
    };
    const Case cases[] = {
        {"count beyond the list", [](QelConstData& d) { d.itemCount = 3; }},
        {"missing item", [](QelConstData& d) { d.items[1].reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const Bytes old = {'o', 'l', 'd'};
        fixtures::WriteFile(folder / "movie.const", old);
        QelConstData data;
        AddText(data, "a");
        AddText(data, "b");
        // Runs once both items are in place: a count of 3 then exceeds the list of two, and the
        // reset leaves a null entry within the count.
        c.spoil(data);
        GenerateQelConstFile(&data, (folder / "movie.const").c_str());
        EXPECT_EQ(ReadFile(folder / "movie.const"), old);
        EXPECT_EQ(fixtures::FolderEntries(folder.path()), std::vector<std::string>{"movie.const"});
    }
}

}  // namespace
