// The resource ids of missionforge, shared by missionforge.rc and the dialog code.
#ifndef ORVKIT_MISSIONFORGE_RESOURCE_H
#define ORVKIT_MISSIONFORGE_RESOURCE_H

#define IDD_MAIN 102
#define IDI_PROGRAM 5

#define IDC_GENERATE 1001
#define IDC_NUMBER 1003
#define IDC_FOLDER 1004
#define IDC_KAVOR 1005
#define IDC_BROWSE 1006
#define IDC_VYRN 1007
#define IDC_TESHK 1008
#define IDC_MISSIONS 1011
#define IDC_ADD_MISSION 1012
#define IDC_LEFT 1013
#define IDC_RIGHT 1014
#define IDC_MISSION_X 1015
#define IDC_MISSION_Y 1016
#define IDC_MISSION_FRAME 1018
#define IDC_MISSION_RATIO 1019
#define IDC_MISSION_DEPTH 1020

#endif
