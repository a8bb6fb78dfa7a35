// Test vectors of the Qel movie format shared by the encoder's, the reader's and qelbuild's
// tests: each a model (the encoder calls, the movie records), the bytes worked out by hand that
// it is stored as, and the description element that stands for it.
#ifndef ORVTEST_QEL_VECTORS_H
#define ORVTEST_QEL_VECTORS_H

#include "formats/qel/action_table.h"
#include "support/byte_writer.h"

#include <orvkit/orvkit.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvtest {

struct TextSlot {
    std::uint32_t position;  // from the start of the block
    std::string text;
};

// One action of each operand form the encoder makes.
struct ActionVector {
    const char* form;
    // Appends the action; gives the position it stored in its record, for the forms that have one.
    std::function<std::optional<std::uint32_t>(ActionBytes&)> encode;
    std::uint8_t opcode;
    orvkit::formats::ActionForm readAs;
    // Aligned operands start at the next multiple of 4 after the opcode, the others right after
    // it. Slots of texts and tables hold 0 in the block.
    bool aligned;
    Bytes operands;
    // Aligned operands begin at position 4 of a block of 0 to 3 bytes, so these positions are
    // the same at every phase.
    std::vector<TextSlot> strings;
    std::optional<std::uint32_t> recordPosition;
    std::string description;  // the description's element for the action
};

std::vector<ActionVector> ActionVectors();

// The action after phase one-byte stop actions (0x07), which put its opcode at that phase.
Bytes StoredAtPhase(const ActionVector& action, int phase);

// The smallest movies.
struct MovieVector {
    const char* what;
    std::function<std::unique_ptr<Movie>()> model;
    Bytes qel;
    std::string description;
};

// The movie holding only itself in slot 0, no frames, imports or exports (80 bytes).
MovieVector MovieAlone();
// The same with one frame holding an action item whose block is the end action alone (108 bytes).
MovieVector OneFrameMovie();
std::vector<MovieVector> SmallestMovies();

}  // namespace orvtest

#endif
