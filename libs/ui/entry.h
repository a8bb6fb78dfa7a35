// The entry of a window program. The back end supplies the platform's entry point (WinMain, or
// main for the console layer) and calls this with a copy of the command-line text, null when
// the program got none.
#ifndef ORVKIT_UI_ENTRY_H
#define ORVKIT_UI_ENTRY_H

int WindowProgramMain(const char* commandLine);

#endif
