#pragma once
// Movies made for measuring flashmend, written as CWS files through a streaming deflate so that a
// movie of gigabytes never stands whole in the generator's memory.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvkit::tools {

enum class GeneratedKind {
    // Nothing but scripts: action tags, sprites, clip actions and button conditions, full of
    // extended opcodes, branches and functions.
    Scripts,
    // What packs best: large image tags of zeros, with a scene of scripts every 64 MiB.
    Sparse,
};

struct GeneratedMovie {
    uint64_t movieLength;  // inflated
    uint64_t fileLength;   // compressed, as written
};

// Writes a CWS movie of version 7 of about `movieBytes` inflated bytes at `path`; throws
// std::runtime_error when it cannot be written.
GeneratedMovie WriteGeneratedMovie(GeneratedKind kind, uint64_t movieBytes,
                                   const std::string& path);

}  // namespace orvkit::tools
