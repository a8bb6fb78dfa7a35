// The console layer's entry point: the arguments, joined by spaces, stand for the command line.
#include "ui/entry.h"

#include <string>

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return WindowProgramMain(commandLine.empty() ? nullptr : commandLine.c_str());
}
