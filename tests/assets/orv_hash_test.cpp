/*
 * Pins ComputeOrvHash to fixed results, since ids such as the texture type id are hashes of names.
 * One test runs a table of byte strings through it, the other checks that the length argument
 * alone decides how much is read.
 */
#include "orvkit/orvkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A std::string carries its own length, so zero bytes inside or at the end are hashed too: "a\0"
// is given as 2 bytes.
struct HashCase {
    std::string bytes;
    uint32_t hash;
};

std::string AllBytes()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

}  // namespace

TEST(ComputeOrvHash, ReferenceValues)
{
    const HashCase cases[] = {
        {"", 0x1337C0DE},
        {"a", 0x4866210B},
        {"ab", 0x8D55535E},
        {"abc", 0x1D272C17},
        {"abcd", 0x1CB7712C},
        {"abcde", 0x257DC0DA},
        {"abcdef", 0xE5B67C77},
        {"abcdefg", 0x89420E6A},
        {"abcdefgh", 0x0C0324EF},
        {"Texture", 0x21E727DA},  // the texture type id
        {"texture", 0x97761342},
        // Bytes of 0x80 and more are sign-extended; taken unsigned this would be 0x2C84CFA9.
        {"\xE9\x74\xE9", 0xF2E57A3B},
        {std::string("a\0c", 3), 0xA313C9F5},
        {std::string("a\0", 2), 0xB9235B42},
        {"\x80\x01\x02\x03", 0x2D635EDD},
        {"\x01\x02\x80\x03", 0x3CAE577F},
        {"\xFF\xFF\xFF\xFF", 0x3BE3533A},
        {"\xFF", 0x00000000},
        {"\xFF\xFF", 0x058CDF6F},
        {"\x7F\x80", 0xD0007B8C},
        {AllBytes(), 0x73DC7C2B},
    };
    for (const HashCase& c : cases) {
        // The length names the case, as some of the strings are not printable.
        SCOPED_TRACE(c.bytes.size());
        EXPECT_EQ(ComputeOrvHash(c.bytes.data(), static_cast<int>(c.bytes.size())), c.hash);
    }
}

TEST(ComputeOrvHash, ReadsExactlyLengthBytes)
{
    const char text[] = "Texture and more bytes behind it";
    EXPECT_EQ(ComputeOrvHash(text, 7), 0x21E727DAu);
    // Zero and negative lengths give the hash of the empty string, and with length 0 the pointer
    // may be null.
    EXPECT_EQ(ComputeOrvHash(text, 0), 0x1337C0DEu);
    EXPECT_EQ(ComputeOrvHash(nullptr, 0), 0x1337C0DEu);
    EXPECT_EQ(ComputeOrvHash(text, -5), 0x1337C0DEu);
}
