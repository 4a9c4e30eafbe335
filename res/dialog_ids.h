/* Ids of the program's dialogs, their controls and its icon, shared by the resource
   scripts and the code. Plain #defines only: the resource compiler reads this file too. */
#pragma once

#define IDI_PROGRAM 128

#define IDD_NEW_PASSWORD 133
#define IDD_OUTPUT_FOLDER 134
#define IDD_UNLOCK_PASSWORD 144
#define IDD_APP_PASSWORD 150

#define IDC_BROWSE_FOLDER 1016
#define IDC_PASSWORD 1027
#define IDC_OUTPUT_FOLDER 1028
#define IDC_PASSWORD_CONFIRM 1050
#define IDC_UNLOCK_PASSWORD 1051
#define IDC_COMMENT_EDIT 1056
#define IDC_COMMENT_BUTTON 1057

#define IDC_LABEL (-1)
