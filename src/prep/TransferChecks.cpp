/*
 * Compares the connected box's loader version, data versions and feature tag with what this
 * program needs, and builds the upload's refusal text, which names the loader version needed.
 */
#include "prep/TransferChecks.h"

#include "common/Format.h"

#include <cstring>

std::string UploadLoaderRefusal() {
    return Format("Sorry!! \n\nTransfer Fail.\n\nPlease check to The STB Loader "
                  "Version.\n\nNeed to Sovrek Loader Version : %s   ",
                  LOADER_VERSION);
}

bool LoaderVersionMatches(const StbInfo& info) {
    return std::strcmp(info.loaderVersion, LOADER_VERSION) == 0;
}

bool DataVersionsMatch(const char* database, const char* box) {
    // Both are 16 characters and a NUL, zero-filled behind shorter texts.
    return std::memcmp(database, box, 6) == 0 && std::memcmp(database + 12, box + 12, 4) == 0;
}

bool FeatureTagAllowsImages(const StbInfo& info) {
    // The comparison is exact, so a tag with any other case or with extra characters refuses.
    return std::strcmp(info.featureTag, "NEOTION") == 0;
}
