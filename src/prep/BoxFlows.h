#pragma once

#include "db/BoxWrite.h"
#include "db/DatabaseImage.h"
#include "link/LinkContext.h"
#include "prep/TransferRunner.h"

#include <optional>

class FlowQuestions;

// The flows that change or read what a connected box holds, with the safety steps around
// them, once for the command line tool and the window. Each begins once the box has answered
// a connect (its identification is in g_StbInfo); none touches the database in memory: the
// data travels in DatabaseImages.

// The box's loader takes a database upload; otherwise the refusal is said.
bool UploadAllowed(FlowQuestions& questions);
// The box's loader takes a database download and the database's data version
// (`dataVersion`) fits the box's; otherwise the refusal is said.
bool DownloadAllowed(FlowQuestions& questions, const char* dataVersion);

// Reads the box's database into `box` and keeps it as a backup (unless options.backup is
// off). False when the flow must not write: stopped, or no backup made and the answer was not
// to write without one. `seconds`: about how long the read takes.
bool BackUpBox(TransferRunner& runner, FlowQuestions& questions, const BoxWriteOptions& options,
               int seconds, DatabaseImages* box = nullptr);

// Writes `database` to the box: the backup first, the box's configuration block instead of
// the database's when options.keepConfig (and the backup read it), then the download and,
// when options.verify, the read-back compared with what was written. True when written (and
// found on the box as written).
bool WriteDatabase(TransferRunner& runner, FlowQuestions& questions, DatabaseImages database,
                   const BoxWriteOptions& options);

// Reads the box's database into `into` (emptied first); true when every table arrived.
bool ReadBoxDatabase(TransferRunner& runner, DatabaseImages& into,
                     TransferRunner::Shown shown = TransferRunner::Shown::All);

// Writes a backup of the connected box back to it: the box's backups on options.station are
// offered, the chosen one read and written like any database (its own file spared by the
// rotation). Nothing when there was none to choose, none was chosen or it could not be read;
// otherwise whether it was written.
std::optional<bool> RestoreBackup(TransferRunner& runner, FlowQuestions& questions,
                                  BoxWriteOptions options);

// A new main image through the box's main software: its database kept as a backup first,
// then the image sent. True when sent.
bool FlashViaMain(TransferRunner& runner, FlowQuestions& questions, const BoxWriteOptions& options,
                  MainImageReader image);
