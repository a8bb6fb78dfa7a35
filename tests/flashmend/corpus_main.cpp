// Writes every movie of the test cases into a folder, as "<name>.dat" with the bytes its
// conversion must give as "<name>.expected", for the independent parser check: the action
// cases are wrapped in DoAction and DoInitAction tags of their own movies.

#include <fstream>
#include <iostream>
#include <string>

#include "action_cases.h"
#include "movie_cases.h"
#include "swf_builder.h"

using namespace orvkit::tools;

namespace {

bool WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A movie with one block: in a DoAction, or in a DoInitAction when the block starts with a
// 2-byte prefix, which stands for its sprite identifier.
Bytes BlockMovie(bool spritePrefix, const Bytes& block)
{
    return Movie(6, Cat({Tag(spritePrefix ? 59 : 12, block), Hex("40 00 00 00")}));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: flashmend_corpus <folder>\n";
        return 1;
    }
    const std::string folder = argv[1];
    bool written = true;
    auto add = [&](const std::string& name, const Bytes& input, const Bytes& expected) {
        written = WriteFile(folder + "/" + name + ".dat", input) && written;
        written = WriteFile(folder + "/" + name + ".expected", expected) && written;
    };

    for (const MovieCase& c : MovieCases())
        add(c.name, c.input, c.output);
    for (const BlockCase& c : BlockCases()) {
        if (c.prefix.size() == 1)
            continue;  // a key code only stands in a clip action record
        bool spritePrefix = !c.prefix.empty();
        add("Block" + c.name, BlockMovie(spritePrefix, Cat({c.prefix, c.input})),
            BlockMovie(spritePrefix, c.output));
    }
    Bytes rewrites, rewritten;
    for (const RewriteCase& c : RewriteCases()) {
        if (c.input == Hex("00"))
            continue;
        rewrites = Cat({rewrites, c.input});
        rewritten = Cat({rewritten, c.output});
    }
    add("EveryRewrite", BlockMovie(false, Cat({rewrites, Hex("00")})),
        BlockMovie(false, Cat({rewritten, Hex("00")})));
    return written ? 0 : 1;
}
