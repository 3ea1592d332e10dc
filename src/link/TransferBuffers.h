#pragma once

#include <cstdint>

// The CAS key to send: its length and the key file's name as the box stores it (lower
// case, NUL-terminated within 20 bytes). Filled by the CAS key command before a transfer.
constexpr int CAS_KEY_NAME_SIZE = 20;
extern uint32_t g_CasKeySize;
extern char g_CasKeyName[CAS_KEY_NAME_SIZE];
