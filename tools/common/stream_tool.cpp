/*
 * Lets a window open a stream, list its assets and choose where one is to be saved. Open turns the
 * chosen file into a stream and fills the list, storing each asset's index with its row.
 * AskSaveTarget returns that index for the selected row, and StreamAssetAt turns such an index
 * back into the asset. The tool holds at most one open stream in currentStream, and an index means
 * something only for the stream it was listed from.
 */
#include "stream_tool.h"

#include "base/native_path.h"
#include "formats/loose_asset/asset_names.h"
#include "formats/loose_asset/loose_asset_writer.h"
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
    // StreamAssetAt looks in this same last entry; the two must agree, or the stored indexes would
    // point at other assets.
    const std::vector<Asset>& assets = stream.streams.back()->assets;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const Asset& asset = assets[i];
        // An asset with no instance data is skipped, as is one whose type was not asked for; an
        // empty type list therefore yields no rows.
        if (asset.instanceSize == 0 ||
            std::find(types.begin(), types.end(), asset.typeId) == types.end())
            continue;
        const std::string_view name = asset.name;
        std::string text(form == ItemTextForm::WholeName ? name : formats::ItemText(name));
        // A blank row could be neither seen nor picked: it shows the loose file's name.
        if (text.empty())
            text = formats::LooseFileName(asset.typeId, asset.instanceId);
        // The index counts all assets, not rows. If assets 0 and 2 pass the filter, rows 0 and 1
        // carry 0 and 2.
        items.push_back({std::move(text), static_cast<std::uint32_t>(i)});
    }
    return items;
}

std::string StreamBaseFromChoice(const std::string& chosenPath)
{
    const std::string base = formats::CutAtLastDot(chosenPath);
    std::error_code error;
    // AskSaveTarget changes the process's current folder, after which a relative name would lead
    // elsewhere. If no absolute path can be formed, the name is used as it is.
    const std::filesystem::path absolute = std::filesystem::absolute(NativePath(base), error);
    return error ? base : base::NarrowName(absolute);
}

bool WriteLooseAsset(const Asset& asset, FileSystem& fs, const std::string& path)
{
    const std::vector<std::uint8_t> bytes = formats::LooseAssetFile(asset);
    return WriteFileReplacing(fs, path, bytes.data(), bytes.size());
}

Asset* StreamAssetAt(Manifest& stream, std::uint32_t index)
{
    // Null when there is no stream entry or the index is past its end. The pointer leads into the
    // stream's own data, so it must not be used after the stream is closed.
    if (stream.streams.empty() || index >= stream.streams.back()->assets.size())
        return nullptr;
    return &stream.streams.back()->assets[index];
}

StreamTool::StreamTool(std::vector<std::uint32_t> listedTypes, ItemTextForm form,
                       const StreamToolIds& ids, std::vector<ui::ListCommand> commands)
    : ui::ListWindow(ids.list, ids.exit, WithOpen(this, ids.open, std::move(commands))),
      listedTypes_(std::move(listedTypes)), form_(form), ids_(ids)
{
}

std::vector<ui::ListCommand> StreamTool::WithOpen(StreamTool* tool, int open,
                                                  std::vector<ui::ListCommand> commands)
{
    // Open goes in front and the caller's commands keep their order behind it. The constructor
    // passes this before the object is complete, which works because the lambda only stores the
    // pointer until the command runs. The tool must stay at its address while the command exists.
    commands.insert(commands.begin(), {open, [tool](ui::Dialog& dialog) { tool->Open(dialog); }});
    return commands;
}

StreamTool::~StreamTool()
{
    Release();
}

void StreamTool::Release()
{
    if (currentStream)
        StreamClose(currentStream);
    // Cleared so that a second call, such as the destructor's after a failed Open, does not close
    // the stream twice.
    currentStream = nullptr;
}

void StreamTool::OnSelectionChanged(ui::Dialog& dialog)
{
    dialog.EnableMenuItem(ids_.save, false);
    if (dialog.ListSelection(ids_.list) != -1)
        dialog.EnableMenuItem(ids_.save, true);
}

void StreamTool::Open(ui::Dialog& dialog)
{
    const std::optional<std::string> chosen =
        dialog.AskOpenFile({"Streams (*.manifest)", "*.manifest", "Open Stream", ".manifest"});
    if (!chosen)
        return;
    // Comes after the question, so cancelling keeps the old stream and its rows. From here on a
    // failed open leaves an empty list and no stream.
    Release();
    dialog.ListReset(ids_.list);
    currentStream = StreamOpen(StreamBaseFromChoice(*chosen).c_str(), nullptr, nullptr);
    if (!currentStream)
        return;
    for (const StreamListItem& item : ListStreamAssets(*currentStream, listedTypes_, form_)) {
        const int position = dialog.ListAdd(ids_.list, item.text);
        // Uses the position ListAdd returned rather than a running count, so the index lands on
        // the row just added.
        dialog.ListSetData(ids_.list, position, item.assetIndex);
    }
}

std::optional<std::uint32_t> StreamTool::AskSaveTarget(ui::Dialog& dialog)
{
    const int selection = dialog.ListSelection(ids_.list);
    if (selection == -1)
        return std::nullopt;
    dialog.ShowMessage("Please Select the location to extract the art to.", "Select Location",
                       ui::MessageIcon::Question);
    const std::uint32_t index = dialog.ListData(ids_.list, selection);
    // The folder is left in targetFolder and only the asset's index is returned. Cancelling gives
    // nothing, just as having no selection does.
    if (!XBrowseForFolder(static_cast<HWND>(dialog.Window()), nullptr, targetFolder,
                          sizeof targetFolder))
        return std::nullopt;
    // The next folder picker of the process opens where this one ended. The files themselves
    // are written by full path, so a folder that cannot be entered takes nothing elsewhere.
    std::error_code error;
    std::filesystem::current_path(NativePath(targetFolder), error);
    return index;
}

}  // namespace orvkit::tools
