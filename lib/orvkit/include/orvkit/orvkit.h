// orvkit: the shared library of the Orvane modding suite.
//
// The one public header: the records shared by the library and the programs that link it, and
// the functions the library exports. Failure is reported by return values; nothing thrown ever
// leaves the library.
#ifndef ORVKIT_ORVKIT_H
#define ORVKIT_ORVKIT_H

#include <cstdint>

#if defined(_WIN32)
#  if defined(ORVKIT_BUILDING)
#    define ORVKIT_API __declspec(dllexport)
#  else
#    define ORVKIT_API __declspec(dllimport)
#  endif
#else
#  define ORVKIT_API __attribute__((visibility("default")))
// ===========================================================================================
// Qel movies: the movie model, the action encoder and the two movie writers.
// ===========================================================================================



// ===========================================================================================
// Asset access: file objects, .mub archives, asset streams, game paths, name hash, folder
// chooser.
// ===========================================================================================



#endif

// ===========================================================================================
// Qel movies: the movie model, the action encoder and the two movie writers.
// ===========================================================================================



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
    std::intptr_t handle;   // the platform's file handle; see isOpen
    bool isOpen;            // a descriptor of 0 is a valid file on POSIX
    uint32_t start;
    uint64_t position;      // absolute file position of the next Read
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
    uint32_t cursor;        // index into data; may lie past the end after a Seek
    uint32_t size;
};

// ---- .mub archives -------------------------------------------------------------------------
struct MubFile;

// One entry of an open archive. data is null until the entry is loaded; size is then the
// number of bytes it holds (the unpacked size of a packed entry). An entry of 100,000,000
// stored bytes or more stays on disk: data is then a DiskFileClass standing at the entry's
// first byte, and its Size is the archive's, so copy size bytes from it.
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
    std::vector<MubFileEntry> entries;   // entryCount entries in directory order
    std::unique_ptr<char[]> directory;   // the directory as stored; the names point into it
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
    const uint8_t* bytes = nullptr;   // the data the word points into
    uint32_t size = 0;                // bytes available there
    uint32_t offset = 0;              // where inside them the word points
};

// The loaded instance data of an asset. The bytes always stay in their stored (offset) form;
// relocation and linking are recorded beside them, word by word, and StreamResolveWord follows
// them. Shared by the stacking copies of one record.
struct LoadedAssetData {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    bool relocated = false;
    std::map<uint32_t, AssetWordTarget> words;   // by word offset in the data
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
    const AssetReference* refs = nullptr;   // refCount records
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
    FileClass* bin = nullptr;      // owned by the Manifest for a disk stream, else by the archive
    ManifestHeader header;
    std::vector<Asset> assets;     // header.assetCount records, in entry order
    std::vector<AssetReference> references;
    std::vector<ReferencedManifest> referencedManifests;
    std::vector<char> namePool;    // each pool ends with one extra zero byte
    std::vector<char> sourcePool;
    std::vector<uint8_t> importContents;
    std::vector<uint8_t> relocationContents;
    std::unique_ptr<FileClass> ownedBin;
    std::unique_ptr<AssetIndex> index;   // the assets by their ids
    ManifestStream();
    ~ManifestStream();
    ManifestStream(const ManifestStream&) = delete;
    ManifestStream& operator=(const ManifestStream&) = delete;
};

// An open stream or stack of streams. The newest stream is streams.back(); lookups search it
// only, and its assets without data carry copies of the records below.
struct ORVKIT_API Manifest {
    std::vector<std::unique_ptr<ManifestStream>> streams;   // oldest first
    std::vector<MubFile*> archives;                         // opened for streams, oldest first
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
// null when there is none. size, when given, receives its length.
ORVKIT_API uint8_t* StreamGetCdata(Asset* asset, Manifest* manifest, uint32_t* size = nullptr);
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
ORVKIT_API uint32_t ComputeOrvHash(const char* bytes, int length);

// Asks for a folder (owner is the window handle, or null). 1 when a folder was chosen and
// written to out (size bytes, at least 260, zero-filled behind the path), else 0.
ORVKIT_API int XBrowseForFolder(void* owner, const char* initial, char* out, unsigned long size);

#endif
