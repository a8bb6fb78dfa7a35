// A generated movie of a given number of actions, shaped like the suite's screen movies: every
// frame places a named object and runs one action block that opens with a constant pool and
// uses push tables, texts and the short operand forms.
#ifndef ORVKIT_BENCH_GENERATED_MOVIE_H
#define ORVKIT_BENCH_GENERATED_MOVIE_H

#include "orvkit/orvkit.h"
#include "formats/qel/movie_builder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bench {

// Actions in one frame's block, the end action included.
constexpr std::uint64_t ActionsPerBlock = 10;

inline void AddFrameBlock(ActionBytes& actions, std::uint64_t frame)
{
    for (std::uint32_t i = 0; i < 4; ++i) {
        actions.constants.push_back(i);
        ++actions.constantCount;
    }
    AddConstantPoolAction(action_type::ActionConstantPool, &actions, actions.constantCount);
    AddAction(action_type::ActionStop, &actions);
    auto push = std::make_unique<ActionPushData>();
    push->values = {0, 1, 2};
    push->count = 3;
    AddPushDataAction(action_type::ActionPushData, &actions, push.get());
    actions.pushData.push_back(std::move(push));
    ++actions.pushDataCount;
    const std::string label = "label" + std::to_string(frame);
    AddStringAction(action_type::ZelPushString, &actions, label.c_str());
    AddByteAction(action_type::ZelPushValueOfVar, &actions, 1);
    AddIntAction(action_type::ActionBranchIfTrue, &actions, 6);
    AddFloatAction(action_type::ZelPushFloat, &actions, 0.5f);
    AddShortAction(action_type::ZelPushShort, &actions, 300);
    AddAction(action_type::ActionSetVariable, &actions);
    AddAction(action_type::ActionEnd, &actions);
}

inline std::unique_ptr<Movie> GeneratedMovie(std::uint64_t actionCount)
{
    auto movie = orvkit::formats::NewMovie();

    const std::uint64_t frames = actionCount / ActionsPerBlock;
    movie->frames.reserve(frames);
    for (std::uint64_t f = 0; f < frames; ++f) {
        auto frame = std::make_unique<Frame>();
        auto place = std::make_unique<PlaceObject>();
        place->kind = FrameItemKind::PlaceObject;
        place->flags = 0x26;
        place->depth = 1;
        place->rotm00 = place->rotm11 = 1.0f;
        place->name = "object" + std::to_string(f);
        frame->items.push_back(std::move(place));
        auto item = std::make_unique<ActionItem>();
        item->kind = FrameItemKind::ActionItem;
        AddFrameBlock(item->actions, f);
        frame->items.push_back(std::move(item));
        frame->itemCount = 2;
        movie->frames.push_back(std::move(frame));
        ++movie->frameCount;
    }
    return movie;
}

}  // namespace bench

#endif
