// The help contexts the programs open this manual at: each wizard step at
// its number times 1000, each tab of the settings editor at 2001 to 2005.
// Manual.hhp maps each to its page ([ALIAS]) and compiles the numbers in
// ([MAP]); the programs hold the same table (desktop/form/ManualTopics.cpp).
#define IDH_WIZARD_STEP1 1000
#define IDH_WIZARD_STEP2 2000
#define IDH_WIZARD_STEP3 3000
#define IDH_WIZARD_STEP4 4000
#define IDH_WIZARD_STEP5 5000
#define IDH_WIZARD_STEP6 6000
#define IDH_WIZARD_STEP7 7000
#define IDH_WIZARD_STEP8 8000
#define IDH_SETTINGS_PROJECT_OPTIONS 2001
#define IDH_SETTINGS_DIRECTORIES 2002
#define IDH_SETTINGS_FILE_OPTIONS 2003
#define IDH_SETTINGS_SQL_OBJECTS 2004
#define IDH_SETTINGS_PARSER_OPTIONS 2005
