// orvkit: the shared library of the Orvane modding suite.
//
// The one public header: the records shared by the library and the programs that link it, and
// the functions the library exports. Failure is reported by return values; nothing thrown ever
// leaves the library.
#ifndef ORVKIT_ORVKIT_H
#define ORVKIT_ORVKIT_H

#include <cstdint>

#if defined(_WIN32)
#if defined(ORVKIT_BUILDING)
#define ORVKIT_API __declspec(dllexport)
#else
#define ORVKIT_API __declspec(dllimport)
#endif
#else
#define ORVKIT_API __attribute__((visibility("default")))
#endif

// ===========================================================================================
// Qel movies: the movie model, the action encoder and the two movie writers.
// ===========================================================================================

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The window handle type of the system, declared as the system's own headers declare it, so
// that this header needs none of them. Other systems have no such windows; the handle is opaque.
struct HWND__;
typedef HWND__* HWND;

// The movie model. Every record is created with every count 0, every list empty, every pointer
// null and every number 0; the builder then sets the kind, the signature and the fields it means
// to give a value. Every list has its count beside it; the writers walk a list by its count. A
// record owns everything it points to, so releasing the root releases the whole tree.
// Texts that may be absent are std::optional; the others are always present.

enum class CharacterKind : std::uint32_t {
    Shape = 1,
    EditText = 2,
    Font = 3,
    Button = 4,
    Sprite = 5,
    Image = 7,
    Morph = 8,
    Movie = 9,
    StaticText = 10,
};

enum class FrameItemKind : std::uint32_t {
    ActionItem = 1,
    FrameLabel = 2,
    PlaceObject = 3,
    RemoveObject = 4,
    BackgroundColor = 5,
    InitAction = 8,
};

// Opcode numbers. Only the low 8 bits of a value are ever written; values without a name here
// are opcodes too and are passed as static_cast<action_type>(n).
enum class action_type : std::uint32_t {
    ActionEnd = 0x00,
    ActionNextFrame = 0x04,
    ActionPrevFrame = 0x05,
    ActionPlay = 0x06,
    ActionStop = 0x07,
    ActionToggleQuality = 0x08,
    ActionStopSounds = 0x09,
    ActionAdd = 0x0A,
    ActionSubtract = 0x0B,
    ActionMultiply = 0x0C,
    ActionDivide = 0x0D,
    ActionEqual = 0x0E,
    ActionLessThan = 0x0F,
    ActionLogicalAnd = 0x10,
    ActionLogicalOr = 0x11,
    ActionLogicalNot = 0x12,
    ActionStringEq = 0x13,
    ActionStringLength = 0x14,
    ActionSubString = 0x15,
    ActionPop = 0x17,
    ActionInt = 0x18,
    ActionGetVariable = 0x1C,
    ActionSetVariable = 0x1D,
    ActionSetTargetExpression = 0x20,
    ActionStringConcat = 0x21,
    ActionGetProperty = 0x22,
    ActionSetProperty = 0x23,
    ActionDuplicateClip = 0x24,
    ActionRemoveClip = 0x25,
    ActionTrace = 0x26,
    ActionStartDrag = 0x27,
    ActionStopDrag = 0x28,
    ActionStringCompare = 0x29,
    ActionThrow = 0x2A,
    ActionCastOp = 0x2B,
    ActionImplementsOp = 0x2C,
    ActionRandom = 0x30,
    ActionMBLength = 0x31,
    ActionOrd = 0x32,
    AcrionChr = 0x33,
    ActionGetTimer = 0x34,
    ActionMBSubString = 0x35,
    ActionMBOrd = 0x36,
    ActionMBChr = 0x37,
    ActionDelete = 0x3A,
    ActionDelete2 = 0x3B,
    ActionDefineLocal = 0x3C,
    ActionCallFunction = 0x3D,
    ActionReturn = 0x3E,
    ActionModulo = 0x3F,
    ActionNew = 0x40,
    ActionVar = 0x41,
    ActionInitArray = 0x42,
    ActionInitObject = 0x43,
    ActionTypeOf = 0x44,
    ActionTargetPath = 0x45,
    ActionEnumerate = 0x46,
    ActionNewAdd = 0x47,
    ActionNewLessThan = 0x48,
    ActionNewEquals = 0x49,
    ActionToNumber = 0x4A,
    ActionToString = 0x4B,
    ActionDup = 0x4C,
    ActionSwap = 0x4D,
    ActionGetMember = 0x4E,
    ActionSetMember = 0x4F,
    ActionIncrement = 0x50,
    ActionDecrement = 0x51,
    ActionCallMethod = 0x52,
    ActionNewMethod = 0x53,
    ActionInstanceOf = 0x54,
    ActionEnum2 = 0x55,
    ZelUnknownAction56 = 0x56,
    ZelUnknownAction58 = 0x58,
    ZelPushZero = 0x59,
    ZelPushOne = 0x5A,
    ZelCallFunctionPop = 0x5B,
    ZelCallFunction = 0x5C,
    ZelCAllMethodPop = 0x5D,
    ZelCallMethod = 0x5E,
    ActionBitwiseAnd = 0x60,
    ActionBitwiseOr = 0x61,
    ActionBitwiseXor = 0x62,
    ActionShiftLeft = 0x63,
    ActionShiftRight = 0x64,
    ActionShiftRight2 = 0x65,
    ActionStrictEq = 0x66,
    ActionGreater = 0x67,
    ActionStringGreater = 0x68,
    ActionExtends = 0x69,
    ZelPushThis = 0x70,
    ZelPushGlobal = 0x71,
    ZelZeroVariable = 0x72,
    ZelPushTrue = 0x73,
    ZelPushFalse = 0x74,
    ZelPushNull = 0x75,
    ZelPushUndefined = 0x76,
    ActionGotoFrame = 0x81,
    ActionGetURL = 0x83,
    ActionSetRegister = 0x87,
    ActionConstantPool = 0x88,
    ActionWaitForFrame = 0x8A,
    ActionSetTarget = 0x8B,
    ActionGotoLabel = 0x8C,
    ActionWaitForFrameExpression = 0x8D,
    ActionDefineFunction2 = 0x8E,
    ActionTry = 0x8F,
    ActionWith = 0x94,
    ActionPushData = 0x96,
    ActionBranchAlways = 0x99,
    ActionGetURL2 = 0x9A,
    ActionDefineFunction = 0x9B,
    ActionBranchIfTrue = 0x9D,
    ActionCallFrame = 0x9E,
    ActionGotoExpression = 0x9F,
    ZelPushString = 0xA1,
    ZelPushConstant = 0xA2,
    ZelPushWordConstant = 0xA3,
    ZelGetStringVar = 0xA4,
    ZelGetStringMember = 0xA5,
    ZelSetStringVar = 0xA6,
    ZelSetStringMember = 0xA7,
    ZelPushValueOfVar = 0xAE,
    ZelGetNamedMember = 0xAF,
    ZelCallNamedFunctionPop = 0xB0,
    ZelCallNamedFunction = 0xB1,
    ZelCallNamedMethodPop = 0xB2,
    ZelCallNamedMethod = 0xB3,
    ZelPushFloat = 0xB4,
    ZelPushByte = 0xB5,
    ZelPushShort = 0xB6,
    ZelPushLong = 0xB7,
    ZelBranchIfFalse = 0xB8,
    ZelPushRegister = 0xB9,
};

struct ActionString {
    std::uint32_t position = 0;  // of the 4-byte text slot inside the block
    std::string text;            // the action function's own copy
};

struct ActionPushData {
    std::uint32_t position = 0;  // of the push-table slot, set by AddPushDataAction
    std::uint32_t count = 0;
    std::vector<std::uint32_t> values;  // indices into QelConstData::items
};

struct ActionDefineFunction {
    std::uint32_t position = 0;  // of the name-list slot, set by AddDefineFunctionAction
    std::uint32_t count = 0;
    std::vector<std::string> names;
};

struct ActionRegisterParam {
    std::uint32_t reg = 0;
    std::string name;
};

struct ActionDefineFunction2 {
    std::uint32_t position = 0;  // of the register-list slot, set by AddDefineFunction2Action
    std::uint32_t count = 0;
    std::vector<std::unique_ptr<ActionRegisterParam>> params;
};

// One encoded action list: one action block of the .qel file.
struct ActionBytes {
    std::uint32_t byteCount = 0;
    std::vector<std::uint8_t> bytes;  // appended to only by the action functions
    std::uint32_t constantCount = 0;
    std::vector<std::uint32_t> constants;  // indices into QelConstData::items
    std::uint32_t stringCount = 0;
    std::vector<std::unique_ptr<ActionString>> strings;  // recorded by the action functions
    std::uint32_t pushDataCount = 0;
    std::vector<std::unique_ptr<ActionPushData>> pushData;
    std::uint32_t defineFunction2Count = 0;
    std::vector<std::unique_ptr<ActionDefineFunction2>> defineFunctions2;
    std::uint32_t defineFunctionCount = 0;
    std::vector<std::unique_ptr<ActionDefineFunction>> defineFunctions;
};

// Frame items: the common head, then one record per kind.
struct FrameItem {
    FrameItemKind kind{};
    virtual ~FrameItem() = default;
};

struct ActionItem : FrameItem {
    ActionBytes actions;
};

struct FrameLabel : FrameItem {
    std::string label;
    std::uint32_t flags = 0;
    std::uint32_t frame = 0;
};

struct ClipAction {
    std::uint32_t flags = 0;
    std::uint32_t flags2 = 0;
    std::unique_ptr<ActionItem> actionItem;  // its kind is not used
};

struct ClipActionList {
    std::uint32_t count = 0;
    std::vector<std::unique_ptr<ClipAction>> clipActions;
};

struct PlaceObject : FrameItem {
    std::uint32_t flags = 0;
    std::uint32_t depth = 0;
    std::uint32_t character = 0;
    float rotm00 = 0, rotm01 = 0, rotm10 = 0, rotm11 = 0;
    float tx = 0, ty = 0;
    std::uint32_t color = 0;
    std::uint32_t unknown = 0;
    float ratio = 0;
    std::optional<std::string> name;
    std::uint32_t clipdepth = 0;
    std::unique_ptr<ClipActionList> clipActionList;
};

struct RemoveObject : FrameItem {
    std::uint32_t depth = 0;
};

struct BackgroundColor : FrameItem {
    std::uint32_t color = 0;
};

struct InitAction : FrameItem {
    std::uint32_t sprite = 0;
    ActionBytes actions;
};

struct Frame {
    std::uint32_t itemCount = 0;
    std::vector<std::unique_ptr<FrameItem>> items;
};

// Characters: the common head, then one record per kind. A Character of its own stands for a
// kind that has no record.
struct Character {
    CharacterKind kind{};
    std::uint32_t signature = 0;
    virtual ~Character() = default;
};

struct Shape : Character {
    float top = 0, left = 0, bottom = 0, right = 0;
    std::uint32_t geometry = 0;
};

struct EditText : Character {
    float top = 0, left = 0, bottom = 0, right = 0;
    std::uint32_t font = 0;
    std::uint32_t alignment = 0;
    std::uint32_t color = 0;
    float height = 0;
    std::uint32_t readonly = 0;
    std::uint32_t multiline = 0;
    std::uint32_t wordwrap = 0;
    std::optional<std::string> text;
    std::optional<std::string> variable;
};

struct Font : Character {
    std::string name;
    std::uint32_t glyphCount = 0;
    std::vector<std::uint32_t> glyphs;
};

struct ButtonVertex {
    float x = 0, y = 0;
};

struct ButtonTriangle {
    std::uint16_t v1 = 0, v2 = 0, v3 = 0;
};

struct ButtonRecord {
    std::uint32_t flags = 0;
    std::uint32_t character = 0;
    std::uint32_t depth = 0;
    float rotm00 = 0, rotm01 = 0, rotm10 = 0, rotm11 = 0;
    float tx = 0, ty = 0;
    float red = 0, green = 0, blue = 0, alpha = 0;
    float u1 = 0, u2 = 0, u3 = 0, u4 = 0;
};

struct ButtonAction {
    std::uint32_t flags = 0;
    std::unique_ptr<ActionItem> actionItem;  // its kind is not used
};

struct Button : Character {
    std::uint32_t unknown = 0;
    float top = 0, left = 0, bottom = 0, right = 0;
    std::uint32_t triangleCount = 0;  // stands before vertexCount, as in the file
    std::uint32_t vertexCount = 0;
    std::vector<std::unique_ptr<ButtonVertex>> vertices;
    std::vector<std::unique_ptr<ButtonTriangle>> triangles;
    std::uint32_t recordCount = 0;
    std::vector<std::unique_ptr<ButtonRecord>> records;
    std::uint32_t actionCount = 0;
    std::vector<std::unique_ptr<ButtonAction>> actions;
    std::uint32_t unknown2 = 0;
};

struct Sprite : Character {
    std::uint32_t frameCount = 0;
    std::vector<std::unique_ptr<Frame>> frames;  // a null entry is a frame without items
    std::uint32_t reserved = 0;
};

struct Image : Character {
    std::uint32_t image = 0;
};

struct Morph : Character {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

struct TextGlyph {
    std::uint32_t index = 0;
    std::int32_t advance = 0;
};

struct TextRecord {
    std::uint32_t font = 0;
    float red = 0, green = 0, blue = 0, alpha = 0;
    float u1 = 0, u2 = 0, u3 = 0, u4 = 0;
    float tx = 0, ty = 0;
    float height = 0;
    std::uint32_t glyphCount = 0;
    std::vector<std::unique_ptr<TextGlyph>> glyphs;
};

struct StaticText : Character {
    float top = 0, left = 0, bottom = 0, right = 0;
    float rotm00 = 0, rotm01 = 0, rotm10 = 0, rotm11 = 0;
    float tx = 0, ty = 0;
    std::uint32_t recordCount = 0;
    std::vector<std::unique_ptr<TextRecord>> records;
};

struct Import {
    std::string movie;
    std::string name;
    std::uint32_t character = 0;
    std::uint32_t reserved = 0;
};

struct Export {
    std::string name;
    std::uint32_t character = 0;
};

// The root of a movie, itself character 0. Slot 0 of characters holds the movie itself; every
// other non-null entry is owned by the movie and released with it. A null entry is an empty slot.
struct Movie : Character {
    std::uint32_t frameCount = 0;
    std::vector<std::unique_ptr<Frame>> frames;  // a null entry is a frame without items
    std::uint32_t reserved1 = 0;
    std::uint32_t characterCount = 0;
    std::vector<Character*> characters;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t unknown = 0;
    std::uint32_t importCount = 0;
    std::vector<std::unique_ptr<Import>> imports;
    std::uint32_t exportCount = 0;
    std::vector<std::unique_ptr<Export>> exports;
    std::uint32_t reserved2 = 0;

    Movie() = default;
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;
    ~Movie() override
    {
        for (Character* character : characters)
            if (character != this)
                delete character;
    }
};

// One constant of a .const file: a text when type is 1 (which may be absent), else a number.
struct QelConstItem {
    std::uint32_t type = 0;
    std::uint32_t value = 0;          // the value of an item whose type is not 1
    std::optional<std::string> text;  // the value of an item of type 1
};

struct QelConstData {
    std::uint32_t movieOffset = 0;  // of the Movie record inside the matching .qel file
    std::uint32_t itemCount = 0;
    std::vector<std::unique_ptr<QelConstItem>> items;
};

// The action functions append one encoded action to the block. They validate nothing and
// report nothing; a null text is taken as the empty text, and a null block or record leaves
// everything unchanged. Only the low 8 bits of the opcode and the low 32 bits of a long value
// are written.
ORVKIT_API void AddAction(action_type type, ActionBytes* actions) noexcept;
ORVKIT_API void AddByteAction(action_type type, ActionBytes* actions, unsigned char value) noexcept;
ORVKIT_API void AddShortAction(action_type type, ActionBytes* actions,
                               unsigned short value) noexcept;
ORVKIT_API void AddIntAction(action_type type, ActionBytes* actions, int value) noexcept;
ORVKIT_API void AddLongAction(action_type type, ActionBytes* actions, unsigned long value) noexcept;
ORVKIT_API void AddFloatAction(action_type type, ActionBytes* actions, float value) noexcept;
ORVKIT_API void AddStringAction(action_type type, ActionBytes* actions, const char* text) noexcept;
ORVKIT_API void AddURLAction(action_type type, ActionBytes* actions, const char* address,
                             const char* target) noexcept;
ORVKIT_API void AddConstantPoolAction(action_type type, ActionBytes* actions,
                                      unsigned int count) noexcept;
ORVKIT_API void AddPushDataAction(action_type type, ActionBytes* actions,
                                  ActionPushData* pushData) noexcept;
ORVKIT_API void AddDefineFunctionAction(action_type type, ActionBytes* actions,
                                        ActionDefineFunction* function, unsigned int size,
                                        const char* name) noexcept;
ORVKIT_API void AddDefineFunction2Action(action_type type, ActionBytes* actions,
                                         ActionDefineFunction2* function, unsigned int flags,
                                         unsigned int size, const char* name) noexcept;

// The movie writers. Each builds the whole file in memory and replaces the file at path only
// when all of it was written; on any failure the previous file stays as it was. A model whose
// counts exceed their lists, whose lists hold null entries where none may be, whose slots lie
// outside their blocks or whose file would not fit 32-bit offsets is not written at all.
ORVKIT_API void GenerateQelConstFile(QelConstData* data, const char* path) noexcept;
ORVKIT_API void GenerateQelQelFile(Movie* movie, const char* path) noexcept;

// ===========================================================================================
// Asset access: file objects, .mub archives, asset streams, game paths, name hash, folder
// chooser.
// ===========================================================================================

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

// ---- File objects --------------------------------------------------------------------------
// The read-only file interface behind stream data files and archive entries. Positions, counts
// and sizes are 32-bit; a file object covers at most 4 GiB - 1 bytes. Arrays returned by ReadAll
// belong to the caller, who releases them with delete[].
class ORVKIT_API FileClass {
public:
    virtual ~FileClass();
    virtual uint32_t Size() = 0;
    virtual void Seek(uint32_t position) = 0;
    virtual void Read(void* buffer, uint32_t count) = 0;
    virtual uint8_t* ReadAll() = 0;
    virtual bool IsOpen() = 0;
};

// A disk file read from a start offset: Seek positions count from start, Size is the whole
// file's. A file that cannot be opened (or is no regular file) gives an object that is not
// open; a failed read closes it.
class ORVKIT_API DiskFileClass : public FileClass {
public:
    DiskFileClass(const char* path, uint32_t start);
    ~DiskFileClass() override;
    DiskFileClass(const DiskFileClass&) = delete;
    DiskFileClass& operator=(const DiskFileClass&) = delete;

    uint32_t Size() override;
    void Seek(uint32_t position) override;
    void Read(void* buffer, uint32_t count) override;
    uint8_t* ReadAll() override;
    bool IsOpen() override;

private:
    std::intptr_t handle;  // the platform's file handle; see isOpen
    bool isOpen;           // a descriptor of 0 is a valid file on POSIX
    uint32_t start;
    uint64_t position;  // absolute file position of the next Read
};

// An owned memory block (allocated with new[]), read through a cursor.
class ORVKIT_API MemFileClass : public FileClass {
public:
    MemFileClass(uint8_t* block, uint32_t size);
    ~MemFileClass() override;
    MemFileClass(const MemFileClass&) = delete;
    MemFileClass& operator=(const MemFileClass&) = delete;

    uint32_t Size() override;
    void Seek(uint32_t position) override;
    void Read(void* buffer, uint32_t count) override;
    uint8_t* ReadAll() override;
    bool IsOpen() override;

private:
    uint8_t* data;
    uint32_t cursor;  // index into data; may lie past the end after a Seek
    uint32_t size;
};

// ---- .mub archives -------------------------------------------------------------------------
struct MubFile;

// One entry of an open archive. data is null until the entry is loaded; size is then the
// number of bytes it holds (the unpacked size of a packed entry). A packed entry is unpacked into
// memory; a stored one is read from the archive's file when it is read, and holds no copy. An
// entry of 100,000,000 stored bytes or more is a DiskFileClass of its own standing at the
// entry's first byte, and its Size is the archive's, so copy size bytes from it. A caller done
// with an entry may release its data (data.reset()); the next load makes it anew.
struct MubFileEntry {
    std::unique_ptr<FileClass> data;
    MubFile* owner = nullptr;
    uint32_t offset = 0;
    uint32_t storedSize = 0;
    uint32_t size = 0;
    const char* name = "";  // relative path with '\' separators, as stored
};

struct MubFile {
    std::unique_ptr<DiskFileClass> file;
    std::string path;
    uint8_t magic[4] = {};
    uint32_t entryCount = 0;
    std::vector<MubFileEntry> entries;  // entryCount entries in directory order
    std::unique_ptr<char[]> directory;  // the directory as stored; the names point into it
};

// Null when the file is no archive (or its directory cannot be held).
ORVKIT_API MubFile* MubOpen(const char* path);
ORVKIT_API unsigned MubGetNumElements(MubFile* archive);
// Null for an index outside 0 .. entryCount - 1.
ORVKIT_API const char* MubGetFilename(MubFile* archive, int index);
// The entry, loaded; null for an index out of range, an entry that reaches past the end of the
// archive, or packed data that cannot be unpacked.
ORVKIT_API MubFileEntry* MubLoadEntry(MubFile* archive, int index);
// The first entry whose name equals name ignoring ASCII letter case, loaded; null when none.
ORVKIT_API MubFileEntry* MubLoadEntryByName(MubFile* archive, const char* name);
ORVKIT_API void MubClose(MubFile* archive);

// ---- Asset streams: file records -----------------------------------------------------------
constexpr uint32_t ManifestHeaderSize = 48;
constexpr uint32_t ManifestSchemaValue = 0x0A979693;
// StreamParseImports neither loads nor links a referenced asset of this type.
constexpr uint32_t UnlinkedArtAssetType = 0xE3181C04;

// The 48-byte head of a .manifest file, field by field.
struct ManifestHeader {
    uint8_t byte0 = 0;
    uint8_t byte1 = 0;
    uint16_t version = 0;
    uint32_t stamp = 0;
    uint32_t schema = 0;
    uint32_t assetCount = 0;
    uint32_t totalInstanceBytes = 0;
    uint32_t largestInstanceSize = 0;
    uint32_t largestRelocSize = 0;
    uint32_t largestImportsSize = 0;
    uint32_t referencePoolBytes = 0;
    uint32_t referencedManifestBytes = 0;
    uint32_t namePoolBytes = 0;
    uint32_t sourcePoolBytes = 0;
};

// One entry of a .manifest file: 44 bytes, or 48 (with extra) in versions 6 and 256.
struct ManifestAssetEntry {
    uint32_t typeId = 0;
    uint32_t instanceId = 0;
    uint32_t typeHash = 0;
    uint32_t instanceHash = 0;
    uint32_t refOffset = 0;
    uint32_t refCount = 0;
    uint32_t nameOffset = 0;
    uint32_t sourceOffset = 0;
    uint32_t instanceSize = 0;
    uint32_t relocSize = 0;
    uint32_t importsSize = 0;
    uint32_t extra = 0;
};

// One element of the reference pool: the asset referred to.
struct AssetReference {
    uint32_t typeId = 0;
    uint32_t instanceId = 0;
};

// One record of the referenced-manifest pool. isFlagged: the stored kind byte was not 1. A last
// record that lacks its zero byte keeps the name up to the pool's end.
struct ReferencedManifest {
    bool isFlagged = false;
    std::string name;
};

// ---- Asset streams: the reader -------------------------------------------------------------
struct Manifest;

// Where a relocated or linked word of loaded data points.
struct AssetWordTarget {
    const uint8_t* bytes = nullptr;  // the data the word points into
    uint32_t size = 0;               // bytes available there
    uint32_t offset = 0;             // where inside them the word points
};

// The loaded instance data of an asset. The bytes always stay in their stored (offset) form;
// relocation and linking are recorded beside them, word by word, and StreamResolveWord follows
// them. Shared by the stacking copies of one record.
struct LoadedAssetData {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    bool relocated = false;
    std::map<uint32_t, AssetWordTarget> words;  // by word offset in the data
};

// One asset of an open stream. refs, name and source point into the pools of the stream the
// record came from; name and source are always zero-terminated texts ("" when absent).
// binPosition is where the data starts in file (the .bin); once loaded, data holds the bytes.
// A record copied from a lower stream keeps that stream's file, pools and base path.
struct Asset {
    FileClass* file = nullptr;
    uint32_t typeId = 0;
    uint32_t instanceId = 0;
    uint32_t typeHash = 0;
    uint32_t instanceHash = 0;
    uint32_t refOffset = 0;
    uint32_t refCount = 0;
    uint32_t nameOffset = 0;
    uint32_t sourceOffset = 0;
    uint32_t instanceSize = 0;
    uint32_t relocSize = 0;
    uint32_t importsSize = 0;
    uint32_t extra = 0;
    const AssetReference* refs = nullptr;  // refCount records
    const char* name = "";
    const char* source = "";
    const char* streamBase = "";
    bool loaded = false;
    uint32_t binPosition = 0;
    const uint8_t* data = nullptr;          // instanceSize bytes once loaded
    const uint8_t* relo = nullptr;          // relocSize bytes
    const uint8_t* imports = nullptr;       // importsSize bytes
    LoadedAssetData* loadedData = nullptr;  // owned by owner
    Manifest* owner = nullptr;
};

class AssetIndex;

// One stream of a Manifest: the Manifest's parallel lists hold one of these per stream.
struct ORVKIT_API ManifestStream {
    std::string basePath;
    FileClass* bin = nullptr;  // owned by the Manifest for a disk stream, else by the archive
    ManifestHeader header;
    std::vector<Asset> assets;  // header.assetCount records, in entry order
    std::vector<AssetReference> references;
    std::vector<ReferencedManifest> referencedManifests;
    std::vector<char> namePool;  // each pool ends with one extra zero byte
    std::vector<char> sourcePool;
    std::vector<uint8_t> importContents;
    std::vector<uint8_t> relocationContents;
    std::unique_ptr<FileClass> ownedBin;
    std::unique_ptr<AssetIndex> index;  // the assets by their ids
    ManifestStream();
    ~ManifestStream();
    ManifestStream(const ManifestStream&) = delete;
    ManifestStream& operator=(const ManifestStream&) = delete;
};

// An open stream or stack of streams. The newest stream is streams.back(); lookups search it
// only, and its assets without data carry copies of the records below.
struct ORVKIT_API Manifest {
    std::vector<std::unique_ptr<ManifestStream>> streams;  // oldest first
    std::vector<MubFile*> archives;                        // opened for streams, oldest first
    std::vector<std::unique_ptr<LoadedAssetData>> loadedData;
    Manifest();
    ~Manifest();
    Manifest(const Manifest&) = delete;
    Manifest& operator=(const Manifest&) = delete;
};

// The stream being written (streamfuse): the header, the records in output order and the
// referenced-manifest records. data, relo and imports are not owned: whoever fills a record
// keeps those bytes alive while the manifest is written.
struct OutputAssetRecord {
    uint32_t typeId = 0;
    uint32_t instanceId = 0;
    uint32_t typeHash = 0;
    uint32_t instanceHash = 0;
    uint32_t refOffset = 0;
    uint32_t refCount = 0;
    uint32_t nameOffset = 0;
    uint32_t sourceOffset = 0;
    uint32_t instanceSize = 0;
    uint32_t relocSize = 0;
    uint32_t importsSize = 0;
    uint32_t extra = 0;
    std::vector<AssetReference> refs;
    std::string name;
    std::string source;
    const uint8_t* data = nullptr;
    const uint8_t* relo = nullptr;
    const uint8_t* imports = nullptr;
};

struct OutputManifest {
    ManifestHeader header;
    std::vector<OutputAssetRecord*> assets;
    std::vector<ReferencedManifest> referencedManifests;
};

// Opens the stream base (no extension) from disk, or from the archive at archive when that is
// not null, as the newest stream of manifest (a new Manifest when null). Null on failure; a
// given Manifest then keeps exactly the streams it had.
ORVKIT_API Manifest* StreamOpen(const char* base, const char* archive, Manifest* manifest);
// True when the data is in memory (now or before); false for an asset without data.
ORVKIT_API bool StreamLoad(Asset* asset);
// Records the words named by the relocation block as pointing into the asset's own data; once
// per loaded buffer. The bytes are left as stored.
ORVKIT_API void StreamParseRelocations(Asset* asset);
// Relocates a loaded asset and links it, recursively, to what it references: 1, or 0 when a
// referenced asset is missing from the newest stream.
ORVKIT_API int StreamParseImports(Asset* asset, Manifest* manifest);
// The bytes that the word at wordOffset of a loaded asset's data points at once relocated or
// linked, when length bytes are there; null for a word that is neither, or points elsewhere.
ORVKIT_API const uint8_t* StreamResolveWord(const Asset* asset, uint32_t wordOffset,
                                            uint32_t length);
// The first asset of the newest stream with both ids; null when none.
ORVKIT_API Asset* StreamFindAsset(Manifest* manifest, unsigned typeId, unsigned instanceId);
// The asset's side file as a new array (delete[]), from the stream's archives or else from disk;
// null when there is none.
ORVKIT_API uint8_t* StreamGetCdata(Asset* asset, Manifest* manifest);
// The same, with its length in size (0 when there is none): the array alone does not tell how
// much of it there is, and StreamGetCdataSize does not look at side files on disk.
ORVKIT_API uint8_t* StreamGetCdataWithSize(Asset* asset, Manifest* manifest, uint32_t* size);
// The size of the asset's side file in the stream's archives; 0 when no archive holds it.
ORVKIT_API unsigned StreamGetCdataSize(Asset* asset, Manifest* manifest);
ORVKIT_API void StreamClose(Manifest* manifest);
ORVKIT_API bool OutputAssetExists(OutputManifest* output, unsigned typeId, unsigned instanceId);

// ---- Game paths, name hash, folder chooser -------------------------------------------------
// Each writes a zero-terminated text of at most size bytes into dest. With the game's key
// missing, dest of GetInstallPath, GetLanguage and GetSDKPath keeps what it held.
ORVKIT_API void GetInstallPath(char* dest, unsigned long size);
ORVKIT_API void GetLanguage(char* dest, unsigned long size);
ORVKIT_API void GetMapPath(char* dest, unsigned long size);
ORVKIT_API void GetModPath(char* dest, unsigned long size);
// Asks for the mod kit's folder the first time and stores the answer.
ORVKIT_API void GetSDKPath(char* dest, unsigned long size);

// The asset-name hash; the asset type ids are hashes of the type names.
ORVKIT_API unsigned long ComputeOrvHash(const char* bytes, int length);

// Asks for a folder (owner is the window handle, or null). 1 when a folder was chosen and
// written to out (size bytes, at least 260, zero-filled behind the path), else 0.
ORVKIT_API int XBrowseForFolder(HWND owner, const char* initial, char* out, unsigned long size);

#endif
