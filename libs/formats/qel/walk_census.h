// How much a walk of a movie reads, repeats included. Nothing in a movie file stops the items of
// a frame from all naming one action block, the frames from sharing one item array or the
// character slots one sprite, so a small file can make a walk read, and a tool write, the same
// bytes over and over: a 1 MB movie can describe itself in terabytes. The census walks the
// movie first, decoding each action block only once, and the tools refuse a movie whose walk
// would read more than a limit before they write anything.
#ifndef ORVKIT_FORMATS_QEL_WALK_CENSUS_H
#define ORVKIT_FORMATS_QEL_WALK_CENSUS_H

#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "formats/qel/action_cursor.h"
#include "formats/qel/movie_walk.h"
#include "formats/qel/qel_view.h"

namespace orvkit::formats {

// A movie whose records are referred to so often that its walk passes the census' limit.
class RepetitiveMovie : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The output of a tool may be at most this many times the size of its input files.
inline constexpr uint64_t kOutputPerInputByte = 1000;

class WalkCensus : public MovieVisitor {
public:
    WalkCensus(const QelView& qel, uint64_t limit) : qel_(qel.Limited(limit)) {}

    // Walks the movie at movieOffset. Throws RepetitiveMovie when the walk would read more than
    // the limit, and QelFormatError at a structural fault, as the walk itself does.
    void Run(uint32_t movieOffset);

    uint64_t count() const { return qel_.bytesRead(); }

    void OnActionItem(uint32_t block, FrameOwner) override { Block(block); }
    void OnPlaceObject(const PlaceObject& place, FrameOwner) override;
    void OnInitAction(uint32_t, uint32_t block, FrameOwner) override { Block(block); }
    void OnButton(uint32_t slot, const Button& button) override;

protected:
    // Bytes that the tool writes for an action beyond what the walk reads for it.
    virtual uint64_t ToolBytes(const Action&) { return 0; }
    // Counts bytes that the tool adds of its own; throws once the count passes the limit.
    void Charge(uint64_t bytes) { qel_.Charge(bytes); }

private:
    void Block(uint32_t block);

    QelView qel_;
    // What the first decoding of each block read; a block met again is charged that much.
    std::unordered_map<uint32_t, uint64_t> blocks_;
};

}  // namespace orvkit::formats

#endif
