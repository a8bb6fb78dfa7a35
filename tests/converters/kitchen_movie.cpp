/*
 * Builds small movies byte by byte in memory and writes them to disk with their side files, as
 * input for the converter tools. A movie is laid into one assembler, where a label names a
 * position and a reference may point to a label set later, so records can come before the data
 * they use. The constant file is built after the movie because it stores the offset of the movie
 * record. The tests compare whole outputs with golden files, so a changed value, count or order
 * here can change what they expect.
 */
#include "kitchen_movie.h"

#include "qel_assembler.h"
#include "support/qel_vectors.h"
#include "test_support.h"

namespace converters_test {
namespace {

// Second word of each character record below, straight after the kind number.
constexpr uint32_t kSig = 0x09876543;

// Sixteen bytes: eleven of text, the 0x1A and four zeros, so what follows starts on a multiple of
// 4.
void Header(QelAssembler& a)
{
    a.Raw("Qel Data:74").U8(0x1A).Zeros(4);
}

// Movie frame 0's action: one action of every operand form, at every alignment.
void BlockA(QelAssembler& a)
{
    // The zeros after the opcodes below are counts worked out by hand for an aligned start. If
    // data laid earlier changes its length, this stops the build instead of letting the operands
    // land in the wrong places.
    if (a.Here() % 4 != 0)
        throw std::logic_error("action blocks start on a multiple of 4");
    a.Label("blockA");
    a.U8(0x88).Zeros(3).U32(4).Ref("poolA");                // 0: constant pool
    a.U8(0x96).Zeros(3).U32(5).Ref("pushA");                // 12: push table
    a.U8(0xA2).U8(0);                                       // 24: pool entry 0
    a.U8(0xAE).U8(4);                                       // 26: past the pool
    a.U8(0xB5).U8(200);                                     // 28: byte
    a.U8(0xA3).U16(0x1234);                                 // 30: short
    a.U8(0xB6).U16(65535);                                  // 33: short
    a.U8(0xB4).F32(1.5f);                                   // 36: float
    a.U8(0xB7).U32(uint32_t(-2));                           // 41: long
    // In the padded forms the operand words start on a multiple of 4, so the zeros depend on where
    // the opcode falls: one here at 46, two at 101, three at 52, none at 187. The plain forms,
    // such as the long at 41, take their operand at once. A byte added earlier would make these
    // counts wrong.
    a.U8(0x99).Zeros(1).U32(uint32_t(-8));                  // 46: branch, offset at 48
    a.U8(0x83).Zeros(3).Ref("url1").Ref("url2");            // 52: address and target
    a.U8(0x8B).Zeros(3).Ref("str1");                        // 64: text
    a.U8(0x9B).Zeros(3).Ref("fname").U32(2).Ref("fnames");  // 72: function
    a.U32(10).U32(0x98765432).U32(0x12345678);
    a.U8(0x06);                                                            // 100: no operands
    a.U8(0x8E).Zeros(2).Ref("gname").U32(1).U32(0x80000001).Ref("gregs");  // 101: function 2
    a.U32(4).U32(0x98765432).U32(0x12345678);
    a.U8(0x9B).Zeros(3).Ref("hname").U32(0).U32(0);  // 132: no parameters
    a.U32(0).U32(0x98765432).U32(0x12345678);
    a.U8(0x8F).Zeros(3).U32(1).U32(2).U32(0xFFFFFFFF).U32(4).U32(5);  // 160: try
    a.U8(0x01);                                                       // 184: opcode without a name
    a.U8(0xC0);           // 185: opcode above the name table
    a.U8(0x17);           // 186
    a.U8(0x87).U32(7);    // 187: aligned form needing no pad
    a.U8(0x00).Zeros(3);  // 192: end
}

// The data blockA points to. The entry counts stand in the block, not here, so a table and its
// count must be changed together.
void Tables(QelAssembler& a)
{
    // Four entries, so index 4 in blockA is the first one outside. The last entry, 50, is itself
    // beyond the five constants of the constant file.
    a.Label("poolA").U32(0).U32(3).U32(1).U32(50);
    a.Label("pushA").U32(0).U32(1).U32(2).U32(4).U32(99);
    a.Label("url1").Text("http://x/?a=1&b=2");
    a.Label("url2").Text("_blank");
    a.Label("str1").Text("a&b<c>\"d\"");
    a.Label("fname").Text("f");
    a.Label("fnames").Ref("p1").Ref("p2");
    a.Label("p1").Text("p1");
    a.Label("p2").Text("p2");
    a.Label("gname").Text("g");
    a.Label("gregs").U32(1).Ref("gthis");
    a.Label("gthis").Text("this");
    a.Label("hname").Text("h");
}

// A block of one action before the end action.
void SmallBlock(QelAssembler& a, const std::string& label, uint8_t op, int operand)
{
    a.Label(label).U8(op);
    if (operand >= 0)
        a.U8(uint8_t(operand));
    // The zeros fill the block to four bytes either way: opcode, operand, end and one zero, or
    // opcode, end and two zeros. The next block therefore stays aligned.
    a.U8(0x00);
    a.Zeros(operand >= 0 ? 1 : 2);
}

// The fields are all written whatever the flags say, so the record is 64 bytes long in each case.
// An empty name or clips goes to RefOrZero, for a record that points to none.
void PlaceObjectRecord(QelAssembler& a, const std::string& label, uint32_t flags,
                       uint32_t character, const std::string& name, const std::string& clips)
{
    a.Label(label).U32(3).U32(flags).U32(1).U32(character);
    a.F32(1).F32(0).F32(0).F32(1).F32(10.5f).F32(-20.25f);
    a.U32(0xFF008040).U32(0x80000000).F32(0.1f);
    a.RefOrZero(name);
    a.U32(0);
    a.RefOrZero(clips);
}

}  // namespace

// Lays a head of 32 bytes, then eight bytes for each entry, then the texts. Entry i therefore
// starts at 32 + 8 * i, and the five entries of the kitchen movie fill bytes 32 to 71.
std::vector<uint8_t> ConstFile(uint32_t movieOffset, const std::vector<ConstEntry>& items)
{
    QelAssembler c;
    c.Raw("Qel constant file")
        .U8(0x1A)
        .Zeros(2)
        .U32(movieOffset)
        .U32(uint32_t(items.size()))
        .U32(32);
    for (std::size_t i = 0; i < items.size(); ++i) {
        c.U32(items[i].type);
        // Type 1 stores the place of its text, labelled with the entry's own index so that equal
        // texts do not clash; other types store their value directly.
        if (items[i].type == 1) {
            c.Ref(std::to_string(i));
        } else {
            c.U32(items[i].value);
        }
    }
    // The texts must wait until the entries are complete, as a reader steps through those at a
    // fixed distance. An empty text still gets its own place.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].type == 1)
            c.Label(std::to_string(i)).Text(items[i].text);
    }
    return c.Bytes();
}

MovieFiles KitchenMovie()
{
    QelAssembler a;
    Header(a);
    a.Label("imports").Ref("impMovie").Ref("impName").U32(3).U32(0);
    a.Label("impMovie").Text("TowButtons");
    a.Label("impName").Text("Tow\"Button\"");
    a.Label("exports").Ref("expName").U32(4);
    a.Label("expName").Text("exported<1>");

    // The array size and the count in the movie record both come from this number. Too many names
    // would not compile, but too few would leave null pointers for the loop below.
    constexpr int kSlots = 17;
    a.Label("chars");
    // The position is the character's number: the movie is 0, 1 is empty, the shape is 2. The
    // place records name characters 2, 3 and 4 by these numbers, so a new slot belongs at the end.
    const char* slots[kSlots] = {"movie",  "",        "shape",   "edit1",   "edit2",   "font1",
                                 "font2",  "button1", "button2", "sprite1", "sprite2", "image1",
                                 "image2", "morph",   "text",    "kind6",   "kind12"};
    for (const char* slot : slots) {
        a.RefOrZero(slot);
    }

    a.Label("movie").U32(9).U32(kSig).U32(2).Ref("movieFrames").U32(0).U32(kSlots).Ref("chars");
    a.U32(1024).U32(768).U32(33).U32(1).Ref("imports").U32(1).Ref("exports").U32(0);

    a.Label("shape").U32(1).U32(kSig).F32(0).F32(0).F32(768).F32(1024).U32(5);
    a.Label("edit1").U32(2).U32(kSig).F32(0).F32(0).F32(100).F32(200).U32(5).U32(1).U32(0x01020304);
    a.F32(12).U32(1).U32(0).U32(1).Ref("editText").Ref("editVar");
    // The 44 zero bytes stand for the eleven words edit1 has between its signature and its two
    // text references, which are zero here too.
    a.Label("edit2").U32(2).U32(kSig).Zeros(44).U32(0).U32(0);
    a.Label("font1").U32(3).U32(kSig).Ref("font1Name").U32(3).Ref("font1Glyphs");
    a.Label("font2").U32(3).U32(kSig).Ref("font2Name").U32(0).U32(0);
    a.Label("button1").U32(4).U32(kSig).U32(5).F32(-1).F32(-2).F32(3).F32(4);
    a.U32(2).U32(3).Ref("vertices").Ref("triangles");
    a.U32(1).Ref("buttonRecords").U32(1).Ref("buttonActions").U32(6);
    // Vertices without triangles: the vertex offset points nowhere and must not be followed.
    a.Label("button2").U32(4).U32(kSig).U32(0).F32(0).F32(0).F32(1).F32(1);
    a.U32(0).U32(2).U32(0xDEAD0000).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    a.Label("sprite1").U32(5).U32(kSig).U32(2).Ref("spriteFrames").U32(0);
    a.Label("sprite2").U32(5).U32(kSig).U32(0).U32(0).U32(0);
    a.Label("image1").U32(7).U32(kSig).U32(3);
    a.Label("image2").U32(7).U32(kSig).U32(8);
    a.Label("morph").U32(8).U32(kSig).U32(2).U32(13);
    a.Label("text").U32(10).U32(kSig).F32(1).F32(2).F32(3).F32(4);
    a.F32(1).F32(0).F32(0).F32(1).F32(5).F32(6);
    a.U32(2).Ref("textRecords");
    a.Label("kind6").U32(6).U32(kSig);
    a.Label("kind12").U32(12).U32(kSig);

    // Character data.
    a.Label("editText").Text("Line1\nLine2 & <b> \"q\"");
    a.Label("editVar").Text("_root.v");
    a.Label("font1Name").Text("Caf\xC3\xA9 & Co");
    a.Label("font1Glyphs").U32(1).U32(2).U32(0x80000000);
    a.Label("font2Name").Text("Plain");
    // Two frames of four words each. The first has eight items, the length of frame0Items below;
    // the second has none and a zero offset.
    a.Label("movieFrames").U32(8).Ref("frame0Items").U32(0).U32(0);
    a.Label("spriteFrames").U32(6).Ref("spriteItems").U32(0).U32(0);

    // Item pointer arrays.
    a.Label("frame0Items");
    for (const char* item :
         {"action", "label", "place1", "place2", "remove", "background", "init", "kind7"}) {
        a.Ref(item);
    }
    a.Label("spriteItems");
    for (const char* item : {"sAction", "sLabel", "sPlace", "sRemove", "sBackground", "sInit"}) {
        a.Ref(item);
    }

    // Frame-item records.
    a.Label("action").U32(1).Ref("blockA");
    a.Label("label").U32(2).Ref("labelText").U32(0x70000).U32(0);
    PlaceObjectRecord(a, "place1", 0xA6, 2, "placeName", "clipHead");
    PlaceObjectRecord(a, "place2", 0x01, 3, "", "");
    a.Label("remove").U32(4).U32(3);
    a.Label("background").U32(5).U32(0xFF000000);
    a.Label("init").U32(8).U32(9).Ref("blockB");
    a.Label("kind7").U32(7);
    a.Label("sAction").U32(1).Ref("blockD");
    a.Label("sLabel").U32(2).Ref("sLabelText").U32(0x70000).U32(1);
    PlaceObjectRecord(a, "sPlace", 0x22, 4, "sPlaceName", "sClipHead");
    a.Label("sRemove").U32(4).U32(2);
    a.Label("sBackground").U32(5).U32(0x11223344);
    a.Label("sInit").U32(8).U32(9).Ref("blockE");

    // Parts of the button and the static text.
    a.Label("vertices").F32(0).F32(0).F32(1).F32(0).F32(0.5f).F32(1);
    // Two triangles over the three vertices above. The last index, 7, names a vertex that does not
    // exist.
    a.Label("triangles").U16(0).U16(1).U16(2).U16(0).U16(1).U16(7);
    a.Label("buttonRecords").U32(8).U32(2).U32(1).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0);
    a.F32(0.5f).F32(0.25f).F32(1).F32(1).F32(1).F32(2).F32(3).F32(4);
    a.Label("buttonActions").U32(0x10).Ref("blockC");
    a.Label("textRecords");
    a.U32(5).F32(1).F32(0).F32(0).F32(1).F32(0.5f).F32(0).F32(0).F32(0);
    a.F32(1).F32(2).F32(12).U32(2).Ref("glyphs");
    // A record without glyphs: its glyph offset is not followed.
    a.U32(6).F32(0).F32(1).F32(0).F32(1).F32(0).F32(0).F32(0).F32(0);
    a.F32(-1).F32(-2).F32(8).U32(0).U32(0xFFFFFFF0);

    // Payload: labels, names, clip heads, glyphs and the action blocks.
    a.Label("labelText").Text("start \"here\"");
    a.Label("placeName").Text("btn&1");
    // A head gives the number of events and where they are. Each event takes three words, the last
    // of them the offset of its action block.
    a.Label("clipHead").U32(2).Ref("clipEvents");
    a.Label("sLabelText").Text("s");
    a.Label("sPlaceName").Text("inner");
    a.Label("sClipHead").U32(1).Ref("sClipEvents");
    a.Label("glyphs").U32(3).U32(10).U32(4).U32(uint32_t(-5));
    BlockA(a);
    Tables(a);
    a.Label("blockB").U8(0x07).U8(0x00).Zeros(2);
    a.Label("blockC").U8(0xA2).U8(2).U8(0x00).Zeros(1);
    a.Label("blockD").U8(0xB3).U8(3).U8(0x00).Zeros(1);
    // A constant pool action with no entries and a zero offset, padded like the first action of
    // blockA.
    a.Label("blockE").U8(0x88).Zeros(3).U32(0).U32(0).U8(0x00).Zeros(3);
    a.Label("clipEvents").U32(1).U32(2).Ref("clip1").U32(0x80000000).U32(0).Ref("clip2");
    a.Label("sClipEvents").U32(4).U32(0).Ref("clip3");
    // DamagedMovieLeavesThePreviousDescription cuts the last eight bytes of the movie, so anything
    // laid after these blocks would change what that test damages.
    SmallBlock(a, "clip1", 0xA2, 1);
    SmallBlock(a, "clip2", 0x07, -1);
    SmallBlock(a, "clip3", 0x06, -1);

    MovieFiles files;
    files.qel = a.Bytes();
    // The offset can be asked for only now that the label is set. The entries cover a text, an
    // empty text and two types that hold a plain value.
    files.constants =
        ConstFile(a.Offset("movie"),
                  {{1, 0, "gotoLocation"}, {2, 7, ""}, {1, 0, ""}, {1, 0, "_root"}, {7, 0x20, ""}});
    // Mixes the three kinds of line end, even inside one run, with a comment, blank lines, blanks
    // around the equals sign, a negative number, trailing words and three lines for the same
    // number 3.
    files.dat =
        "; Created by hand\r\n3=0 0 165 165\r\n8->2\n3->1\r junk\n 3 = 1 2 3 4\r\n\n\n-5->2\n"
        "3=5 6 7 8 trailing\n";
    files.geometry = "c\r\ns tc:255:255:255:255:5:1:0:0:1:0:1\r\nt 0:768:0:0:1024:0\r\n\r\n"
                     "t 1024:0:1024:768:0:768\n";
    return files;
}

// The movie comes from the shared vectors. The constant file has no entries and is just its head
// of 32 bytes, and the other two files are written empty rather than left out.
MovieFiles SmallestMovie()
{
    return {orvtest::MovieAlone().qel, ConstFile(20, {}), "", ""};
}

MovieFiles OneFrameMovie()
{
    return {orvtest::OneFrameMovie().qel, ConstFile(20, {}), "", ""};
}

// Writes the complete set each time, so calling it again with the same name restores files a test
// has removed.
void WriteMovieFiles(const MovieFiles& files, const std::filesystem::path& folder,
                     const std::string& name)
{
    WriteFile(folder / (name + ".qel"), files.qel);
    WriteFile(folder / (name + ".const"), files.constants);
    WriteFile(folder / (name + ".dat"), files.dat);
    // Must come before the geometry file, which cannot be created in a folder that is not there. A
    // folder left from an earlier call is no error.
    std::filesystem::create_directories(folder / (name + "_geometry"));
    // The 5 in the name is the last word of the kitchen movie's shape record; the two have to
    // agree for the shape to find its geometry.
    WriteFile(folder / (name + "_geometry") / "5.ru", files.geometry);
}

}  // namespace converters_test
