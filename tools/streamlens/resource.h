// The resource ids of streamlens, shared by streamlens.rc and the dialog code.
#ifndef ORVKIT_STREAMLENS_RESOURCE_H
#define ORVKIT_STREAMLENS_RESOURCE_H

#define IDD_MAIN 101
#define IDI_PROGRAM 102
#define IDR_MENU 104
#define IDR_ACCELERATORS 104

#define IDC_ASSET_LIST 1001
// The preview pane, the dialog's only control with this id.
#define IDC_PREVIEW -1

#define IDM_OPEN 40009
#define IDM_EXIT 40010
#define IDM_SAVE 40011

#endif
