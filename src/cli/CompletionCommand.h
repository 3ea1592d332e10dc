#pragma once

#include <string>
#include <vector>

// sovrek-cli completion bash: prints the bash completion script of sovrek-cli.
int RunCompletion(const std::vector<std::string>& words);

// The script: commands, each command's options, serial ports for a device, the choices of
// an option with fixed values, and files by their extension.
std::string BashCompletionScript();
