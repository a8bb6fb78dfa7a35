#include <iostream>

#include "program.h"

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return flashmend::RunFlashmend(arguments, std::cerr);
}
