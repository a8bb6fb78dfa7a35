#pragma once
// Converts action blocks that use the game's extended opcodes into standard SWF actions.
//
// A block is converted one action at a time, appended where it stands in the output, after
// prefix bytes of the enclosing record. Fields that count output bytes or actions (branch
// offsets, function code sizes, With and Try sizes, WaitForFrame skip counts) are recorded as
// fixups and filled by ApplyFixups from the input-to-output positions of the whole block.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "movie_bytes.h"

namespace orvkit::tools {

struct ActionStep {
    uint32_t inputLength;   // bytes the action occupies in the input
    uint32_t outputLength;  // bytes written for it
};

// One field of the block buffer that is filled once the whole block has been converted.
struct BranchFixup {
    enum class Field : uint8_t {
        Offset,     // signed 16 bits: output bytes from the base to the target
        Size,       // unsigned 16 bits: output bytes from the base to the target
        SkipCount,  // unsigned 8 bits: output actions among the next `targetInput` input actions
    };
    Field field;
    uint32_t fieldPosition;  // output position of the field's first byte
    uint32_t baseInput;      // input position the value is counted from
    uint32_t targetInput;    // input position the field must reach (SkipCount: an action count)
    uint32_t baseHint;       // where the base's landmark is likely to be
};

class ActionConverter {
public:
    // Converts the action at `action`'s position (bounded by its end, the end of the enclosing
    // record) and appends it to `block`.
    ActionStep ConvertAction(MovieReader action, MovieWriter& block);

    // What ConvertAction would write for the same action in the current state, without writing.
    ActionStep ConvertedActionSize(MovieReader action) const;

    // Fills every pending field of the block and starts a new block.
    void ApplyFixups(MovieWriter& block);

    // A whole block: every action of `input` (through its ActionEnd, or to its end), then the
    // fixups, after the prefix already written to `out`.
    void ConvertBlock(MovieReader& input, MovieWriter& out, bool throughActionEnd);

    // The index of "_global" in the constant pool in force, when an 8-bit constant can name it.
    std::optional<uint8_t> globalIndex() const { return globalIndex_; }

private:
    // Where an action's conversion starts: kept for every action of a block, so that any field
    // can be resolved from the input positions it names.
    struct Landmark {
        uint32_t input;   // input position of an action start, or of the block end
        uint32_t output;  // block position where its conversion starts
    };

    uint8_t Step(MovieReader& record, MovieWriter& block);
    void NoteCountingFields(uint8_t opcode, MovieReader& payload, size_t entryOutput);
    void NoteConstantPool(MovieReader payload);
    void AddFixup(BranchFixup::Field field, size_t fieldPosition, size_t baseInput,
                  size_t targetInput);
    // Index of the landmark at `input`, searched from index `from` on when it lies there.
    size_t FindLandmark(size_t input, size_t from) const;
    static uint32_t OutputActions(const MovieWriter& block, size_t from, size_t to);

    std::optional<uint8_t> globalIndex_;
    std::vector<BranchFixup> fixups_;
    std::vector<Landmark> landmarks_;
    uint32_t blockEnd_ = 0;
};

}  // namespace orvkit::tools
