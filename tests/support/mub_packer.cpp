/*
 * Packs bytes as commands that carry literals or copy earlier data. Run walks the input, finds the
 * longest match among recent positions with the same three-byte hash and hands it to SendMatch,
 * which first flushes waiting literals in runs. The index pending marks where unsent literals
 * begin; both senders move it forward, and up to three leftovers travel with the next command.
 */
#include "support/mub_packer.h"

#include <algorithm>

namespace orvtest {

namespace {

constexpr size_t LongestDistance = 131072;
constexpr size_t LongestMatch = 1028;
constexpr int ChainSteps = 16;
constexpr size_t HashBits = 16;

// Reads three bytes, so the callers check that three are left. Different triples can share a hash;
// MatchLength compares the real bytes.
uint32_t Hash3(const uint8_t* p)
{
    uint32_t v = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    return (v * 2654435761u) >> (32 - HashBits);
}

class Packer {
public:
    explicit Packer(const Bytes& plain) : plain_(plain) {}

    Bytes Run()
    {
        uint32_t size = static_cast<uint32_t>(plain_.size());
        if (size >= (1u << 24)) {
            out_ = {0x90, 0xFB};
            AppendU32be(out_, size);
        } else {
            out_ = {0x10, 0xFB, uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
        }
        // head gives the latest position of each hash and chain_ the one before it with the same
        // hash; -1 ends the list.
        std::vector<int64_t> head(size_t(1) << HashBits, -1);
        chain_.assign(plain_.size(), -1);
        size_t pending = 0;  // start of the literals not yet sent
        size_t i = 0;
        while (i < plain_.size()) {
            size_t bestLength = 0, bestDistance = 0;
            if (i + 3 <= plain_.size()) {
                uint32_t h = Hash3(&plain_[i]);
                int64_t candidate = head[h];
                for (int step = 0; step < ChainSteps && candidate >= 0; ++step) {
                    size_t distance = i - static_cast<size_t>(candidate);
                    // Candidates come nearest first, so once one is too far the rest are too.
                    if (distance > LongestDistance)
                        break;
                    size_t length = MatchLength(static_cast<size_t>(candidate), i);
                    if (length > bestLength && Encodable(distance, length)) {
                        bestLength = length;
                        bestDistance = distance;
                    }
                    candidate = chain_[static_cast<size_t>(candidate)];
                }
                chain_[i] = head[h];
                head[h] = static_cast<int64_t>(i);
            }
            if (bestLength == 0) {
                ++i;
                continue;
            }
            SendMatch(pending, i, bestDistance, bestLength);
            // Positions inside the match enter the chains too, or later data could not match from
            // them.
            for (size_t k = i + 1; k < i + bestLength && k + 3 <= plain_.size(); ++k) {
                uint32_t h = Hash3(&plain_[k]);
                chain_[k] = head[h];
                head[h] = static_cast<int64_t>(k);
            }
            i += bestLength;
            pending = i;
        }
        SendLiteralRuns(pending, plain_.size());
        size_t left = plain_.size() - pending;
        // The stop command carries the count of the last 0 to 3 literals in its low two bits.
        out_.push_back(static_cast<uint8_t>(0xFC | left));
        out_.insert(out_.end(), plain_.begin() + static_cast<std::ptrdiff_t>(pending),
                    plain_.end());
        return out_;
    }

private:
    size_t MatchLength(size_t from, size_t at) const
    {
        // The source may run into the bytes being matched: ten equal bytes become one literal and
        // a copy of length 9 at distance 1.
        size_t length = 0;
        while (at + length < plain_.size() && length < LongestMatch &&
               plain_[from + length] == plain_[at + length])
            ++length;
        return length;
    }

    static bool Encodable(size_t distance, size_t length)
    {
        return (length >= 3 && distance <= 1024) || (length >= 4 && distance <= 16384) ||
               length >= 5;
    }

    // Literal runs of four to 112 bytes, a multiple of four, until fewer than four are left
    // before end; those go with the next command.
    void SendLiteralRuns(size_t& pending, size_t end)
    {
        while (end - pending >= 4) {
            // Fifteen waiting bytes give a run of 12, command 0xE2, and leave 3. The longest run,
            // 112, gives 0xFB, just below the stop commands from 0xFC.
            size_t run = std::min<size_t>((end - pending) & ~size_t(3), 112);
            out_.push_back(static_cast<uint8_t>(0xE0 | (run / 4 - 1)));
            out_.insert(out_.end(), plain_.begin() + static_cast<std::ptrdiff_t>(pending),
                        plain_.begin() + static_cast<std::ptrdiff_t>(pending + run));
            pending += run;
        }
    }

    void SendMatch(size_t& pending, size_t at, size_t distance, size_t length)
    {
        SendLiteralRuns(pending, at);
        size_t literals = at - pending;
        size_t d = distance - 1;
        // Distance 1000 and length 6 with one literal: d is 999, or 0x3E7, so the bytes are 0x6D
        // and 0xE7.
        if (length <= 10 && distance <= 1024) {
            out_.push_back(static_cast<uint8_t>((d >> 8) << 5 | (length - 3) << 2 | literals));
            out_.push_back(static_cast<uint8_t>(d));
        } else if (length <= 67 && distance <= 16384) {
            out_.push_back(static_cast<uint8_t>(0x80 | (length - 4)));
            out_.push_back(static_cast<uint8_t>(literals << 6 | d >> 8));
            out_.push_back(static_cast<uint8_t>(d));
        } else {
            // Encodable keeps length at 5 or more here, so n cannot wrap; the longest, 1028, gives
            // 1023 and fits ten bits.
            size_t n = length - 5;
            out_.push_back(static_cast<uint8_t>(0xC0 | (d >> 16) << 4 | (n >> 8) << 2 | literals));
            out_.push_back(static_cast<uint8_t>(d >> 8));
            out_.push_back(static_cast<uint8_t>(d));
            out_.push_back(static_cast<uint8_t>(n));
        }
        out_.insert(out_.end(), plain_.begin() + static_cast<std::ptrdiff_t>(pending),
                    plain_.begin() + static_cast<std::ptrdiff_t>(at));
        pending = at;
    }

    const Bytes& plain_;
    Bytes out_;
    std::vector<int64_t> chain_;
};

}  // namespace

Bytes PackEntry(const Bytes& plain)
{
    return Packer(plain).Run();
}

}  // namespace orvtest
