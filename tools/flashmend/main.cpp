// flashmend: converts a movie with extended opcodes into a standard uncompressed one.
#include "base/console_main.h"
#include "program.h"

int main(int argc, char** argv)
{
    return orvkit::base::RunConsoleMain("flashmend", argc, argv, orvkit::tools::RunFlashmend);
}
