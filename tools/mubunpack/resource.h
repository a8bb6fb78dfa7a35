// The resource ids of mubunpack, shared by mubunpack.rc and the dialog code.
#ifndef ORVKIT_MUBUNPACK_RESOURCE_H
#define ORVKIT_MUBUNPACK_RESOURCE_H

#define IDD_MAIN 101
#define IDI_PROGRAM 102
#define IDR_MENU 104
#define IDR_ACCELERATORS 104
#define IDI_ARCHIVE 104

#define IDC_ENTRY_LIST 1001

#define IDM_EXTRACT 40003
#define IDM_EXTRACT_ALL 40004
#define IDM_OPEN 40009
#define IDM_EXIT 40010

#endif
