// The asset-name hash. Bytes are taken as signed and sign-extended, so a byte of 0x80 or more
// sets every bit above it; all arithmetic wraps at 32 bits and shifts right are logical.
#include "orvkit/orvkit.h"
#include "library_boundary.h"

namespace {

uint32_t SignExtended(char byte)
{
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte)));
}

uint32_t Pair(char low, char high)
{
    return SignExtended(high) << 8 | SignExtended(low);
}

}  // namespace

static uint32_t ComputeOrvHashUnguarded(const char* bytes, int length)
{
    if (length <= 0 || !bytes)
        return 0x1337C0DE;
    uint32_t h = static_cast<uint32_t>(length);
    const char* p = bytes;
    for (int groups = length / 4; groups > 0; --groups, p += 4) {
        h += Pair(p[0], p[1]);
        h ^= (Pair(p[2], p[3]) << 11) ^ (h << 16);
        h += h >> 11;
    }
    switch (length % 4) {
    case 3:
        h += Pair(p[0], p[1]);
        h ^= (h << 16) ^ (SignExtended(p[2]) << 18);
        h += h >> 11;
        break;
    case 2:
        h += Pair(p[0], p[1]);
        h ^= h << 11;
        h += h >> 17;
        break;
    case 1:
        h += SignExtended(p[0]);
        h ^= h << 10;
        h += h >> 1;
        break;
    }
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 2;
    h += h >> 15;
    h ^= h << 10;
    return h;
}

unsigned long ComputeOrvHash(const char* bytes, int length)
{
    return orvkit::Guarded<unsigned long>(0,
                                          [&] { return ComputeOrvHashUnguarded(bytes, length); });
}
