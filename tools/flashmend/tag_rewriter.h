#pragma once
// Walks the tags of a movie, rebuilds every tag that holds actions around its converted
// blocks with new length fields, and copies every other tag unchanged.

#include <cstdint>
#include <span>

#include "action_converter.h"
#include "movie_bytes.h"

namespace orvkit::tools {

class TagRewriter {
public:
    // Rewrites the tags that fill `tags` exactly and appends them to `out`.
    void RewriteTags(MovieReader tags, Bytes& out, bool insideSprite);

private:
    enum class BlockEnd { AfterActionEnd, AtLimit };

    void RewriteActionTag(uint16_t code, MovieReader tag, Bytes& out);
    void RewritePlaceObject2(MovieReader tag, Bytes& out);
    void RewriteDefineButton2(MovieReader tag, Bytes& out);
    void RewriteDefineSprite(MovieReader tag, Bytes& out);
    Bytes RunActionBlock(MovieReader& input, std::span<const uint8_t> prefix, BlockEnd until);

    ActionConverter converter_;
};

// Appends the header of a rebuilt tag (short form below 63 bytes) and its body.
void EmitTag(Bytes& out, uint16_t code, std::span<const uint8_t> body);

}  // namespace orvkit::tools
