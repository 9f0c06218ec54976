// Numbers of the texts the engine binding loads from the program's string table (sbStrings.rc). Plain #defines:
// the resource compiler reads this file too.
#pragma once

#define SB_STR_SCANNING_DEVICES 15109
#define SB_STR_YES 15131
#define SB_STR_NO 15132
#define SB_STR_BURNING_STARTED 15140
#define SB_STR_TESTING_UNIT_READY 15141
#define SB_STR_GETTING_TRACK_INFO 15143
#define SB_STR_GETTING_DISC_INFO 15144
#define SB_STR_BUILDING_ISO 15145
#define SB_STR_CURRENT_READ_SPEED 15149
#define SB_STR_CURRENT_WRITE_SPEED 15150
#define SB_STR_GETTING_SPEEDS 15151
#define SB_STR_ENABLING_BUP 15152
#define SB_STR_GETTING_BUP 15153
#define SB_STR_CACHE_SIZE 15154
#define SB_STR_EJECT_DISC 15157
#define SB_STR_GRABBING_COMPLETE 15166
#define SB_STR_SETTING_SPEEDS 15167
#define SB_STR_SENDING_OPC 15168
#define SB_STR_BURNING_MODE 15169
