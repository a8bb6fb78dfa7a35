// The association keys and the one loop that writes them, whatever the classes key is.
#include "file_association.h"

namespace orvkit::tools {

std::vector<AssociationKey> MubAssociationKeys(const std::string& programPath)
{
    return {
        {".mub", "mubfile"},
        {"mubfile", ".MUB File"},
        {"mubfile\\DefaultIcon", programPath + ",1"},
        {"mubfile\\shell", std::nullopt},
        {"mubfile\\shell\\open", std::nullopt},
        {"mubfile\\shell\\open\\command", "\"" + programPath + "\" \"%1\""},
    };
}

void WriteAssociation(ClassesKey& classes, const std::string& programPath)
{
    for (const AssociationKey& row : MubAssociationKeys(programPath)) {
        if (!classes.Create(row.key))
            continue;
        if (row.value)
            classes.SetDefault(row.value->c_str(), static_cast<uint32_t>(row.value->size()));
        classes.Close();
    }
}

}  // namespace orvkit::tools
