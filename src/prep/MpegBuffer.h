#pragma once

#include "link/TransferBuffers.h"

#include <string>

// The last successful picture conversion: the MPEG still the background transfer sends
// (g_MpegBuffer and g_MpegLength, kept with the other transfer buffers) and the name of the
// C file written beside it. Only a successful conversion changes them.

// "%s.c" filled with the picture's title in the letter case the user chose; no folder.
extern std::string g_MpegCFileName;

// Empties the MPEG buffer, its length and the C file name, as at start-up (for tests).
void ResetMpegBuffer();
