// Packed entries of .mub archives: the header test and the back-reference decoder.
#ifndef ORVKIT_MUB_UNPACK_H
#define ORVKIT_MUB_UNPACK_H

#include <cstdint>

namespace orvkit {

// The value of n bytes (1 to 4) stored most significant byte first; 0 for any other n.
uint32_t ReadMsbFirst(const uint8_t* bytes, int n);

// The unpacked size when the first available bytes of an entry start a packed entry whose
// header lies whole inside them, else 0.
uint32_t GetUnpackedSize(const uint8_t* bytes, uint32_t available);

// The most output that packed data of this many bytes can produce.
uint64_t LargestUnpackedSize(uint32_t packedSize);

// Decodes packed entry data (header included) into output, which holds outputSize bytes. True
// when the commands end at a stop command without leaving input or output and without copying
// from before the output's start; bytes the commands did not reach are zero. False for
// damaged data.
bool UnpackEntryData(const uint8_t* packed, uint32_t packedSize, uint8_t* output,
                     uint32_t outputSize);

}  // namespace orvkit

#endif
