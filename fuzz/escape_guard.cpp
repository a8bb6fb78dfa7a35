/*
 * Holds written files in a map from path to bytes. Calls that create, fill or remove an entry
 * first pass their target to Check, which ends the process on a bad path. Create and CreateNew
 * hand out writers that append straight to a map entry, so bytes can be read before Finish and the
 * guard must outlive its writers. Reads try the map, then the disk.
 */
#include "escape_guard.h"

#include "base/whole_file.h"

#include <cstdio>
#include <cstdlib>

namespace orvkit::fuzz {

namespace {

// The reference stays valid while other paths are added, since std::map does not move its entries,
// but not once this path is removed or renamed.
class MemoryFile final : public tools::OutputFile {
public:
    explicit MemoryFile(std::vector<std::uint8_t>& into) : into_(into) {}
    bool Write(const void* bytes, std::size_t count) override
    {
        const auto* data = static_cast<const std::uint8_t*>(bytes);
        into_.insert(into_.end(), data, data + count);
        return true;
    }
    bool Finish() override { return true; }

private:
    std::vector<std::uint8_t>& into_;
};

class MemoryNewFile final : public tools::NewOutputFile {
public:
    MemoryNewFile(EscapeGuard& guard, std::vector<std::uint8_t>& into) : guard_(guard), into_(into)
    {
    }
    bool Write(const void* bytes, std::size_t count) override
    {
        const auto* data = static_cast<const std::uint8_t*>(bytes);
        into_.insert(into_.end(), data, data + count);
        return true;
    }
    bool CopyFrom(const std::string& source, std::uint64_t offset, std::uint64_t count) override
    {
        const auto bytes = guard_.ReadAll(source);
        // Testing offset first keeps the subtraction from wrapping: with 10 bytes and offset 8, a
        // count of 3 exceeds the 2 left and nothing is appended.
        if (!bytes || offset > bytes->size() || count > bytes->size() - offset)
            return false;
        into_.insert(into_.end(), bytes->begin() + offset, bytes->begin() + offset + count);
        return true;
    }
    bool Finish() override { return true; }

private:
    EscapeGuard& guard_;
    std::vector<std::uint8_t>& into_;
};

}  // namespace

void EscapeGuard::Check(const std::string& path) const
{
    // The length test makes the leaf non-empty and the index valid. With folder /save, /save/a.png
    // passes, while /saves/a fails because an s stands where the separator must be.
    const bool inside = path.size() > folder_.size() + 1 && path.starts_with(folder_) &&
                        (path[folder_.size()] == '/' || path[folder_.size()] == '\\');
    const std::string leaf = inside ? path.substr(folder_.size() + 1) : std::string();
    if (!inside || leaf.find_first_of("/\\:") != std::string::npos || leaf == "." || leaf == "..") {
        std::fprintf(stderr, "write outside the save folder: %s\n", path.c_str());
        std::abort();
    }
}

std::unique_ptr<tools::OutputFile> EscapeGuard::Create(const std::string& path)
{
    Check(path);
    auto& file = files_[path];
    file.clear();
    return std::make_unique<MemoryFile>(file);
}

std::unique_ptr<tools::NewOutputFile> EscapeGuard::CreateNew(const std::string& path)
{
    Check(path);
    if (files_.count(path))
        return nullptr;
    return std::make_unique<MemoryNewFile>(*this, files_[path]);
}

std::optional<std::vector<std::uint8_t>> EscapeGuard::ReadAll(const std::string& path)
{
    if (const auto found = files_.find(path); found != files_.end())
        return found->second;
    return base::ReadWholeFile(path);
}

bool EscapeGuard::Rename(const std::string& from, const std::string& to, bool replace)
{
    Check(to);
    // The source needs no check, as every key passed Check when it was added; an outside path is
    // simply not found.
    const auto found = files_.find(from);
    if (found == files_.end() || (!replace && files_.count(to)))
        return false;
    // Erasing before storing lets a replacing rename of a path onto itself keep its bytes.
    auto bytes = std::move(found->second);
    files_.erase(found);
    files_[to] = std::move(bytes);
    return true;
}

bool EscapeGuard::Remove(const std::string& path)
{
    Check(path);
    return files_.erase(path) > 0;
}

bool EscapeGuard::Copy(const std::string& from, const std::string& to)
{
    Check(to);
    auto bytes = ReadAll(from);
    if (!bytes)
        return false;
    files_[to] = std::move(*bytes);
    return true;
}

// Nothing is recorded, and the folder itself aborts here, because Check wants a name below it.
bool EscapeGuard::MakeDirectory(const std::string& path)
{
    Check(path);
    return true;
}

bool EscapeGuard::Exists(const std::string& path)
{
    return path == folder_ || files_.count(path) > 0;
}

bool EscapeGuard::IsDirectory(const std::string& path)
{
    return path == folder_;
}

std::optional<std::vector<std::string>> EscapeGuard::List(const std::string&, std::string_view)
{
    return std::vector<std::string>();
}

}  // namespace orvkit::fuzz
