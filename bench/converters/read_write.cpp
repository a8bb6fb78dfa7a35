// The limit of qelprint and qelexport: reading the input files whole and writing an output of a
// given size, as the tools read and write.
//
//   qel_read_write <output> <bytes> <input>...
//
// An output of "-" goes to standard output, as qelprint's dump does; any other is replaced as
// qelexport replaces its description (a temporary file flushed to the disk, then renamed).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_replace.h"
#include "base/whole_file.h"

namespace {

// A line of the length of a typical description line, repeated to fill a buffer.
std::vector<char> Chunk()
{
    const std::string line = "\t\t\t\t\t<goto action=\"153\" pos=\"6\" />\r\n";
    std::vector<char> chunk;
    while (chunk.size() + line.size() <= (std::size_t(1) << 16))
        chunk.insert(chunk.end(), line.begin(), line.end());
    return chunk;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: qel_read_write <output> <bytes> <input>...\n");
        return 2;
    }
    std::uintmax_t read = 0;
    for (int i = 3; i < argc; ++i) {
        const auto file = orvkit::base::ReadWholeFile(argv[i]);
        if (!file)
            return 1;
        read += file->size();
    }
    const std::string output = argv[1];
    std::uintmax_t left = std::strtoull(argv[2], nullptr, 10);
    const std::vector<char> chunk = Chunk();
    if (output == "-") {
        for (; left != 0; left -= std::min<std::uintmax_t>(left, chunk.size())) {
            const std::size_t size = std::size_t(std::min<std::uintmax_t>(left, chunk.size()));
            if (std::fwrite(chunk.data(), 1, size, stdout) != size)
                return 1;
        }
        return std::fflush(stdout) == 0 && read != 0 ? 0 : 1;
    }
    orvkit::base::ReplacingFile file(output);
    for (; left != 0; left -= std::min<std::uintmax_t>(left, chunk.size())) {
        const std::size_t size = std::size_t(std::min<std::uintmax_t>(left, chunk.size()));
        if (!file.Write(chunk.data(), size))
            return 1;
    }
    return file.Commit() && read != 0 ? 0 : 1;
}
