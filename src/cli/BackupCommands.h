#pragma once

#include "cli/CliArgs.h"
#include "db/BoxWrite.h"
#include "prep/FlowQuestions.h"

#include <string>
#include <vector>

// The options of the commands that write to the box and back its database up first.
extern const std::vector<std::string> kBackupOptions; // with a value: --keep-backups
extern const std::vector<std::string> kBackupFlags;   // --no-backup

// The backup part of a writing command's options; false (after printing why) on a bad value.
bool ParseBackupOptions(const CliArgs& args, BoxWriteOptions& options);

// The command line's side of a box flow: a refusal or a failed backup is said on stderr and
// ends the command (--no-backup is the way to write without one); the backup and the
// read-back are said as they happen.
class CliFlowQuestions : public FlowQuestions {
  public:
    void Refused(const CMessage& why) override;
    bool WriteWithoutBackup(const CMessage& why) override;
    std::optional<size_t> ChooseBackup(const std::vector<BackupEntry>& backups) override;
    void BackupUnreadable(const CMessage& error) override;
    void BackupStarting(int seconds) override;
    void BackupKept(const std::string& path) override;
    void ReadBackStarting() override;
    void Verified() override;
    void NotAsWritten(const CMessage& difference) override;
};

// sovrek-cli backups [--port DEVICE] [--json]
int RunBackups(const std::vector<std::string>& words);
