/*
 * Connects the asset list, the preview pane and the Save command. Selecting an item loads its
 * asset and then acts by type: a texture goes to the preview, a container has its imports parsed,
 * and an audio asset only gets Save switched on. Save looks the selection up again and hands it to
 * the texture or the audio path, each of which asks for a file name and reports a failed write.
 * The preview is started once the dialog has its windows and released after they are gone.
 */
#include "streamlens_dialog.h"

#include "audio/audio_asset.h"
#include "audio/audio_save.h"
#include "base/safe_path.h"
#include "formats/loose_asset/asset_names.h"
#include "formats/loose_asset/asset_types.h"
#include "resource.h"

#include <algorithm>

namespace orvkit::tools {
namespace {

// The texture asset's image file follows a prefix of its own.
constexpr std::uint32_t TexturePrefixBytes = 12;
// The save dialogs' file buffer holds 260 bytes with the terminating zero.
constexpr std::size_t FileBufferChars = 259;

}  // namespace

ui::DialogLayout StreamLensLayout()
{
    return {
        .dialogResource = IDD_MAIN,
        .menuResource = IDR_MENU,
        .acceleratorResource = IDR_ACCELERATORS,
        .caption = "Stream Lens",
        .menu = {{"&File",
                  {{IDM_OPEN, "&Open .Manifest...\tCtrl+O"},
                   {IDM_SAVE, "&Save\tCtrl+S"},
                   ui::MenuSeparator,
                   {IDM_EXIT, "E&xit"}}}},
        .accelerators = {{'O', IDM_OPEN}, {'S', IDM_SAVE}},
        .controls = {{IDC_ASSET_LIST, ui::ControlKind::ListBox},
                     {IDC_PREVIEW, ui::ControlKind::Preview}},
    };
}

// An asset named "Texture:a/b." with ".dds" gives "a_b.dds".
std::string DefaultSaveName(std::string_view assetName, std::string_view extension)
{
    // One file in whatever folder the dialog is in: separators, colons and the other characters
    // a Windows name cannot hold become '_'; trailing dots and blanks, which Windows drops, go.
    std::string stem(formats::ItemText(assetName));
    std::replace_if(stem.begin(), stem.end(), base::IsForbiddenInFileName, '_');
    // Runs after the replacement and before the tests below, so a name made only of dots and
    // blanks counts as empty.
    while (!stem.empty() && (stem.back() == '.' || stem.back() == ' '))
        stem.pop_back();
    // With a four-character extension a stem of 255 characters just fits, and one of 256 gives an
    // empty name. Device names such as CON are refused because Windows would open the device
    // instead of a file.
    if (stem.empty() || base::IsDeviceName(stem) ||
        stem.size() + extension.size() > FileBufferChars)
        return {};
    return stem + std::string(extension);
}

// The base is built before the preview, so the Save handler only captures this and must not be
// called until construction is over.
StreamLensDialogProc::StreamLensDialogProc()
    : StreamTool(
          {formats::TextureAssetType, formats::ContainerAssetType, formats::AudioFileAssetType},
          ItemTextForm::WholeName, {IDC_ASSET_LIST, IDM_OPEN, IDM_SAVE, IDM_EXIT},
          {{IDM_SAVE, [this](ui::Dialog& dialog) { Save(dialog); }}}),
      preview_(MakeTexturePreview())
{
}

void StreamLensDialogProc::OnInit(ui::Dialog& dialog)
{
    StreamTool::OnInit(dialog);
    // Waits for the dialog because the device is made on the pane's window, which the constructor
    // does not have yet.
    preview_->Start(dialog.ControlWindow(IDC_PREVIEW));
}

void StreamLensDialogProc::OnPaint(ui::Dialog&, int control)
{
    if (control == IDC_PREVIEW)
        preview_->Paint();
}

void StreamLensDialogProc::OnEnded()
{
    // The device belongs to the pane's window, which is gone only now.
    preview_->Release();
}

void StreamLensDialogProc::OnSelectionChanged(ui::Dialog& dialog)
{
    // Switched off first, so every early return below leaves Save disabled; only a loaded texture
    // or audio asset turns it on again.
    dialog.EnableMenuItem(IDM_SAVE, false);
    const int selection = dialog.ListSelection(IDC_ASSET_LIST);
    if (selection == -1 || !currentStream)
        return;
    Asset* asset = StreamAssetAt(*currentStream, dialog.ListData(IDC_ASSET_LIST, selection));
    // Must come before Show, which does not release the previous texture's objects. It also leaves
    // the pane black for assets that are no texture or fail to load.
    preview_->Clear();
    dialog.Repaint(IDC_PREVIEW);
    if (!asset || !StreamLoad(asset))
        return;
    // The size test below also guards the unsigned subtraction: 12 bytes of instance data show
    // nothing, 13 pass one byte on, and fewer than 12 would wrap to a huge length.
    if (asset->typeId == formats::TextureAssetType) {
        dialog.EnableMenuItem(IDM_SAVE, true);
        // Instance data shorter than the prefix holds no image at all.
        if (asset->instanceSize > TexturePrefixBytes)
            preview_->Show(
                {asset->data + TexturePrefixBytes, asset->instanceSize - TexturePrefixBytes});
        // Asked for again because the texture was made after the first request.
        dialog.Repaint(IDC_PREVIEW);
    } else if (asset->typeId == formats::ContainerAssetType) {
        StreamParseImports(asset, currentStream);
    } else if (asset->typeId == formats::AudioFileAssetType) {
        dialog.EnableMenuItem(IDM_SAVE, true);
    }
}

void StreamLensDialogProc::Save(ui::Dialog& dialog)
{
    const int selection = dialog.ListSelection(IDC_ASSET_LIST);
    if (selection == -1 || !currentStream)
        return;
    Asset* asset = StreamAssetAt(*currentStream, dialog.ListData(IDC_ASSET_LIST, selection));
    if (!asset)
        return;
    // Save is enabled for a loaded texture asset even when its image was refused, so the preview
    // is asked whether there is anything to write.
    if (asset->typeId == formats::TextureAssetType && preview_->HasTexture())
        SaveTexture(dialog, *asset);
    if (asset->typeId == formats::AudioFileAssetType && asset->loaded)
        SaveAudio(dialog, *asset);
}

void StreamLensDialogProc::SaveTexture(ui::Dialog& dialog, const Asset& asset)
{
    const std::optional<std::string> path = dialog.AskSaveFile(
        {"Texture (*.dds)", "*.dds", "Save texture", ".dds", DefaultSaveName(asset.name, ".dds")});
    // No path means that no file was chosen, which ends the save without a message.
    if (path && !preview_->SaveDds(*path))
        dialog.ShowMessage("The texture could not be written to " + *path + ".", "Save texture",
                           ui::MessageIcon::Error);
}

void StreamLensDialogProc::SaveAudio(ui::Dialog& dialog, Asset& asset)
{
    std::uint32_t size = 0;
    // Takes over the returned array and frees it on every way out. It is declared before the
    // source read from it, so the bytes still exist while the wave is written.
    const std::unique_ptr<std::uint8_t[]> side(
        StreamGetCdataWithSize(&asset, currentStream, &size));
    if (!side)
        return;
    // An asset that fails the checks shows no dialog and writes nothing.
    const std::optional<audio::AudioSource> source = audio::ReadAudioSource(
        asset.typeHash, {asset.data, asset.instanceSize}, {side.get(), size});
    if (!source)
        return;
    const std::optional<std::string> path =
        dialog.AskSaveFile({"Audio File (*.wav)", "*.wav", "Save Audio File", ".wav",
                            DefaultSaveName(asset.name, ".wav")});
    // The message appears only when a file was chosen and writing it gave anything but WaveOk.
    if (path && audio::SaveAudioWave(*path, *source) != audio::WaveOk)
        dialog.ShowMessage("The audio could not be written to " + *path + ".", "Save Audio File",
                           ui::MessageIcon::Error);
}

}  // namespace orvkit::tools
