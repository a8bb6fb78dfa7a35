// qelexport: writes a Qel movie (.const, .qel) as its XML movie description (.xml).
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "const_table.h"
#include "movie_walk.h"
#include "qel_view.h"
#include "replace_file.h"
#include "text_out.h"
#include "whole_file.h"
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

    const std::optional<qelreader::WholeFile> constFile =
        qelreader::LoadWholeFile(constName, false);
    if (!constFile)
        return Fail(constName + ": cannot be opened");
    const std::optional<qelreader::WholeFile> qelFile = qelreader::LoadWholeFile(qelName, false);
    if (!qelFile)
        return Fail(qelName + ": cannot be opened");

    // The description goes to a temporary file that replaces "%s.xml" only once the whole movie
    // has been walked, so a damaged movie leaves the previous description as it was.
    qelreader::ReplacingFile xml(xmlName);
    if (xml.file() == nullptr)
        return Fail(xmlName + ": cannot be written");
    qelreader::TextOut out(xml.file());
    try {
        const qelreader::QelView constView(constFile->data(), constFile->size(), constName);
        const qelreader::QelView qelView(qelFile->data(), qelFile->size(), qelName);
        const qelreader::QelConstData constants = qelreader::LoadConstTable(constView);
        qelexport::XmlDescription description(qelView, out);
        qelreader::WalkMovie(qelView, constants.movieOffset, description);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    if (!out.Flush() || !xml.Commit())
        return Fail(xmlName + ": cannot be written");
    return 0;
}
