// The resource ids of radarforge, shared by radarforge.rc and the dialog code.
#ifndef ORVKIT_RADARFORGE_RESOURCE_H
#define ORVKIT_RADARFORGE_RESOURCE_H

#define IDD_MAIN 102
#define IDI_PROGRAM 5

#define IDC_GENERATE 1001
#define IDC_COUNT 1003
#define IDC_FOLDER 1004
#define IDC_KAVOR 1005
#define IDC_BROWSE 1006
#define IDC_VYRN 1007
#define IDC_TESHK 1008

#endif
