// The movie walk with both of its printers: the text dump and the XML description. The input
// holds the .const file, the .qel file and the .dat image map.
#include "fuzz_input.h"
#include "dump_census.h"
#include "movie_dump.h"
#include "xml_description.h"

#include "formats/image_map/image_map.h"
#include "formats/qel/const_table.h"
#include "formats/qel/movie_walk.h"
#include "base/text_out.h"

#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace formats = orvkit::formats;
    const auto parts = orvkit::fuzz::SplitParts(data, size, 3);
    const formats::QelView constView(parts[0].data(), parts[0].size(), "m.const");
    const formats::QelView qelView(parts[1].data(), parts[1].size(), "m.qel");
    const formats::ImageMap images = formats::ReadImageMap(
        std::string_view(reinterpret_cast<const char*>(parts[2].data()), parts[2].size()));
    try {
        const formats::QelConstData constants = formats::LoadConstTable(constView);
        const orvkit::tools::DumpInput input{qelView, constView, constants, images,
                                             (orvkit::fuzz::ScratchFolder() / "m").string()};
        // The tools' own order: a census that refuses a movie which would describe itself
        // without end; the dump still prints a damaged movie up to its fault.
        const uint64_t limit = formats::kOutputPerInputByte * size;
        try {
            orvkit::tools::DumpCensus(input, limit).Run(constants.movieOffset);
        } catch (const formats::QelFormatError&) {
        }
        orvkit::base::TextOut dumped;
        orvkit::tools::MovieDump dump(input, dumped);
        try {
            formats::WalkMovie(qelView, constants.movieOffset, dump);
        } catch (const formats::QelFormatError&) {
        }

        formats::WalkCensus(qelView, limit).Run(constants.movieOffset);
        orvkit::base::TextOut described;
        orvkit::tools::XmlDescription description(qelView, described);
        formats::WalkMovie(qelView, constants.movieOffset, description);
    } catch (const std::exception&) {
        // A refused movie is an answer too; only a crash or a sanitizer report is a finding.
    }
    return 0;
}
