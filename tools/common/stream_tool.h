// The stream tools' part of the shell: the open stream (currentStream) and the Open command
// that lists some of its assets.
#ifndef ORVKIT_TOOLS_STREAM_TOOL_H
#define ORVKIT_TOOLS_STREAM_TOOL_H

#include "file_system.h"
#include "ui/list_window.h"

#include <orvkit/orvkit.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvkit::tools {

enum class ItemTextForm { AfterFirstColon, WholeName };

struct StreamListItem {
    std::string text;
    std::uint32_t assetIndex = 0;
};

// The assets of the stream's newest stream that a tool lists: those of the given types with
// instance data, in entry order.
std::vector<StreamListItem>
ListStreamAssets(const Manifest& stream, std::span<const std::uint32_t> types, ItemTextForm form);

// The stream base path for a chosen file: cut at its last '.', made absolute so that it still
// names the stream after the current directory moves to a target folder.
std::string StreamBaseFromChoice(const std::string& chosenPath);

// Writes the loaded asset as the loose file at path; false when the file could not be written
// completely (the previous file at path is then left as it was).
bool WriteLooseAsset(const Asset& asset, FileSystem& fs, const std::string& path);

// The asset at an index of the newest stream; null when there is none.
Asset* StreamAssetAt(Manifest& stream, std::uint32_t index);

// The ids of a stream tool's resources that the shared commands use.
struct StreamToolIds {
    int list;  // the list box
    int open;  // Open, a command of the shell's own
    int save;  // the tool's save command, grayed while nothing is selected
    int exit;
};

// A list-window tool over one open stream: Open is the shell's; the tool gives its other
// commands.
class StreamTool : public ui::ListWindow {
public:
    StreamTool(std::vector<std::uint32_t> listedTypes, ItemTextForm form, const StreamToolIds& ids,
               std::vector<ui::ListCommand> commands);
    ~StreamTool() override;
    StreamTool(const StreamTool&) = delete;
    StreamTool& operator=(const StreamTool&) = delete;

protected:
    void Open(ui::Dialog& dialog);
    // Grays the save command, and enables it again while an item is selected.
    void OnSelectionChanged(ui::Dialog& dialog) override;
    void Release() override;

    // The selected asset's index after the folder prompt of a save: asks for the selection,
    // shows the prompt, asks for the target folder; nothing when any step ends the command.
    std::optional<std::uint32_t> AskSaveTarget(ui::Dialog& dialog);

    Manifest* currentStream = nullptr;
    char targetFolder[260] = {};

private:
    static std::vector<ui::ListCommand> WithOpen(StreamTool* tool, int open,
                                                 std::vector<ui::ListCommand> commands);

    std::vector<std::uint32_t> listedTypes_;
    ItemTextForm form_;
    StreamToolIds ids_;
};

}  // namespace orvkit::tools

#endif
