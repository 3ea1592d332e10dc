/*
 * Holds the C file name and, with ResetMpegBuffer, clears it along with the shared MPEG buffer.
 */
#include "prep/MpegBuffer.h"

#include <cstring>

std::string g_MpegCFileName;

void ResetMpegBuffer() {
    std::memset(g_MpegBuffer, 0, sizeof g_MpegBuffer);
    g_MpegLength = 0;
    g_MpegCFileName.clear();
}
