#pragma once

#include <string>
#include <string_view>
#include <vector>

// One link command run on many ports at once: which commands may be, and each port's words.

// At most this many ports run at once unless told otherwise: a long port list must not start a
// process (and its pipes) for every line at the same moment.
constexpr int DEFAULT_BATCH_JOBS = 32;

// The link commands a batch runs: connect, upload, download, flash, caskey, neotion,
// background.
const std::vector<std::string>& BatchCommands();
bool IsBatchCommand(std::string_view command);

// The name a port goes by in file names and tables: its device name without the folders
// ("/dev/ttyUSB0" -> "ttyUSB0"; a /dev/serial/by-id link keeps its long, stable name).
std::string PortShortName(std::string_view device);

// Replaces every "{port}" with the port's short name and every "{stb}" with the box's identity
// made safe for a file name (as the backups name it). `identity` empty leaves "{stb}" as it is.
std::string ExpandPortPlaceholders(std::string_view text, std::string_view device,
                                   std::string_view identity);

// The words of one port's command: `command` (its words after the batch's "--") with the
// placeholders of the port filled in, then --port DEVICE and --progress json. Empty, with
// `error` set, when the command is not a link command or names a port or progress itself.
std::vector<std::string> PortCommandWords(const std::vector<std::string>& command,
                                          std::string_view device, std::string& error);

// The name an upload command writes its database to (-o NAME, --o NAME or --o=NAME); empty
// for another command or without one.
std::string UploadOutputName(const std::vector<std::string>& command);

// The ports of a --ports-from file: one a line; blank lines, surrounding blanks and "#"
// comments are left out. A port given twice (here or on the command line) runs once.
std::vector<std::string> ParsePortList(std::string_view text);
void AddPortOnce(std::vector<std::string>& ports, const std::string& port);

// Leaves out a port that is an earlier one under another name (a /dev/serial/by-id link and the
// ttyUSB it points to): two commands would fight over one line. A name that cannot be looked up
// stays; its own command says why.
void DropSamePorts(std::vector<std::string>& ports);
