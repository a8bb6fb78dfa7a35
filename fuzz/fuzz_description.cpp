// The XML movie description read into the movie model, and the model written as a .qel file.
#include "fuzz_input.h"
#include "description_document.h"
#include "movie_xml.h"

#include <orvkit/orvkit.h>
#include <tinyxml.h>

#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text =
        orvkit::tools::NormalizedText(std::string_view(reinterpret_cast<const char*>(data), size));
    TiXmlDocument document;
    std::string why;
    if (!orvkit::tools::ParseDescription(text, document, why))
        return 0;
    try {
        const std::unique_ptr<Movie> movie = orvkit::tools::MovieFromDocument(document);
        static const std::string qel = (orvkit::fuzz::ScratchFolder() / "m.qel").string();
        GenerateQelQelFile(movie.get(), qel.c_str());
    } catch (const std::exception&) {
        // A refused description is an answer too.
    }
    return 0;
}
