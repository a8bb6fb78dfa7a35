/*
 * Measures what a full walk of the movie would read. WalkMovie() calls back into the census, whose
 * Block() decodes a block at first sight and charges the stored cost afterwards. Every count runs
 * through the one limited view qel_, so passing its limit ends the walk by an exception.
 */
#include "formats/qel/walk_census.h"

namespace orvkit::formats {

void WalkCensus::Run(uint32_t movieOffset)
{
    try {
        WalkMovie(qel_, movieOffset, *this);
    } catch (const ReadLimitReached&) {
        throw RepetitiveMovie(qel_.name() +
                              ": its items refer to the same bytes so often that the output "
                              "would be more than " +
                              std::to_string(kOutputPerInputByte) + " times the movie's size");
    }
}

void WalkCensus::OnPlaceObject(const PlaceObject& place, FrameOwner)
{
    if (!place.clipActions)
        return;
    for (const ClipAction& clip : *place.clipActions)
        Block(clip.block);
}

void WalkCensus::OnButton(uint32_t, const Button& button)
{
    for (const ButtonAction& action : button.actions)
        Block(action.block);
}

void WalkCensus::Block(uint32_t block)
{
    const auto [known, first] = blocks_.try_emplace(block, 0);
    if (!first) {
        // A block that cost 500 bytes and is named 10 times counts 5000, though decoded once.
        qel_.Charge(known->second);
        return;
    }
    // The tools read every entry of a table and every parameter name; the entries are charged
    // without reading them, the names are read as the tools read them.
    const uint64_t before = qel_.bytesRead();
    ActionCursor cursor(qel_, block);
    for (;;) {
        const Action action = cursor.Next();
        switch (action.form) {
        case ActionForm::ConstantPool:
        case ActionForm::PushTable:
            // 100 entries add 400 bytes; the 64-bit factor keeps a large count from wrapping.
            qel_.Charge(uint64_t(4) * action.count);
            break;
        case ActionForm::Function:
        case ActionForm::Function2:
            for (uint32_t i = 0; i < action.count; ++i)
                Parameter(qel_, action, i);
            break;
        default:
            break;
        }
        // Charged inside the block's measured span, so repeats count the tool's bytes again.
        qel_.Charge(ToolBytes(action));
        if (action.opcode == kActionEnd)
            break;
    }
    known->second = qel_.bytesRead() - before;
}

}  // namespace orvkit::formats
