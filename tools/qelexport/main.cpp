// qelexport: writes a Qel movie (.const, .qel) as its XML movie description (.xml).
#include <optional>
#include <string>
#include <vector>

#include "base/console_main.h"
#include "base/file_replace.h"
#include "base/text_out.h"
#include "formats/qel/const_table.h"
#include "formats/qel/movie_walk.h"
#include "formats/qel/qel_view.h"
#include "formats/qel/walk_census.h"
#include "xml_description.h"

namespace {

using orvkit::base::Failure;

int Export(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw Failure("usage: qelexport <movie path without extension>");
    const std::string& base = arguments[0];
    const std::string xmlName = base + ".xml", constName = base + ".const", qelName = base + ".qel";

    const std::vector<std::uint8_t> constFile = orvkit::base::ReadInputFile(constName);
    const std::vector<std::uint8_t> qelFile = orvkit::base::ReadInputFile(qelName);

    const orvkit::formats::QelView constView(constFile.data(), constFile.size(), constName);
    const orvkit::formats::QelView qelView(qelFile.data(), qelFile.size(), qelName);
    const orvkit::formats::QelConstData constants = orvkit::formats::LoadConstTable(constView);
    // A damaged movie, or one that would describe itself without end, is refused before a byte
    // of its description is written.
    orvkit::formats::WalkCensus(qelView, orvkit::formats::kOutputPerInputByte *
                                             (qelFile.size() + constFile.size()))
        .Run(constants.movieOffset);

    // The description replaces "%s.xml" only once all of it has been written.
    orvkit::base::ReplacingFile xml(xmlName);
    if (!xml.IsOpen())
        throw Failure(xmlName + ": cannot be written");
    orvkit::base::TextOut out(xml);
    qelexport::XmlDescription description(qelView, out);
    orvkit::formats::WalkMovie(qelView, constants.movieOffset, description);
    out.Flush();
    if (!xml.Commit())
        throw Failure(xmlName + ": cannot be written");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return orvkit::base::RunConsoleMain("qelexport", argc, argv, Export);
}
