// Speed of declaring a folder of 10,000 images: the search alone, and the whole generation, in
// which every declaration is written through a temporary file flushed to the disk.
#include "base/folder_search.h"
#include "formats/declaration/texture_declaration.h"
#include "support/byte_writer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int Images = 10000;

const orvtest::TempFolder& Folder()
{
    static const orvtest::TempFolder folder;
    static const bool filled = [] {
        for (int i = 0; i < Images; ++i)
            orvtest::WriteFile(folder.path() / ("texture_" + std::to_string(i) + ".tga"), {});
        return true;
    }();
    (void)filled;
    return folder;
}

void FindImages(benchmark::State& state)
{
    const std::string folder = Folder().path().string();
    for (auto _ : state)
        benchmark::DoNotOptimize(orvkit::base::FindFilesWithExtension(folder, "tga"));
    state.SetItemsProcessed(state.iterations() * Images);
}
BENCHMARK(FindImages)->Unit(benchmark::kMillisecond);

void GenerateDeclarations(benchmark::State& state)
{
    const std::string folder = Folder().path().string();
    for (auto _ : state)
        benchmark::DoNotOptimize(orvkit::formats::GenerateTextureDeclarations(folder));
    state.SetItemsProcessed(state.iterations() * Images);
}
BENCHMARK(GenerateDeclarations)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
