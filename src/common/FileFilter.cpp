/*
 * Turns a prompt's "Description|patterns|...||" filter string into file dialog name filters. Split
 * cuts it on '|', the pieces are read as description/pattern pairs, and Trimmed cleans each
 * description before its patterns are rebuilt in parentheses.
 */
#include "common/FileFilter.h"

namespace {

std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Keeps empty pieces, so "a||b" gives "a", "", "b", an empty string gives one empty piece, and a
// trailing separator gives a final empty piece.
std::vector<std::string_view> Split(std::string_view s, std::string_view separators) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t end = s.find_first_of(separators, start);
        parts.push_back(
            s.substr(start, end == std::string_view::npos ? s.size() - start : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

} // namespace

std::vector<std::string> DialogNameFilters(std::string_view filter) {
    const std::vector<std::string_view> parts = Split(filter, "|");
    std::vector<std::string> out;
    // Only complete pairs are read. For example, "Text (*.txt)|*.txt;*.*||" gives "Text (*.txt
    // *)", and then the empty third piece stops the loop.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string_view description = Trimmed(parts[i]);
        if (description.empty())
            break; // "||" ends the list
        // The patterns shown in the description are those of the second half.
        if (description.back() == ')') {
            const auto open = description.rfind('(');
            if (open != std::string_view::npos)
                description = Trimmed(description.substr(0, open));
        }
        std::string patterns;
        for (std::string_view p : Split(parts[i + 1], "; \t")) {
            if (p.empty())
                continue;
            if (!patterns.empty())
                patterns += ' ';
            patterns += p == "*.*" ? std::string_view("*") : p;
        }
        // A pair whose second half holds no patterns shows "*".
        if (patterns.empty())
            patterns.push_back('*');
        out.push_back(std::string(description) + " (" + patterns + ")");
    }
    return out;
}
