/* Ids of the program's dialogs, their controls and its icon, shared by the resource
   scripts and the code. Plain #defines only: the resource compiler reads this file too. */
#pragma once

#define IDI_PROGRAM 128

#define IDD_NEW_PASSWORD 133
#define IDD_OUTPUT_FOLDER 134
#define IDD_ENCRYPT_PROGRESS 139
#define IDD_OVERWRITE 140
#define IDD_DECRYPT_PROGRESS 141
#define IDD_UNLOCK_PASSWORD 144
#define IDD_APP_PASSWORD 150

#define IDC_BROWSE_FOLDER 1016
#define IDC_PASSWORD 1027
#define IDC_OUTPUT_FOLDER 1028
#define IDC_PASSWORD_CONFIRM 1050
#define IDC_UNLOCK_PASSWORD 1051
#define IDC_COMMENT_EDIT 1056
#define IDC_COMMENT_BUTTON 1057

/* Progress dialogs 139 and 141: overall bar and label, entry bar and label. */
#define IDC_TOTAL_BAR 1035
#define IDC_ENTRY_BAR 1036
#define IDC_TOTAL_LABEL 1044
#define IDC_DECRYPT_ENTRY_LABEL 1046
#define IDC_ENCRYPT_ENTRY_LABEL 1052

/* Overwrite dialog 140; its buttons Yes (IDYES) and No (IDNO) use the system ids. */
#define IDC_YES_TO_ALL 1036
#define IDC_WARNING_ICON 1037
#define IDC_OVERWRITE_QUESTION 1038
#define IDC_EXISTING_ICON 1039
#define IDC_NEW_ICON 1040
#define IDC_EXISTING_DESCRIPTION 1041
#define IDC_NEW_DESCRIPTION 1042
#define IDC_NO_TO_ALL 1048

#define IDC_LABEL (-1)

/* The settings sheet: its pages, the program bitmap of the version page and their controls. */
#define IDD_VERSION_PAGE 107
#define IDD_ENCRYPTION_PAGE 108
#define IDD_DECRYPTION_PAGE 109
#define IDD_PASSWORD_PAGE 145
#define IDB_PROGRAM 156

#define IDC_FORMAT_LIST 1010
#define IDC_AUTO_CREATE_FOLDER 1012
#define IDC_NO_DOUBLED_FOLDER 1013
#define IDC_CONFIRM_OVERWRITE 1014
#define IDC_SKIP_NOT_OLDER 1015
#define IDC_FOLDER_EDIT 1017
#define IDC_GIVEN_FOLDER 1018
#define IDC_ASK_FOLDER 1019
#define IDC_ORIGINAL_FOLDER 1020
#define IDC_ASK_PASSWORD 1021
#define IDC_PASSWORD_FOR_ENCRYPTION 1022
#define IDC_PROGRAM_FOLDER 1054
