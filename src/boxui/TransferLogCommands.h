#pragma once

class Prompts;

// Help > "Open Last Transfer Log": the newest transfer log in the desktop's viewer, or a box
// saying there is none yet.
void OpenLastTransferLog(Prompts& prompts);

// Help > "Show Logs Folder": the folder of the transfer logs in the file manager (made first
// when no transfer has made it yet).
void ShowTransferLogsFolder(Prompts& prompts);
