// Every byte a movie text can hold, in every kind of text the description carries, comes back
// unchanged through qelexport and qelbuild; a carriage return above all, which an XML reader
// would turn into a line feed if it stood in the description as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "formats/qel/movie_builder.h"
#include "sample_movie.h"
#include "test_support.h"

namespace converters_test {
namespace {

namespace builder = orvkit::formats;

// Every byte from 1 to 255, then the line ends that a reader normalises.
std::string EveryByte()
{
    std::string text;
    for (int byte = 1; byte < 256; ++byte)
        text += char(byte);
    return text + "a\rb a\r\nb a\n\rb \r\r\n\n";
}

// A movie whose every text is the one given, in each of the fifteen kinds of text: import movie
// and name, export name, frame label, placement name, edit text and variable, font name, the
// string operand, both addresses of a URL action, the name and parameter of both function forms.
// The edit text's own text is given apart.
std::unique_ptr<Movie> MovieOfTexts(const std::string& text, const std::string& editText)
{
    auto movie = builder::NewMovie();
    builder::AddImport(*movie, text, text, 1);
    builder::AddExport(*movie, text, 1);
    auto& edit = builder::AddCharacter<EditText>(*movie);
    edit.text = editText;
    edit.variable = text;
    builder::AddCharacter<Font>(*movie).name = text;

    Frame& frame = builder::AddFrame(*movie);
    auto& label = builder::AddItem<FrameLabel>(frame);
    label.label = text;
    label.flags = 0x70000;  // what qelbuild gives every label
    auto& place = builder::AddItem<PlaceObject>(frame);
    place.name = text;
    ActionBytes& actions = builder::AddItem<ActionItem>(frame).actions;
    AddStringAction(action_type::ZelPushString, &actions, text.c_str());
    AddURLAction(action_type::ActionGetURL, &actions, text.c_str(), text.c_str());

    auto function = std::make_unique<ActionDefineFunction>();
    function->names.push_back(text);
    function->count = 1;
    AddDefineFunctionAction(action_type::ActionDefineFunction, &actions, function.get(), 0,
                            text.c_str());
    actions.defineFunctions.push_back(std::move(function));
    ++actions.defineFunctionCount;

    auto function2 = std::make_unique<ActionDefineFunction2>();
    auto param = std::make_unique<ActionRegisterParam>();
    param->reg = 1;
    param->name = text;
    function2->params.push_back(std::move(param));
    function2->count = 1;
    AddDefineFunction2Action(action_type::ActionDefineFunction2, &actions, function2.get(), 0, 0,
                             text.c_str());
    actions.defineFunctions2.push_back(std::move(function2));
    ++actions.defineFunction2Count;
    AddAction(action_type::ActionEnd, &actions);
    return movie;
}

TEST(TextBytes, EveryByteOfEveryTextKindComesBackUnchanged)
{
    const std::string text = EveryByte();
    // qelbuild takes a line feed in an edit text for a line break and stores the carriage
    // return that the game breaks lines at; every other byte stays.
    std::string stored = text;
    std::replace(stored.begin(), stored.end(), '\n', '\r');

    TempFolder folder;
    const std::string base = folder / "texts";
    ASSERT_TRUE(orvkit::tools::WriteMovie(*MovieOfTexts(text, text), base));
    const std::string expected = folder / "expected";
    ASSERT_TRUE(orvkit::tools::WriteMovie(*MovieOfTexts(text, stored), expected));

    ASSERT_EQ(RunTool("qelexport", base).exitCode, 0);
    ASSERT_EQ(RunTool("qelbuild", base).exitCode, 0);
    const std::string rebuilt = ReadFile(base + ".qel"), want = ReadFile(expected + ".qel");
    const auto [at, _] = std::mismatch(rebuilt.begin(), rebuilt.end(), want.begin(), want.end());
    const std::size_t from = std::size_t(at - rebuilt.begin());
    EXPECT_TRUE(rebuilt == want) << "the rebuilt movie differs from byte " << from
                                 << " on: " << ::testing::PrintToString(rebuilt.substr(from, 16))
                                 << " where " << ::testing::PrintToString(want.substr(from, 16))
                                 << " was expected";
}

TEST(TextBytes, ACarriageReturnIsWrittenAsAReference)
{
    TempFolder folder;
    const std::string base = folder / "m";
    ASSERT_TRUE(orvkit::tools::WriteMovie(*MovieOfTexts("a\rb\r\nc\nd", "e"), base));
    ASSERT_EQ(RunTool("qelexport", base).exitCode, 0);
    const std::string xml = ReadFile(base + ".xml");
    // The line feed leaves as the file's line end, as every other line feed does.
    EXPECT_NE(xml.find("<font id=\"2\" name=\"a&#13;b&#13;\r\nc\r\nd\">"), std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("\r\r"), std::string::npos);
}

}  // namespace
}  // namespace converters_test
