#pragma once

#include <string>
#include <string_view>
#include <vector>

// The name filters of a file dialog, one a choice, from the "Description (*.a)|*.a;*.b|...||"
// form the prompts take: each description keeps its words and gets the patterns of its
// second half in parentheses, separated by spaces (file dialogs split patterns on spaces, not
// on ';'). "*.*" becomes "*": on this system a file name need not contain a dot.
std::vector<std::string> DialogNameFilters(std::string_view filter);
