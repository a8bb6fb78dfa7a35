// Text output as the suite writes it on every platform: every line feed leaves as carriage return
// and line feed, into memory or into a file being replaced.
#ifndef ORVKIT_BASE_TEXT_OUT_H
#define ORVKIT_BASE_TEXT_OUT_H

#include <cstdio>
#include <string>
#include <string_view>

namespace orvkit::base {

class ReplacingFile;

class TextOut {
public:
    // Output collected in memory, taken with Take().
    TextOut() = default;
    // Output written to the file as it grows; Flush() reports whether all of it went.
    explicit TextOut(ReplacingFile& file) : file_(&file) {}
    // Output written to an open stream (standard output) as it grows.
    explicit TextOut(std::FILE* stream) : stream_(stream) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    TextOut& operator<<(std::string_view text);
    TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }

    // False once a write has failed; later output is dropped then.
    bool good() const { return !failed_; }
    bool Flush();
    std::string Take() { return std::move(buffer_); }

private:
    ReplacingFile* file_ = nullptr;
    std::FILE* stream_ = nullptr;
    std::string buffer_;
    bool failed_ = false;
};

// The text with every line feed turned into carriage return and line feed.
std::string WithCrLf(std::string_view text);

}  // namespace orvkit::base

#endif
