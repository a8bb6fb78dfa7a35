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
    // Output written to the file as it grows. The first write that fails throws Failure
    // "<target>: cannot be written", so that a writer stops there rather than going on in vain.
    explicit TextOut(ReplacingFile& file);
    // Output written to an open stream as it grows; name is the stream's in the failure.
    TextOut(std::FILE* stream, std::string name) : stream_(stream), name_(std::move(name)) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    TextOut& operator<<(std::string_view text);
    TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }

    // Writes what is held to the file or stream; throws as a failed write does.
    void Flush();
    std::string Take() { return std::move(buffer_); }

private:
    ReplacingFile* file_ = nullptr;
    std::FILE* stream_ = nullptr;
    std::string name_;
    std::string buffer_;
};

// The text with every line feed turned into carriage return and line feed.
std::string WithCrLf(std::string_view text);

}  // namespace orvkit::base

#endif
