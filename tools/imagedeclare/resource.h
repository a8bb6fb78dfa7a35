// The resource ids of imagedeclare, shared by imagedeclare.rc and the dialog code.
#ifndef ORVKIT_IMAGEDECLARE_RESOURCE_H
#define ORVKIT_IMAGEDECLARE_RESOURCE_H

#define IDD_MAIN 101
#define IDI_PROGRAM 5

#define IDC_GENERATE 1002
#define IDC_STATUS 1003
#define IDC_FOLDER 1004
#define IDC_BROWSE 1006

#endif
