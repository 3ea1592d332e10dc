/*
 * Declares the connect, upload and download commands; each returns an exit code.
 */
#pragma once

#include <string>
#include <vector>

int RunConnect(const std::vector<std::string>& words);
int RunUpload(const std::vector<std::string>& words);
int RunDownload(const std::vector<std::string>& words);
