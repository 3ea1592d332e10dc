#include "common/RecentFileLabels.h"

#include <algorithm>

namespace {

// Where the label of `path` starts when it shows `depth` trailing components (1: the file
// name); the whole path once there are no more folders.
size_t LabelStart(const std::string& path, size_t depth) {
    size_t end = path.size();
    for (size_t d = 0; d < depth; ++d) {
        if (end == 0)
            return 0;
        const size_t sep = path.find_last_of("/\\", end - 1);
        if (sep == std::string::npos)
            return 0;
        if (d + 1 == depth)
            return sep + 1;
        end = sep;
    }
    return 0;
}

} // namespace

std::vector<std::string> RecentFileLabels(const std::vector<std::string>& paths) {
    std::vector<size_t> depth(paths.size(), 1);
    std::vector<std::string> labels(paths.size());
    for (;;) {
        for (size_t i = 0; i < paths.size(); ++i)
            labels[i] = paths[i].substr(LabelStart(paths[i], depth[i]));
        bool grown = false;
        for (size_t i = 0; i < paths.size(); ++i) {
            const bool shared = std::count(labels.begin(), labels.end(), labels[i]) > 1;
            if (shared && labels[i].size() < paths[i].size()) {
                ++depth[i];
                grown = true;
            }
        }
        if (!grown)
            return labels;
    }
}
