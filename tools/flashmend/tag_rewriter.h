#pragma once
// Rebuilds every tag that holds actions around its converted blocks with new length fields,
// and copies every other tag unchanged. Rebuilt tags are written straight into the output, their
// lengths filled in once their bodies are there.

#include <cstdint>
#include <span>

#include "action_converter.h"
#include "movie_bytes.h"

namespace orvkit::tools {

struct TagHeader {
    uint16_t code;
    uint32_t headerLength;  // 2, or 6 for the long form
    uint32_t length;        // of the body
};

// Reads a tag header (short or long form).
TagHeader ReadTagHeader(MovieReader& tags);

class TagRewriter {
public:
    // Whether a tag of this code is rebuilt where it stands among the movie's own tags.
    static bool Rebuilds(uint16_t code);

    // Appends the tag that `tag` holds exactly, header and body, rebuilt or copied, to `out`.
    void RewriteTag(MovieReader tag, MovieWriter& out, bool insideSprite);

private:
    void RewriteTags(MovieReader tags, MovieWriter& out, bool insideSprite);
    void RewriteBody(MovieReader raw, const TagHeader& header, MovieReader body, MovieWriter& out,
                     bool insideSprite);
    void RewriteActionTag(uint16_t code, MovieReader tag, MovieWriter& out);
    void RewritePlaceObject2(MovieReader tag, MovieWriter& out);
    void RewriteDefineButton2(MovieReader tag, MovieWriter& out);
    void RewriteDefineSprite(MovieReader tag, MovieWriter& out);

    ActionConverter converter_;
};

}  // namespace orvkit::tools
