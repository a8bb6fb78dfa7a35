// qelexport: writes a Qel movie (.const, .qel) as its XML movie description (.xml).
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "formats/qel/const_table.h"
#include "formats/qel/movie_walk.h"
#include "formats/qel/qel_view.h"
#include "formats/qel/replace_file.h"
#include "formats/qel/text_out.h"
#include "formats/qel/whole_file.h"
#include "xml_description.h"

namespace {

int Fail(const std::string& why)
{
    std::fprintf(stderr, "qelexport: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Fail("usage: qelexport <movie path without extension>");
    const std::string base = argv[1];
    const std::string xmlName = base + ".xml", constName = base + ".const", qelName = base + ".qel";

    const std::optional<orvkit::formats::WholeFile> constFile =
        orvkit::formats::LoadWholeFile(constName, false);
    if (!constFile)
        return Fail(constName + ": cannot be opened");
    const std::optional<orvkit::formats::WholeFile> qelFile =
        orvkit::formats::LoadWholeFile(qelName, false);
    if (!qelFile)
        return Fail(qelName + ": cannot be opened");

    // The description goes to a temporary file that replaces "%s.xml" only once the whole movie
    // has been walked, so a damaged movie leaves the previous description as it was.
    orvkit::formats::ReplacingFile xml(xmlName);
    if (xml.file() == nullptr)
        return Fail(xmlName + ": cannot be written");
    orvkit::formats::TextOut out(xml.file());
    try {
        const orvkit::formats::QelView constView(constFile->data(), constFile->size(), constName);
        const orvkit::formats::QelView qelView(qelFile->data(), qelFile->size(), qelName);
        const orvkit::formats::QelConstData constants = orvkit::formats::LoadConstTable(constView);
        qelexport::XmlDescription description(qelView, out);
        orvkit::formats::WalkMovie(qelView, constants.movieOffset, description);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    if (!out.Flush() || !xml.Commit())
        return Fail(xmlName + ": cannot be written");
    return 0;
}
