#pragma once

// The connected box's identification, read at connect time.
struct StbInfo {
    char identity[14 + 1];
    char softwareVersion[13 + 1];
    char hardwareVersion[5 + 1];
    char dataVersion[16 + 1];
    char loaderVersion[5 + 1];
    char featureTag[7 + 1];
    int connected;
};

extern StbInfo g_StbInfo;

// The loader version this program speaks; sent with every connect and required of the box
// before database transfers.
constexpr const char* LOADER_VERSION = "02.2i";

void ResetStbInfo();
