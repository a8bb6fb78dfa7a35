// streamfuse base folder: merges the loose assets and side files of folder into the stream
// named by the base path.
#include "file_system.h"
#include "fuse.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cout << "usage: streamfuse [manifest] [path]";
        return 0;
    }
    return orvkit::tools::RunStreamFuse(argv[1], argv[2], orvkit::tools::RealFileSystem(),
                                        std::cout, std::cerr);
}
