// Building the movie model from the XML movie description.
#ifndef QELBUILD_MOVIE_XML_H
#define QELBUILD_MOVIE_XML_H

#include <orvkit/orvkit.h>

#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace orvkit::tools {

// The movie described by the file at path; throws DescriptionError when the file cannot be read
// or parsed, is no movie description, or lacks a text that the movie needs.
std::unique_ptr<Movie> LoadMovieXml(const std::string& path);

// The movie that a parsed document describes; throws DescriptionError as LoadMovieXml does.
std::unique_ptr<Movie> MovieFromDocument(const TiXmlDocument& document);

// Encodes the action elements among the element's children into the block, ending it with the
// end action when the list does not.
void EncodeActionElements(const TiXmlElement& element, ActionBytes& actions);

}  // namespace orvkit::tools

#endif
