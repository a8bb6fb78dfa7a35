/*
 * Finds the .tga images of a folder and writes for each an XML file that names it. The text is
 * built in memory through TextOut, then handed over whole to replace the file.
 */
#include "formats/declaration/texture_declaration.h"

#include "base/file_replace.h"
#include "base/folder_search.h"
#include "base/native_path.h"
#include "base/text_out.h"
#include "base/xml_escape.h"
#include "formats/declaration/asset_declaration.h"

#include <algorithm>

namespace orvkit::formats {

std::string TextureDeclarationName(std::string_view imageName)
{
    // Without a dot, rfind gives npos and both cuts fall at the end: "x" becomes "x.xml". For
    // "a.tga" they are 1 and 5, giving "a.xml".
    const std::size_t dot = std::min(imageName.rfind('.'), imageName.size());
    const std::size_t rest = std::min(dot + 4, imageName.size());
    return std::string(imageName.substr(0, dot)) + ".xml" + std::string(imageName.substr(rest));
}

std::string TextureId(std::string_view imageName)
{
    return std::string(imageName.substr(0, imageName.rfind('.')));
}

std::string TextureDeclaration(std::string_view imageName)
{
    base::TextOut out;
    WriteDeclarationHead(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // The id's temporary string lives until the call ends, so the view of it in the attribute
    // stays valid.
    WriteDeclarationEntry(out, "  ", "Texture", {{"id", TextureId(imageName)}, {"File", imageName}},
                          TagEnd::Spaced);
    WriteDeclarationEnd(out);
    return out.Take();
}

DeclarationCounts GenerateTextureDeclarations(std::string_view folder)
{
    DeclarationCounts counts;
    for (const base::FoundFile& image : base::FindFilesWithExtension(folder, "tga")) {
        // The name tests come first, so an unusable name touches no file. The path takes the
        // narrow name, the content the UTF-8 one.
        const bool written =
            image.hasNarrowName && base::IsXmlText(image.utf8) &&
            base::ReplaceFileContents(base::JoinPath(folder, TextureDeclarationName(image.name)),
                                      TextureDeclaration(image.utf8));
        if (written)
            ++counts.written;
        else
            ++counts.failed;
    }
    return counts;
}

}  // namespace orvkit::formats
