// The resource ids of imagedeclare, shared by its resource script and its dialog procedure.
#ifndef ORVKIT_IMAGEDECLARE_RESOURCE_H
#define ORVKIT_IMAGEDECLARE_RESOURCE_H

#define IDD_IMAGEDECLARE 101
#define IDC_GENERATE 1002
#define IDC_STATUS 1003
#define IDC_FOLDER 1004
#define IDC_BROWSE 1006
#define IDI_IMAGEDECLARE 5

#endif
