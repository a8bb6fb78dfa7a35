// The texture declarations of a folder of images: beside every .tga image an .xml file of the same
// name that declares it to the mod kit as one texture.
#ifndef ORVKIT_FORMATS_DECLARATION_TEXTURE_DECLARATION_H
#define ORVKIT_FORMATS_DECLARATION_TEXTURE_DECLARATION_H

#include <string>
#include <string_view>

namespace orvkit::formats {

// The declaration's file name for an image's: the (at most) three characters after its last '.'
// become "xml", whatever their case, and any further ones stay ("x.tgax" gives "x.xmlx").
std::string TextureDeclarationName(std::string_view imageName);

// The texture's id: the image's name cut at its last '.'.
std::string TextureId(std::string_view imageName);

// The four lines of the declaration of one image, CR LF, its name given as UTF-8 text that an
// XML document can hold (see base::IsXmlText); id and File are escaped so that they read back as
// the name.
std::string TextureDeclaration(std::string_view imageName);

struct DeclarationCounts {
    int written = 0;
    // Images that got no declaration: one that could not be written, or one whose name cannot be
    // spelled in the declaration's UTF-8 (bytes of another encoding, control characters) or, on
    // Windows, in the file functions' code page.
    int failed = 0;
};

// Writes the declarations of every .tga image of the folder (a narrow name), each by replacing
// the file, in the search's order; a declaration that cannot be written does not stop the others.
DeclarationCounts GenerateTextureDeclarations(std::string_view folder);

}  // namespace orvkit::formats

#endif
