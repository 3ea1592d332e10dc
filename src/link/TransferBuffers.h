#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The data a transfer sends besides the database, filled by the command just before the
// transfer and released right after it (the MPEG buffer stays until the next conversion).

// The CAS key: its bytes and length, and the key file's name as the box stores it (lower
// case, at most 19 characters and a NUL within 20 bytes).
constexpr int CAS_KEY_NAME_SIZE = 20;
extern uint32_t g_CasKeySize;
extern std::vector<uint8_t> g_CasKeyBuffer;
extern char g_CasKeyName[CAS_KEY_NAME_SIZE];

// The Neotion CI-module image; its length travels to the transfer as the size parameter.
extern std::vector<uint8_t> g_NeotionBuffer;

// The last successful picture conversion's MPEG data.
constexpr uint32_t MPEG_BUFFER_SIZE = 64512;
extern uint8_t g_MpegBuffer[MPEG_BUFFER_SIZE];
extern uint32_t g_MpegLength;

// Stores the name of `path` (no folder) in lower case into g_CasKeyName, cut to 19 bytes
// without splitting a double-byte character.
void SetCasKeyName(const std::string& path);

// Takes the CAS key's bytes (size, buffer, name) for a transfer.
void TakeCasKey(const std::string& path, std::vector<uint8_t> bytes);

// Releases the CAS key and Neotion buffers after a transfer.
void ReleaseTransferBuffers();
