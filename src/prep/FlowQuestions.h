#pragma once

#include "common/Message.h"
#include "db/BoxBackups.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a box flow asks the user and tells along the way. The command line tool answers from
// its options and prints; the window asks with its message boxes and shows in its bars.
class FlowQuestions {
  public:
    virtual ~FlowQuestions() = default;

    // A check refused the transfer before anything was sent.
    virtual void Refused(const CMessage& why) = 0;
    // No backup of the box's database could be made (`why`): true writes all the same.
    virtual bool WriteWithoutBackup(const CMessage& why) = 0;
    // The backups of the connected box on its station, newest first (possibly none): the one
    // to write back, or nothing.
    virtual std::optional<size_t> ChooseBackup(const std::vector<BackupEntry>& backups) = 0;
    // The chosen backup cannot be read (`error`; empty when it is no database).
    virtual void BackupUnreadable(const CMessage& error) = 0;

    // The steps of a write, for whoever follows them; nothing by default.
    virtual void BackupStarting(int seconds) { (void)seconds; }
    virtual void BackupKept(const std::string& path) { (void)path; }
    virtual void ReadBackStarting() {}
    // The read-back found what was written / another record (`difference` names it).
    virtual void Verified() {}
    virtual void NotAsWritten(const CMessage& difference) { (void)difference; }
};
