// The element names of the XML movie description, one table for qelexport, which writes them,
// and qelbuild, which reads them back (in any case).
#ifndef ORVKIT_FORMATS_DESCRIPTION_DESCRIPTION_NAMES_H
#define ORVKIT_FORMATS_DESCRIPTION_DESCRIPTION_NAMES_H

#include <string_view>

namespace orvkit::formats::description {

// The document's root and the movie's own element inside it.
inline constexpr std::string_view RootElement = "qeldata";
inline constexpr std::string_view MovieElement = "movieclip";

// The items of a frame.
inline constexpr std::string_view ActionElement = "action";
inline constexpr std::string_view FrameLabelElement = "framelabel";
inline constexpr std::string_view PlaceObjectElement = "placeobject";
inline constexpr std::string_view RemoveObjectElement = "removeobject";
inline constexpr std::string_view BackgroundElement = "background";
inline constexpr std::string_view InitActionElement = "initaction";

// The characters, each a top-level element after the movie's.
inline constexpr std::string_view EmptyElement = "empty";
inline constexpr std::string_view ShapeElement = "shape";
inline constexpr std::string_view EditTextElement = "edittext";
inline constexpr std::string_view FontElement = "font";
inline constexpr std::string_view ButtonElement = "button";
inline constexpr std::string_view SpriteElement = "sprite";
inline constexpr std::string_view ImageElement = "image";
inline constexpr std::string_view MorphElement = "morph";
inline constexpr std::string_view StaticTextElement = "text";

}  // namespace orvkit::formats::description

#endif
