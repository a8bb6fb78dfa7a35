// streamlens as a program, driven by a script through the console dialog layer: it lists a
// stream's textures, containers and audio assets, shows what the preview pane would, and saves
// a texture as a DDS file and an audio asset as a WAV file.
#include "streamlens/lens_stream.h"
#include "support/texture_files.h"
#include "texture/texture_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvkit::tools {
namespace {

using orvtest::ReadFile;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since it would match at every step and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Collects a command's standard output, joining longer lines from pieces of up to 255 characters.
// A pipe that cannot be opened gives an empty string, and the exit status is dropped, so a failing
// command shows up as a text mismatch.
std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    if (pipe)
        pclose(pipe);
    return text;
}

// Runs streamlens in the folder with the script on its standard input; gives its standard
// output with the folder's path written as "$T".
std::string RunScript(const orvtest::TempFolder& temp, const std::string& script, int& status)
{
    const std::string root = temp.path().string();
    // The script and the captured output lie beside the folder, not in it, so that a listing of
    // the folder shows just the stream and what the program saved.
    const std::filesystem::path in =
        temp.path().parent_path() / (temp.path().filename().string() + ".in");
    orvtest::WriteFile(in, orvtest::FromText(ReplaceAll(script, "$T", root)));
    const std::string out = temp.path().string() + ".out";
    // The change of folder makes a save under a bare name land in the temporary folder. It also
    // means that a relative program path would be looked up from there. Single quotes let the
    // paths contain spaces, but not a single quote.
    status = std::system(
        ("cd '" + root + "' && '" STREAMLENS_PROGRAM "' < '" + in.string() + "' > '" + out + "'")
            .c_str());
    const orvtest::Bytes bytes = orvtest::ReadFile(out);
    const std::string text(bytes.begin(), bytes.end());
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    // Turns the path back into "$T", so the expected text does not depend on where the temporary
    // folder was made.
    return ReplaceAll(text, root, "$T");
}

TEST(StreamLensScript, PreviewsAndSavesTexturesAndAudio)
{
    orvtest::TempFolder temp;
    orvtest::LensStream().Write(temp.path() / "lens");
    int status = -1;
    // A line after "save" answers the dialog when one opens. Where no dialog is expected, as for
    // entries 2, 5 and 6, no answer follows, so a dialog opening by mistake would swallow the next
    // action and change the output. The name offered for entry 4 is relative and resolves to the
    // temporary folder.
    const std::string out = RunScript(temp,
                                      "save\n"  // no selection: nothing
                                      "open .manifest\n"
                                      "$T/lens.manifest\n"
                                      "select 0\n"
                                      "save\n"
                                      "$T/sky.dds\n"
                                      "select 1\n"
                                      "save\n"
                                      "$T/rock-out.dds\n"
                                      "select 2\n"
                                      "save\n"  // grayed for a container
                                      "select 3\n"
                                      "save\n"
                                      "$T/hum.wav\n"
                                      "select 4\n"
                                      "ctrl+s\n"
                                      "\n"  // the name the dialog offers
                                      "select 5\n"
                                      "save\n"  // no texture could be made: nothing
                                      "select 6\n"
                                      "save\n"
                                      "exit\n",
                                      status);
    EXPECT_EQ(status, 0);
    // The offered names drop the part up to the colon, so "Texture:sky" gives sky.dds, while
    // "plain" has no colon and is used whole. Texture sizes are rounded up to powers of two: 200 x
    // 120 becomes 256 x 128, and 3 x 2 becomes 4 x 2. The run ends with four black previews and no
    // save line, because entries 5 and 6 yield no texture to save.
    EXPECT_EQ(out, "dialog Stream Lens\n"
                   "type help to list the actions\n"
                   "open file [Open Stream] Streams (*.manifest): $T/lens.manifest\n"
                   "list 1001 (7 items)\n"
                   "  0 Texture:sky\n"
                   "  1 Texture:rock\n"
                   "  2 Container:tank\n"
                   "  3 Sound:hum\n"
                   "  4 plain\n"
                   "  5 Texture:junk\n"
                   "  6 Texture:stub\n"
                   // A selection first drops the shown texture.
                   "preview black\n"
                   "preview quad 256x128, texture 256x128 X8R8G8B8, 9 levels\n"
                   "save file [Save texture] Texture (*.dds) [sky.dds]: $T/sky.dds\n"
                   "preview black\n"
                   "preview quad 4x2, texture 4x2 A8R8G8B8, 3 levels\n"
                   "save file [Save texture] Texture (*.dds) [rock.dds]: $T/rock-out.dds\n"
                   "preview black\n"
                   "disabled: save\n"
                   "preview black\n"
                   "save file [Save Audio File] Audio File (*.wav) [hum.wav]: $T/hum.wav\n"
                   "preview black\n"
                   "preview quad 8x8, texture 8x8 DXT1, 4 levels\n"
                   "save file [Save texture] Texture (*.dds) [plain.dds]: \n"
                   "preview black\n"
                   "preview black\n"
                   "preview black\n"
                   "preview black\n");
    EXPECT_EQ(ReadFile(temp.path() / "sky.dds"), orvtest::SkyDds());
    EXPECT_EQ(ReadFile(temp.path() / "rock-out.dds"), orvtest::RockDds());
    EXPECT_EQ(ReadFile(temp.path() / "plain.dds"), orvtest::PlainDds());
    EXPECT_EQ(ReadFile(temp.path() / "hum.wav"), orvtest::HumWav());
    const std::string wav = (temp.path() / "hum.wav").string();
    // An independent reader checks the header fields, so a mistake shared by the program and
    // HumWav would still show. It needs sox on the path; without it Output gives an empty string
    // and these checks fail.
    EXPECT_EQ(Output("sox --i -r '" + wav + "'"), "22050\n");
    EXPECT_EQ(Output("sox --i -c '" + wav + "'"), "1\n");
    EXPECT_EQ(Output("sox --i -s '" + wav + "'"), "128\n");
    // Nothing else was written.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // Five names belong to the stream and four to the saves, which proves that the saves without a
    // selection, on the container and on the two broken textures left no file.
    EXPECT_EQ(names,
              (std::vector<std::string>{"hum.wav", "lens", "lens.bin", "lens.imp", "lens.manifest",
                                        "lens.relo", "plain.dds", "rock-out.dds", "sky.dds"}));
}

// A texture wider than the pane is squeezed to its width; a save that cannot be written is
// reported; audio assets that fail the checks show no save dialog and write nothing.
TEST(StreamLensScript, SqueezesReportsAndRefuses)
{
    orvtest::TempFolder temp;
    const orvtest::Bytes block = orvtest::SolidDxt1Block(0xF800);
    orvtest::Bytes blocks;
    // 1024 x 16 texels are 256 blocks across and 4 down, enough for level 0 alone. The preview
    // still reports 11 levels, the full chain from 1024 down to 1.
    for (int i = 0; i < 256 * 4; ++i)
        blocks.insert(blocks.end(), block.begin(), block.end());
    orvtest::Bytes wide = orvtest::FromText("prefix-12by");
    wide.push_back(0);
    const orvtest::Bytes dds = orvtest::DdsFile(orvtest::DdsDxt1, 1024, 16, 1, blocks);
    wide.insert(wide.end(), dds.begin(), dds.end());
    orvtest::Bytes sound(40, 0);
    orvtest::PutU32le(sound, 12, 128);
    sound[28] = 1;
    // The size is right for one mono block, 16 bytes of header and 76 of samples, the same as
    // HumSideFile gives. Just the first byte differs, 5 instead of 4, so the refusal cannot come
    // from the length.
    orvtest::Bytes badSide(16 + 76, 0);
    badSide[0] = 5;
    orvtest::StreamBuilder stream;
    stream.Add({.typeId = 0x21E727DA, .instanceId = 1, .name = "Texture:wide", .data = wide});
    stream.Add({.typeId = 0x166B084D,
                .instanceId = 2,
                .name = "Sound:odd",
                .data = sound,
                .cdata = badSide});
    // The same instance data as the entry before, but with no side file at all.
    stream.Add({.typeId = 0x166B084D, .instanceId = 3, .name = "Sound:mute", .data = sound});
    stream.Write(temp.path() / "more");
    int status = -1;
    // There is no "exit" here: the script simply runs out, and the program must still end with
    // status 0, even after a failed save.
    const std::string out = RunScript(temp,
                                      "open\n"
                                      "$T/more.manifest\n"
                                      "select 0\n"
                                      "save\n"
                                      "$T/missing/wide.dds\n"
                                      "select 1\n"
                                      "save\n"
                                      "select 2\n"
                                      "save\n",
                                      status);
    EXPECT_EQ(status, 0);
    // The quad is cut to the pane's width of 557 while its height stays 16, so the picture is
    // squeezed in one direction and not scaled in proportion. After the message, each audio
    // selection gives one black preview, and its save prints nothing.
    EXPECT_EQ(out, "dialog Stream Lens\n"
                   "type help to list the actions\n"
                   "open file [Open Stream] Streams (*.manifest): $T/more.manifest\n"
                   "list 1001 (3 items)\n"
                   "  0 Texture:wide\n"
                   "  1 Sound:odd\n"
                   "  2 Sound:mute\n"
                   "preview black\n"
                   "preview quad 557x16, texture 1024x16 DXT1, 11 levels\n"
                   "save file [Save texture] Texture (*.dds) [wide.dds]: $T/missing/wide.dds\n"
                   "message [Save texture] The texture could not be written to "
                   "$T/missing/wide.dds.\n"
                   "preview black\n"
                   "preview black\n");
    // The failed save must not have created the folder it was pointed at.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "missing"));
}

}  // namespace
}  // namespace orvkit::tools
