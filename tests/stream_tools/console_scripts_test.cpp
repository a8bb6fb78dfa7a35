// soundgrab and modelgrab as programs, every command driven by a script through the console
// dialog layer, on streams built for the test.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using orvtest::ArtAsset;
using orvtest::ExpectedLooseFile;
using orvtest::FileNames;
using orvtest::ReadFile;
using orvtest::ReadText;

// The search resumes behind the inserted text, so a replacement that contains from is not replaced
// again: with a turned into aa, ba becomes baa and the next search starts at 3, its end. from must
// not be empty, since an empty text is found at every position and the loop would not finish.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Runs the program in the folder with the script on its standard input; gives its standard
// output with the folder's path written as "$T".
std::string RunScript(const char* program, const orvtest::TempFolder& temp, std::string script,
                      int& status)
{
    // This one spelling of the folder is used both to fill in the script and to recognise the path
    // in the output, so the two have to stay the same text.
    const std::string root = temp.path().string();
    orvtest::WriteFile(temp.path() / "script.txt",
                       orvtest::FromText(ReplaceAll(std::move(script), "$T", root)));
    // The folder becomes the program's current directory, which is why the first folder prompt in
    // the tests shows $T. As cd comes first, a relative program path would be looked up from
    // there. Standard error goes to a file of its own, so it cannot mix with the output being
    // compared.
    const std::string command =
        "cd '" + root + "' && '" + program + "' < script.txt > stdout.txt 2> stderr.txt";
    // This is the raw result of std::system, not a decoded exit code; the tests rely only on 0
    // meaning success.
    status = std::system(command.c_str());
    const std::string out = ReadText(temp.path() / "stdout.txt");
    // The output has been read by now. Removing the three helper files leaves the folder with just
    // what the test and the program put there.
    std::filesystem::remove(temp.path() / "script.txt");
    std::filesystem::remove(temp.path() / "stdout.txt");
    std::filesystem::remove(temp.path() / "stderr.txt");
    // The temporary folder differs from run to run; with its path turned back into $T the output
    // can be compared with fixed text.
    return ReplaceAll(out, root, "$T");
}

// %SAVE% stands for the one line that depends on the program's save command; a test puts its
// action there, such as save audio, before comparing.
const char* const Help = "actions:\n"
                         "  open .manifest (ctrl+o)\n"
                         "  %SAVE% (ctrl+s)\n"
                         "  exit\n"
                         "  select N\n"
                         "  double-click N\n"
                         "  click ID\n"
                         "  type ID TEXT\n"
                         "  enter\n"
                         "  escape\n"
                         "  close\n"
                         "  help\n";

TEST(SoundGrabScript, OpensListsSavesAndExits)
{
    orvtest::TempFolder temp;
    orvtest::AudioStream().Write(temp.path() / "sounds");
    std::filesystem::create_directories(temp.path() / "out");
    int status = -1;
    // One session covers the refusals as well as the saves. After a refused answer the same prompt
    // is asked again and takes the next line, so the number of answers has to match the number of
    // prompts; one line too many would be read as an action.
    const std::string out = RunScript(SOUNDGRAB_PROGRAM, temp,
                                      "help\n"
                                      "save audio\n"  // no selection: nothing at all
                                      "open .manifest\n"
                                      "\n"  // cancelled
                                      "ctrl+o\n"
                                      "$T/sounds\n"  // the stream's side folder
                                      "$T/missing.manifest\n"
                                      "$T/sounds.manifest\n"
                                      "enter\n"
                                      "escape\n"
                                      "double-click 0\n"
                                      "select 0\n"
                                      "save audio\n"
                                      "$T/sounds.manifest\n"  // a file for the folder
                                      "$T/absent\n"
                                      "$T/out\n"
                                      "select 1\n"
                                      "ctrl+s\n"
                                      "\n"  // the folder shown, where the last save went
                                      "exit\n",
                                      status);
    EXPECT_EQ(status, 0);
    const std::string openPrompt = "open file [Open Stream] Streams (*.manifest): ";
    // The message speaks of art in both programs, so the sound test expects the same words.
    const std::string askLocation =
        "message [Select Location] Please Select the location to extract the art to.\n";
    // Each answer is echoed after its prompt, so the cancelled open leaves only a line end. The
    // save without a selection, like enter, escape and double-click, leaves no text at all. A
    // blank line means different things: it cancels the open prompt, but at the folder prompt it
    // accepts the folder in brackets, here $T/out.
    EXPECT_EQ(out, "dialog Sound Grabber\n"
                   "type help to list the actions\n" +
                       ReplaceAll(Help, "%SAVE%", "save audio") + openPrompt + "\n" + openPrompt +
                       "$T/sounds\n"
                       "not a file: $T/sounds\n" +
                       openPrompt +
                       "$T/missing.manifest\n"
                       "no such file: $T/missing.manifest\n" +
                       openPrompt +
                       "$T/sounds.manifest\n"
                       "list 1001 (2 items)\n"
                       "  0 boom\n"
                       "  1 bang\n" +
                       askLocation +
                       "Select a folder [$T]: $T/sounds.manifest\n"
                       "not a folder: $T/sounds.manifest\n"
                       "Select a folder [$T]: $T/absent\n"
                       "no such folder: $T/absent\n"
                       "Select a folder [$T]: $T/out\n" +
                       askLocation + "Select a folder [$T/out]: \n");
    const std::filesystem::path saved = temp.path() / "out";
    // Two loose files and two listings, but one side file: its third number, 00000001, is the
    // instance id of boom, and bang has none. The exact list also shows that the refused answers
    // left nothing here.
    EXPECT_EQ(FileNames(saved),
              (std::vector<std::string>{"166b084d.1.asset", "166b084d.2.asset",
                                        "166b084d.a372b6c3.00000001.00000000.cdata", "bang.txt",
                                        "boom.txt"}));
    // A listing holds the asset's full name, with the part before the colon, and then its loose
    // file, each line ended by a carriage return and a line feed.
    EXPECT_EQ(ReadText(saved / "boom.txt"), "Sound:boom\r\n166b084d.1.asset\r\n");
    // Compared byte for byte with a file built from the asset's own values, so the header fields
    // are checked along with the data.
    EXPECT_EQ(ReadFile(saved / "166b084d.1.asset"),
              ExpectedLooseFile({.typeId = 0x166B084D,
                                 .instanceId = 1,
                                 .typeHash = 0xA372B6C3,
                                 .name = "Sound:boom",
                                 .data = orvtest::FromText("boom-header")}));
    EXPECT_EQ(ReadFile(saved / "166b084d.a372b6c3.00000001.00000000.cdata"), orvtest::BoomSideFile);
    EXPECT_EQ(ReadText(saved / "bang.txt"), "Sound:bang\r\n166b084d.2.asset\r\n");
    // The folder prompt refuses a missing folder and does not create it.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "absent"));
}

TEST(ModelGrabScript, SavesArtTwiceIdenticallyAndEndsWithTheInput)
{
    orvtest::TempFolder temp;
    orvtest::ArtStream().Write(temp.path() / "art");
    orvtest::AudioStream().Write(temp.path() / "sounds");
    // Both target folders have to exist beforehand, because the folder prompt accepts only
    // existing ones.
    std::filesystem::create_directories(temp.path() / "first");
    std::filesystem::create_directories(temp.path() / "again");
    int status = -1;
    // Two saves of the same selection go to different folders so that they can be compared.
    // Opening the sounds then has to empty the list and drop the selection, which the silent save
    // art after it shows. The script stops at a folder prompt on purpose, so no further line may
    // follow the last save art.
    const std::string out = RunScript(MODELGRAB_PROGRAM, temp,
                                      "open\n"
                                      "$T/missing.manifest\n"
                                      "$T/art.manifest\n"
                                      "select 0\n"
                                      "save art\n"
                                      "$T/first\n"
                                      "ctrl+s\n"
                                      "$T/again\n"
                                      "open\n"
                                      "$T/sounds.manifest\n"  // no objects: an empty list
                                      "save art\n"            // no selection: nothing
                                      "open\n"
                                      "$T/art.manifest\n"
                                      "select 1\n"
                                      "save art\n",  // the end of input cancels the folder prompt
                                      status);
    // Input that ends in the middle of a prompt still counts as a normal end of the program.
    EXPECT_EQ(status, 0);
    const std::string openPrompt = "open file [Open Stream] Streams (*.manifest): ";
    // Expected twice, since opening the art again after the sounds has to bring back the same
    // items in the same order.
    const std::string artList = "list 1001 (3 items)\n"
                                "  0 tank\n"
                                "  1 jeep\n"
                                "  2 empty\n";
    const std::string askLocation =
        "message [Select Location] Please Select the location to extract the art to.\n";
    // The folder in brackets follows the last save: $T at first, then $T/first, then $T/again, and
    // opening other streams in between does not reset it. The last prompt has no answer to echo,
    // so only a line end follows it.
    EXPECT_EQ(out, "dialog Model Grabber\n"
                   "type help to list the actions\n" +
                       openPrompt +
                       "$T/missing.manifest\n"
                       "no such file: $T/missing.manifest\n" +
                       openPrompt + "$T/art.manifest\n" + artList + askLocation +
                       "Select a folder [$T]: $T/first\n" + askLocation +
                       "Select a folder [$T/first]: $T/again\n" + openPrompt +
                       "$T/sounds.manifest\n"
                       "list 1001 (0 items)\n" +
                       openPrompt + "$T/art.manifest\n" + artList + askLocation +
                       "Select a folder [$T/again]: \n");
    for (const char* folder : {"first", "again"}) {
        const std::filesystem::path saved = temp.path() / folder;
        // Checking the count in both folders matters because the loop below goes by the names
        // found: a file missing from again would otherwise go unnoticed.
        EXPECT_EQ(FileNames(saved).size(), 10u) << folder;
        // Thirty characters are exactly the first entry: 10 for Texture:t0, 16 for
        // 21e727da.0.asset and two for each of the line ends. The texture is thus listed ahead of
        // the tank that was selected.
        EXPECT_EQ(ReadText(saved / "tank.txt").substr(0, 30), "Texture:t0\r\n21e727da.0.asset\r\n");
        EXPECT_EQ(ReadFile(saved / "f0f08712.1.asset"),
                  ExpectedLooseFile(ArtAsset("Container:c1")));
        // For first this compares each file with itself; the pass over again is the one that shows
        // the second save to be identical.
        for (const std::string& name : FileNames(saved))
            EXPECT_EQ(ReadFile(saved / name), ReadFile(temp.path() / "first" / name)) << name;
    }
    // The cancelled save of jeep wrote nothing anywhere.
    for (const char* folder : {".", "first", "again"})
        EXPECT_FALSE(std::filesystem::exists(temp.path() / folder / "jeep.txt")) << folder;
}

}  // namespace
