// The resource ids of modelgrab, shared by modelgrab.rc and the dialog code.
#ifndef ORVKIT_MODELGRAB_RESOURCE_H
#define ORVKIT_MODELGRAB_RESOURCE_H

#define IDD_MAIN 101
#define IDI_PROGRAM 102
#define IDR_MENU 104
#define IDR_ACCELERATORS 104

#define IDC_ASSET_LIST 1001

#define IDM_OPEN 40009
#define IDM_EXIT 40010
#define IDM_SAVE 40011

#endif
