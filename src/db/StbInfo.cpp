/*
 * Defines the global box identification and a reset that zeroes it.
 */
#include "db/StbInfo.h"

#include <cstring>

StbInfo g_StbInfo;

void ResetStbInfo() {
    std::memset(&g_StbInfo, 0, sizeof g_StbInfo);
}
