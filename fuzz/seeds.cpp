// Writes the seed corpora of the fuzz targets from the test builders, so that fuzzing starts
// from well-formed files of every kind instead of from nothing.
//
//   fuzz_seeds <folder>    writes <folder>/<target>/* for the archive, stream and movie targets
#include "fuzz_input.h"
#include "support/archive_builder.h"
#include "support/stream_builder.h"
#include "kitchen_movie.h"
#include "formats/loose_asset/loose_asset.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using orvtest::Bytes;

// An existing folder is no error, so several seeds can share one; a file of the same name is
// overwritten.
void Put(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

orvtest::StreamFiles LinkedStream(std::uint16_t version)
{
    orvtest::StreamBuilder stream;
    stream.Version(version).AddReferencedManifest(1, "other");
    stream.Add({.typeId = 0x21E727DA,
                .instanceId = 1,
                .name = "Texture:rock",
                .data = orvtest::FromText("pixels of the rock"),
                .cdata = orvtest::FromText("side")});
    // The refs entry repeats the type and instance id of the texture above, so a change to either
    // id must be made in both places. The stream target resolves an asset in steps of 4 bytes, and
    // 0, 4 and 8 are all such steps within the 16 bytes of data.
    stream.Add({.typeId = 0x166B084D,
                .instanceId = 2,
                .name = "Model:tank",
                .data = Bytes(16, 0),
                .refs = {{0x21E727DA, 1}},
                .imports = {4},
                .relocations = orvtest::RelocationBlock({0, 8})});
    return stream.Build();
}

// The order is a contract with the stream target, which reads parts 0 to 3 as the lower stream, 4
// to 7 as the upper one and 8 as the side file. The side file's own name is dropped, since the
// target derives one from the loaded asset; without a side file an empty part keeps the count at
// nine.
Bytes StreamInput(const orvtest::StreamFiles& lower, const orvtest::StreamFiles& upper)
{
    const Bytes side = lower.sideFiles.empty() ? Bytes() : lower.sideFiles.front().second;
    return orvkit::fuzz::JoinParts({lower.manifest, lower.bin, lower.imp, lower.relo,
                                    upper.manifest, upper.bin, upper.imp, upper.relo, side});
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds <folder>\n";
        return 1;
    }
    const std::filesystem::path folder = argv[1];

    Put(folder / "archive", "stored",
        orvtest::ArchiveBuilder().Add("a.txt", orvtest::FromText("stored bytes")).Build());
    // One entry is a long run of a single byte, one is text that repeats only at its start, and
    // one has no bytes at all.
    Put(folder / "archive", "packed",
        orvtest::ArchiveBuilder()
            .AddPacked("data\\b.bin", Bytes(300, 0x41))
            .AddPacked("c", orvtest::FromText("abcabcabcabcabc packed text"))
            .Add("empty", {})
            .Build());

    // Each stream is stacked on itself, so both layers hold the same asset ids.
    for (const std::uint16_t version : {4, 5, 6, 256}) {
        const orvtest::StreamFiles stream = LinkedStream(version);
        Put(folder / "stream", "version" + std::to_string(version), StreamInput(stream, stream));
    }
    // A stream and a folder with a loose asset, its side file and names that try to leave it.
    const orvtest::StreamFiles stream = LinkedStream(6);
    orvkit::formats::LooseAssetView loose;
    loose.typeId = 0x21E727DA;
    loose.instanceId = 7;
    loose.name = "Texture:new";
    const Bytes pixels = orvtest::FromText("new pixels");
    loose.instanceData = pixels;
    const Bytes looseFile = orvkit::formats::EncodeLooseAsset(loose);
    // After the four stream files come three pairs of name and bytes. The target splits off 12
    // parts, so the fourth pair is empty and is skipped for its empty name. The first two names
    // spell out the type id and instance id 7 set above. The last name has backslashes but no
    // slash, so it passes the target's name filter and becomes a single entry of the loose folder.
    Put(folder / "streamfuse", "one-asset",
        orvkit::fuzz::JoinParts({stream.manifest, stream.bin, stream.imp, stream.relo,
                                 orvtest::FromText("21e727da.7.asset"), looseFile,
                                 orvtest::FromText("21e727da.00000000.00000007.00000000.cdata"),
                                 orvtest::FromText("side"),
                                 orvtest::FromText("..\\..\\other\\cdata\\x.cdata"),
                                 orvtest::FromText("escape")}));

    const std::pair<const char*, converters_test::MovieFiles> movies[] = {
        {"kitchen", converters_test::KitchenMovie()},
        {"smallest", converters_test::SmallestMovie()},
        {"one-frame", converters_test::OneFrameMovie()},
    };
    // The movie target takes constants, qel and dat as parts 0, 1 and 2, so this order must not
    // change.
    for (const auto& [name, files] : movies)
        Put(folder / "movie", name,
            orvkit::fuzz::JoinParts(
                {files.constants, files.qel, Bytes(files.dat.begin(), files.dat.end())}));
    return 0;
}
