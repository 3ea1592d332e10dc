/*
 * Declares the image and file-transfer commands; each takes the command's words and returns a
 * process exit code.
 */
#pragma once

#include <string>
#include <vector>

int RunImageInfo(const std::vector<std::string>& words);
int RunFlash(const std::vector<std::string>& words);
int RunCasKey(const std::vector<std::string>& words);
int RunNeotion(const std::vector<std::string>& words);
int RunBackground(const std::vector<std::string>& words);
