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

namespace orvkit::tools {
namespace {

using base::Failure;

int Export(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw Failure("usage: qelexport <movie path without extension>");
    const std::string& base = arguments[0];
    const std::string xmlName = base + ".xml", constName = base + ".const", qelName = base + ".qel";

    const std::vector<std::uint8_t> constFile = base::ReadInputFile(constName);
    const std::vector<std::uint8_t> qelFile = base::ReadInputFile(qelName);

    const formats::QelView constView(constFile.data(), constFile.size(), constName);
    const formats::QelView qelView(qelFile.data(), qelFile.size(), qelName);
    const formats::QelConstData constants = formats::LoadConstTable(constView);
    // A damaged movie, or one that would describe itself without end, is refused before a byte
    // of its description is written.
    formats::WalkCensus(qelView, formats::kOutputPerInputByte * (qelFile.size() + constFile.size()))
        .Run(constants.movieOffset);

    // The description replaces "%s.xml" only once all of it has been written.
    base::ReplacingFile xml(xmlName);
    if (!xml.IsOpen())
        throw Failure(xmlName + ": cannot be written");
    base::TextOut out(xml);
    XmlDescription description(qelView, out);
    formats::WalkMovie(qelView, constants.movieOffset, description);
    out.Flush();
    if (!xml.Commit())
        throw Failure(xmlName + ": cannot be written");
    return 0;
}

}  // namespace
}  // namespace orvkit::tools

int main(int argc, char** argv)
{
    return orvkit::base::RunConsoleMain("qelexport", argc, argv, orvkit::tools::Export);
}
