#include "link/TransferBuffers.h"

uint32_t g_CasKeySize = 0;
char g_CasKeyName[CAS_KEY_NAME_SIZE] = {};
