// The Windows entry point of a window program.
#include "ui/entry.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    return WindowProgramMain(commandLine && *commandLine ? commandLine : nullptr);
}
