#pragma once

#include "db/StbInfo.h"

#include <string>

// The checks a transfer command makes on the connected box before it sends or fetches the
// database, with the texts the user sees when one refuses.

constexpr const char* DOWNLOAD_LOADER_REFUSAL =
    "Cannot download UDB data to the STB!\n\nConnected The STB LoaderVersion is different "
    "from Sovrek LoaderVersion.";
constexpr const char* DOWNLOAD_DATA_VERSION_REFUSAL =
    "Cannot download UDB data to the STB!\n\nConnected The STB Data-version is different from "
    "File Data-version.";

constexpr const char* FEATURE_TAG_REFUSAL =
    "Cannot download data!\n\nNeed to New STB-Software.    ";

// The box's software takes CI-module images and background pictures.
bool FeatureTagAllowsImages(const StbInfo& info);

// The upload's refusal names the loader version it needs.
std::string UploadLoaderRefusal();

// The box's loader version is exactly the one this program speaks.
bool LoaderVersionMatches(const StbInfo& info);

// Characters 1-6 and 13-16 of the two 16-character data versions agree; 7-12 do not count.
bool DataVersionsMatch(const char* database, const char* box);
