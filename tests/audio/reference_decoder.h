// A second decoder of the audio blocks for the tests, written step by step after the description
// of the coding and sharing nothing with the library's: the whole side-file body in, every
// sample out, block by block through a one-block sample buffer read back as it is filled.
#ifndef ORVTEST_AUDIO_REFERENCE_DECODER_H
#define ORVTEST_AUDIO_REFERENCE_DECODER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvtest {

// blockCount blocks of `channels` channel blocks read from body, which must hold them.
std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& body, unsigned channels,
                                     size_t blockCount);

}  // namespace orvtest

#endif
