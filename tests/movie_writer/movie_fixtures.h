// Helpers for the movie writer tests: expected files built from hand-worked
// numbers, and short builders for movie records.
#ifndef ORVKIT_TESTS_MOVIE_FIXTURES_H
#define ORVKIT_TESTS_MOVIE_FIXTURES_H

#include "orvkit/orvkit.h"

#include "base/byte_order.h"
#include "support/byte_writer.h"
#include "formats/qel/movie_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t Signature = orvkit::formats::CharacterSignature;

using orvtest::ReadFile;
using orvtest::TempFolder;
using orvtest::WriteFile;

// The names of everything in a folder, to see that no temporary file was left behind.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    // The order of directory_iterator is unspecified, so compare the result directly only when a
    // single name is expected; more names would need sorting first. Subfolders are listed but not
    // entered.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Copies the representation instead of converting the value: 1.0f gives 0x3F800000, where a cast
// would give 1. Negative zero therefore stays distinct from zero.
inline std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// An expected file, zero-filled, into which a test enters what it worked out by hand.
class Expected {
public:
    // The size is final. Entries go through at(), so one that runs past the end throws instead of
    // growing the file, and bytes no test enters are expected to be zero.
    explicit Expected(std::size_t size) : bytes_(size) {}

    // Little-endian words from offset at on.
    Expected& Words(std::size_t at, std::initializer_list<std::uint32_t> words)
    {
        // The offset moves on with each byte, so the words lie back to back and need no alignment:
        // 116 at offset 20 becomes 74 00 00 00 in hex, and the next word starts at 24.
        for (std::uint32_t word : words) {
            for (int shift = 0; shift < 32; shift += 8)
                bytes_.at(at++) = static_cast<std::uint8_t>(word >> shift);
        }
        return *this;
    }
    Expected& Raw(std::size_t at, std::initializer_list<std::uint8_t> bytes)
    {
        for (std::uint8_t byte : bytes)
            bytes_.at(at++) = byte;
        return *this;
    }
    // The characters of a text; its zero fill is already there.
    Expected& Text(std::size_t at, const std::string& text)
    {
        // Writes no terminator: "abc" at 96 sets 96 to 98 and relies on 99 still being zero, so
        // the file's size has to allow for it.
        for (char c : text)
            bytes_.at(at++) = static_cast<std::uint8_t>(c);
        return *this;
    }
    // The reference lives only as long as the Expected object; on a temporary, use it within the
    // same full expression.
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// Compares two files and names the first byte that differs.
inline ::testing::AssertionResult SameBytes(const Bytes& expected, const Bytes& actual)
{
    const std::size_t common = std::min(expected.size(), actual.size());
    // Only the shared length is walked, so neither file is read past its end, and a differing byte
    // is reported before a differing size. The int casts make the bytes print as numbers, not
    // characters.
    for (std::size_t i = 0; i < common; ++i)
        if (expected[i] != actual[i])
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << int(actual[i]) << ", expected " << int(expected[i]);
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure()
               << "size " << actual.size() << ", expected " << expected.size();
    return ::testing::AssertionSuccess();
}

inline std::uint32_t WordAt(const Bytes& bytes, std::size_t at)
{
    // Checks the word's last byte with at(), then steps back to its first: in a file of 32 bytes
    // offset 28 is accepted and 29 throws.
    return orvkit::base::LoadU32le(&bytes.at(at + 3) - 3);
}

// The suite's movie builder, with the pointers these tests keep to what they add.
template <typename Base, typename T>
T* Append(std::vector<std::unique_ptr<Base>>& list, std::uint32_t& count, std::unique_ptr<T> entry)
{
    // T may be derived from Base. The list owns the entry; the returned pointer does not, but
    // stays valid while the list grows because the entry is a separate heap object.
    return &orvkit::formats::Append(list, count, std::move(entry));
}

using orvkit::formats::AddConstant;
using orvkit::formats::AddEmptySlot;
using orvkit::formats::NewMovie;

// kind: the record type's own, or one that no record type has, for the writer's refusals.
template <typename T>
T* AddCharacter(Movie& movie, CharacterKind kind)
{
    T* character = &orvkit::formats::AddCharacter<T>(movie);
    // Set after the builder has run, so the caller's kind is the one that stands. Nothing checks
    // it against T, which lets a test pair a plain Character with kind 6.
    character->kind = kind;
    return character;
}

// Takes the list and its count separately, so it serves both a movie and a sprite. The new frame
// has no items yet.
inline Frame* AddFrame(std::vector<std::unique_ptr<Frame>>& frames, std::uint32_t& frameCount)
{
    return Append(frames, frameCount, std::make_unique<Frame>());
}

template <typename T>
T* AddItem(Frame& frame, FrameItemKind kind)
{
    T* item = &orvkit::formats::AddItem<T>(frame);
    // Overrides the kind as AddCharacter does, so a plain FrameItem can carry a kind such as 7.
    item->kind = kind;
    return item;
}

inline ActionPushData* AddPush(ActionBytes& actions, std::initializer_list<std::uint32_t> values)
{
    auto push = std::make_unique<ActionPushData>();
    push->values = values;
    // The count is a field of its own and has to match the list: {0, 1} gives 2.
    push->count = static_cast<std::uint32_t>(push->values.size());
    // Ownership passes to the block first, and the action below is then given the stored entry;
    // push itself is null from here on.
    ActionPushData* raw = Append(actions.pushData, actions.pushDataCount, std::move(push));
    AddPushDataAction(action_type::ActionPushData, &actions, raw);
    return raw;
}

// The size is handed on as given, not worked out from the actions added afterwards, so the caller
// must state it.
inline ActionDefineFunction* AddFunction(ActionBytes& actions, const char* name,
                                         std::initializer_list<const char*> params,
                                         unsigned int size)
{
    auto function = std::make_unique<ActionDefineFunction>();
    for (const char* param : params)
        function->names.emplace_back(param);
    function->count = static_cast<std::uint32_t>(function->names.size());
    ActionDefineFunction* raw =
        Append(actions.defineFunctions, actions.defineFunctionCount, std::move(function));
    AddDefineFunctionAction(action_type::ActionDefineFunction, &actions, raw, size, name);
    return raw;
}

// An aggregate, so that tests can write parameters as {1, "a"}.
struct Register {
    std::uint32_t reg;
    const char* name;
};

inline ActionDefineFunction2* AddFunction2(ActionBytes& actions, const char* name,
                                           std::initializer_list<Register> params,
                                           unsigned int flags, unsigned int size)
{
    auto function = std::make_unique<ActionDefineFunction2>();
    for (const Register& param : params) {
        // Each parameter is a heap record owned by the function, unlike the plain names in
        // AddFunction.
        auto entry = std::make_unique<ActionRegisterParam>();
        entry->reg = param.reg;
        entry->name = param.name;
        function->params.push_back(std::move(entry));
    }
    // Taken before the function is moved into the block, since the local pointer is null after
    // that.
    function->count = static_cast<std::uint32_t>(function->params.size());
    ActionDefineFunction2* raw =
        Append(actions.defineFunctions2, actions.defineFunction2Count, std::move(function));
    AddDefineFunction2Action(action_type::ActionDefineFunction2, &actions, raw, flags, size, name);
    return raw;
}

// Call it after the block's other actions, since it adds the end action at the point reached so
// far.
inline void End(ActionBytes& actions)
{
    AddAction(action_type::ActionEnd, &actions);
}

}  // namespace fixtures

#endif
