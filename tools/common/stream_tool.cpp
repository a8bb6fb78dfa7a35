#include "stream_tool.h"

#include "formats/loose_asset/asset_names.h"
#include "file_system.h"

#include <algorithm>
#include <system_error>

namespace orvkit::tools {

std::vector<StreamListItem>
ListStreamAssets(const Manifest& stream, std::span<const std::uint32_t> types, ItemTextForm form)
{
    std::vector<StreamListItem> items;
    if (stream.streams.empty())
        return items;
    const std::vector<Asset>& assets = stream.streams.back()->assets;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const Asset& asset = assets[i];
        if (asset.instanceSize == 0 ||
            std::find(types.begin(), types.end(), asset.typeId) == types.end())
            continue;
        const std::string_view name = asset.name;
        items.push_back(
            {std::string(form == ItemTextForm::WholeName ? name : formats::ItemText(name)),
             static_cast<std::uint32_t>(i)});
    }
    return items;
}

std::string StreamBaseFromChoice(const std::string& chosenPath)
{
    const std::string base = formats::CutAtLastDot(chosenPath);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(NativePath(base), error);
    return error ? base : absolute.string();
}

Asset* StreamAssetAt(Manifest& stream, std::uint32_t index)
{
    if (stream.streams.empty() || index >= stream.streams.back()->assets.size())
        return nullptr;
    return &stream.streams.back()->assets[index];
}

StreamTool::StreamTool(std::vector<std::uint32_t> listedTypes, ItemTextForm form)
    : listedTypes_(std::move(listedTypes)), form_(form)
{
}

StreamTool::~StreamTool()
{
    Release();
}

void StreamTool::Release()
{
    if (currentStream)
        StreamClose(currentStream);
    currentStream = nullptr;
}

void StreamTool::Open(ui::Dialog& dialog)
{
    const std::optional<std::string> chosen =
        dialog.AskOpenFile({"Streams (*.manifest)", "*.manifest", "Open Stream", ".manifest"});
    if (!chosen)
        return;
    Release();
    dialog.ListReset(ui::ListBoxControl);
    currentStream = StreamOpen(StreamBaseFromChoice(*chosen).c_str(), nullptr, nullptr);
    if (!currentStream)
        return;
    for (const StreamListItem& item : ListStreamAssets(*currentStream, listedTypes_, form_)) {
        const int position = dialog.ListAdd(ui::ListBoxControl, item.text);
        dialog.ListSetData(ui::ListBoxControl, position, item.assetIndex);
    }
}

std::optional<std::uint32_t> StreamTool::AskSaveTarget(ui::Dialog& dialog)
{
    const int selection = dialog.ListSelection(ui::ListBoxControl);
    if (selection == -1)
        return std::nullopt;
    dialog.ShowMessage("Please Select the location to extract the art to.", "Select Location",
                       ui::MessageIcon::Question);
    const std::uint32_t index = dialog.ListData(ui::ListBoxControl, selection);
    if (!XBrowseForFolder(dialog.Window(), nullptr, targetFolder, sizeof targetFolder))
        return std::nullopt;
    // The next folder picker of the process opens where this one ended. The files themselves
    // are written by full path, so a folder that cannot be entered takes nothing elsewhere.
    std::error_code error;
    std::filesystem::current_path(NativePath(targetFolder), error);
    return index;
}

}  // namespace orvkit::tools
