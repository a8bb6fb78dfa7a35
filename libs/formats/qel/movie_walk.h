// The one walk over a movie: imports, exports, the movie's frames item by item, then every slot
// of the character table (a sprite's frames inside the sprite). The walk reads each record once
// and hands it to a visitor; the tools differ only in their visitors.
#ifndef ORVKIT_FORMATS_QEL_MOVIE_WALK_H
#define ORVKIT_FORMATS_QEL_MOVIE_WALK_H

#include <cstdint>
#include <vector>

#include "formats/qel/movie_records.h"
#include "formats/qel/qel_view.h"

namespace orvkit::formats {

enum class FrameOwner { Movie, Sprite };

class MovieVisitor {
public:
    virtual ~MovieVisitor() = default;

    virtual void OnHead(const MovieHead&) {}
    virtual void OnImports(const std::vector<Import>&) {}
    virtual void OnExports(const std::vector<Export>&) {}

    virtual void BeginFrames(uint32_t /*frameCount*/, FrameOwner) {}
    virtual void BeginFrame(uint32_t /*index*/, FrameOwner) {}
    // Whether an item of this kind is read at all; items that are not read are passed over after
    // their kind word.
    virtual bool ReadsItem(uint32_t /*kind*/, FrameOwner) { return true; }
    virtual void OnActionItem(uint32_t /*block*/, FrameOwner) {}
    virtual void OnFrameLabel(const FrameLabel&, FrameOwner) {}
    virtual void OnPlaceObject(const PlaceObject&, FrameOwner) {}
    virtual void OnRemoveObject(uint32_t /*depth*/, FrameOwner) {}
    virtual void OnBackgroundColor(uint32_t /*color*/, FrameOwner) {}
    virtual void OnInitAction(uint32_t /*sprite*/, uint32_t /*block*/, FrameOwner) {}
    virtual void EndFrame(uint32_t /*index*/, FrameOwner) {}
    virtual void EndFrames(uint32_t /*frameCount*/, FrameOwner) {}

    // Before the first slot of the character table.
    virtual void BeginCharacters() {}
    // Before each slot, empty or not.
    virtual void BeginSlot(uint32_t /*slot*/) {}
    virtual void OnEmptySlot(uint32_t /*slot*/) {}
    // A kind without a record of its own (0, 6, the movie's 9, above 10): only its kind is read.
    virtual void OnOtherKind(uint32_t /*slot*/, uint32_t /*kind*/) {}
    virtual void OnShape(uint32_t /*slot*/, const Shape&) {}
    virtual void OnEditText(uint32_t /*slot*/, const EditText&) {}
    virtual void OnFont(uint32_t /*slot*/, const Font&) {}
    virtual void OnButton(uint32_t /*slot*/, const Button&) {}
    virtual void BeginSprite(uint32_t /*slot*/, uint32_t /*frameCount*/) {}
    virtual void EndSprite(uint32_t /*slot*/) {}
    virtual void OnImage(uint32_t /*slot*/, const Image&) {}
    virtual void OnMorph(uint32_t /*slot*/, const Morph&) {}
    virtual void OnStaticText(uint32_t /*slot*/, const StaticText&) {}
    virtual void EndCharacters() {}
};

// The movie head at movieOffset, with no further reading.
MovieHead ReadMovieHead(const QelView& qel, uint32_t movieOffset);

// Walks the whole movie; throws QelFormatError at the first structural fault.
void WalkMovie(const QelView& qel, uint32_t movieOffset, MovieVisitor& visitor);

}  // namespace orvkit::formats

#endif
