// Lays out movie and constant files by hand for the tests: bytes appended in the order written,
// offsets named by labels and filled in when the bytes are taken. The layout is the test's own,
// independent of the library's writer.
#ifndef CONVERTERS_QEL_ASSEMBLER_H
#define CONVERTERS_QEL_ASSEMBLER_H

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QelAssembler {
public:
    std::size_t Here() const { return bytes_.size(); }

    QelAssembler& Label(const std::string& name)
    {
        labels_[name] = uint32_t(bytes_.size());
        return *this;
    }
    // A u32 that will hold the offset of the label.
    QelAssembler& Ref(const std::string& name)
    {
        refs_.push_back({bytes_.size(), name});
        return U32(0);
    }
    // A u32 offset of the label, or 0 (absent) for no label.
    QelAssembler& RefOrZero(const std::string& name) { return name.empty() ? U32(0) : Ref(name); }
    QelAssembler& U8(uint8_t v)
    {
        bytes_.push_back(v);
        return *this;
    }
    QelAssembler& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    QelAssembler& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    QelAssembler& F32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    QelAssembler& Zeros(std::size_t n)
    {
        bytes_.insert(bytes_.end(), n, 0);
        return *this;
    }
    QelAssembler& Raw(std::string_view s)
    {
        for (char c : s)
            bytes_.push_back(uint8_t(c));
        return *this;
    }
    // A stored text: its characters and zero bytes to (length & ~3) + 4.
    QelAssembler& Text(std::string_view s)
    {
        return Raw(s).Zeros(((s.size() & ~std::size_t(3)) + 4) - s.size());
    }

    uint32_t Offset(const std::string& name) const
    {
        auto it = labels_.find(name);
        if (it == labels_.end())
            throw std::logic_error("no label " + name);
        return it->second;
    }

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out = bytes_;
        for (const auto& [at, name] : refs_) {
            const uint32_t v = Offset(name);
            for (int i = 0; i < 4; ++i)
                out[at + i] = uint8_t(v >> (8 * i));
        }
        return out;
    }

private:
    struct Reference {
        std::size_t at;
        std::string name;
    };
    std::vector<uint8_t> bytes_;
    std::map<std::string, uint32_t> labels_;
    std::vector<Reference> refs_;
};

#endif
