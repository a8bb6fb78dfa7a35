// The stream that streamlens's tests open, and the files its saves should give, worked out by
// hand from the file layouts.
#ifndef ORVTEST_LENS_STREAM_H
#define ORVTEST_LENS_STREAM_H

#include "support/stream_builder.h"

namespace orvtest {

// In entry order: "Texture:sky" (a 24-bit TGA of 200 x 120), "Texture:rock" (a 32-bit TGA of 3 x
// 2), "Container:tank", "Sound:hum" (one block of mono samples at 22050 Hz, with its side file),
// "plain" (a DDS DXT1 of 8 x 8 with all its levels), "Texture:junk" (no image), "Texture:stub"
// (shorter than the texture prefix), an object and a texture without data, neither of which is
// listed.
StreamBuilder LensStream();

// The image file of "Texture:sky".
Bytes SkyImage();
// "Texture:sky" as saved: X8R8G8B8 of 256 x 128 with nine levels.
Bytes SkyDds();
// "Texture:rock" as saved: A8R8G8B8 of 4 x 2 with three levels.
Bytes RockDds();
// "plain" as saved: its four DXT1 levels under a header of our own.
Bytes PlainDds();
// "Sound:hum" as saved: 128 frames of 16-bit mono.
Bytes HumWav();

}  // namespace orvtest

#endif
