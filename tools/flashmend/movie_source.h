#pragma once
// The movie as the tag walk takes it: front to back, each tag's bytes in one piece. An
// uncompressed movie is the file as read; a compressed one is inflated as the walk reaches it,
// so that only the tag being rebuilt stands whole in memory, never the whole movie.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace orvkit::tools {

class MovieSource {
public:
    virtual ~MovieSource() = default;

    // The movie's length, as its header states it, and the walk's place in it.
    uint64_t length() const { return length_; }
    uint64_t remaining() const { return length_ - position_; }
    bool AtEnd() const { return position_ == length_; }

    // The bytes from the walk's place on, in one piece: at least `count` of them, or all that
    // are left when fewer are.
    virtual std::span<const uint8_t> Peek(size_t count) = 0;
    // Steps over bytes that Peek has shown.
    virtual void Consume(size_t count) = 0;
    // Once the walk has taken the whole movie: a compressed body must end exactly there.
    virtual void Finish() {}

protected:
    uint64_t length_ = 0;
    uint64_t position_ = 0;
};

// An uncompressed movie: the file itself, whatever its header says its length is.
class StoredMovie : public MovieSource {
public:
    explicit StoredMovie(std::span<const uint8_t> file) : file_(file) { length_ = file.size(); }
    std::span<const uint8_t> Peek(size_t) override { return file_.subspan(position_); }
    void Consume(size_t count) override { position_ += count; }

private:
    std::span<const uint8_t> file_;
};

// A CWS movie: the file's first 8 bytes with the signature made FWS, then its body inflated,
// which must fill exactly the length the header announces.
class InflatedMovie : public MovieSource {
public:
    explicit InflatedMovie(std::span<const uint8_t> file);
    ~InflatedMovie() override;
    InflatedMovie(const InflatedMovie&) = delete;
    InflatedMovie& operator=(const InflatedMovie&) = delete;

    std::span<const uint8_t> Peek(size_t count) override;
    void Consume(size_t count) override;
    void Finish() override;

private:
    size_t held() const { return end_ - begin_; }
    void Fill(size_t count);
    // One call of the inflater into the free end of the window.
    void Inflate();

    z_stream stream_{};
    std::unique_ptr<uint8_t[]> window_;
    size_t capacity_ = 0;
    size_t begin_ = 0;  // the walk's place in the window
    size_t end_ = 0;    // where the inflated bytes end
};

}  // namespace orvkit::tools
