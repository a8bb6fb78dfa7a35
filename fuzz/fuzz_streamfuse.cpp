// streamfuse's merge: a stream and a folder of loose files of any names and contents, merged
// through the real file system behind a layer that ends the run at any change outside the
// scratch folder. The input holds the stream's four files, then up to four loose files as
// (name, bytes) pairs.
#include "fuse.h"
#include "fuzz_input.h"

#include "base/native_path.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class ScratchGuard final : public orvkit::tools::FileSystem {
public:
    explicit ScratchGuard(fs::path root) : root_(std::move(root)) {}

    std::unique_ptr<orvkit::tools::OutputFile> Create(const std::string& path) override
    {
        Check(path);
        return real().Create(path);
    }
    std::unique_ptr<orvkit::tools::NewOutputFile> CreateNew(const std::string& path) override
    {
        Check(path);
        return real().CreateNew(path);
    }
    std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) override
    {
        return real().ReadAll(path);
    }
    bool Rename(const std::string& from, const std::string& to, bool replace) override
    {
        Check(from);
        Check(to);
        return real().Rename(from, to, replace);
    }
    bool Remove(const std::string& path) override
    {
        Check(path);
        return real().Remove(path);
    }
    bool Copy(const std::string& from, const std::string& to) override
    {
        Check(to);
        return real().Copy(from, to);
    }
    bool MakeDirectory(const std::string& path) override
    {
        Check(path);
        return real().MakeDirectory(path);
    }
    bool Exists(const std::string& path) override { return real().Exists(path); }
    bool IsDirectory(const std::string& path) override { return real().IsDirectory(path); }
    std::optional<std::vector<std::string>> List(const std::string& folder,
                                                 std::string_view suffix) override
    {
        return real().List(folder, suffix);
    }

private:
    static orvkit::tools::FileSystem& real() { return orvkit::tools::RealFileSystem(); }

    // Aborts unless the path, as the file system reads it, lies inside the scratch folder.
    void Check(const std::string& path) const
    {
        const fs::path normal = orvkit::base::NativePath(path).lexically_normal();
        const fs::path relative = normal.lexically_relative(root_);
        if (relative.empty() || *relative.begin() == "..") {
            std::fprintf(stderr, "change outside the scratch folder: %s\n", path.c_str());
            std::abort();
        }
    }

    fs::path root_;
};

void Put(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = orvkit::fuzz::SplitParts(data, size, 12);
    const fs::path root = orvkit::fuzz::ScratchFolder() / "merge";
    fs::remove_all(root);
    fs::create_directories(root / "stream" / "cdata");
    fs::create_directories(root / "loose");
    static const char* const Suffixes[] = {".manifest", ".bin", ".imp", ".relo"};
    for (std::size_t i = 0; i < 4; ++i)
        Put(root / "stream" / (std::string("s") + Suffixes[i]), parts[i]);
    for (std::size_t i = 4; i + 1 < parts.size(); i += 2) {
        // Any name the system can hold as one folder entry; a '\' stays in it.
        const std::string name(reinterpret_cast<const char*>(parts[i].data()), parts[i].size());
        if (name.empty() || name.size() > 200 || name == "." || name == ".." ||
            name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            continue;
        Put(root / "loose" / name, parts[i + 1]);
    }
    ScratchGuard files(root);
    std::ostringstream out, err;
    orvkit::tools::RunStreamFuse((root / "stream" / "s").string(), (root / "loose").string(), files,
                                 out, err);
    return 0;
}
