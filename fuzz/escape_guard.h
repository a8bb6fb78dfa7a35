// A file layer for the fuzz targets that keeps what is written in memory and ends the run as a
// finding the moment anything would be written outside the one folder a save was given.
#ifndef ORVKIT_FUZZ_ESCAPE_GUARD_H
#define ORVKIT_FUZZ_ESCAPE_GUARD_H

#include "file_system.h"

#include <map>
#include <string>

namespace orvkit::fuzz {

class EscapeGuard final : public tools::FileSystem {
public:
    // folder: the only place files may be created, in the form the tools are given it.
    explicit EscapeGuard(std::string folder) : folder_(std::move(folder)) {}

    std::unique_ptr<tools::OutputFile> Create(const std::string& path) override;
    std::unique_ptr<tools::NewOutputFile> CreateNew(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to, bool replace) override;
    bool Remove(const std::string& path) override;
    bool Copy(const std::string& from, const std::string& to) override;
    bool MakeDirectory(const std::string& path) override;
    bool Exists(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    std::optional<std::vector<std::string>> List(const std::string& folder,
                                                 std::string_view suffix) override;

private:
    // Aborts unless path names a file directly inside the folder.
    void Check(const std::string& path) const;

    std::string folder_;
    std::map<std::string, std::vector<std::uint8_t>> files_;
};

}  // namespace orvkit::fuzz

#endif
