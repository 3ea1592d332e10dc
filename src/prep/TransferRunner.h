#pragma once

#include "link/LinkContext.h"

#include <string>

struct DatabaseImages;

// Runs the transfers of a box flow: the command line tool's session (progress on stderr,
// Ctrl+C as Cancel) and the window's link dialog both implement it. Every transfer of one
// flow shares one stop: once it is set, the runner has said what the stop means for the box
// and no later transfer starts.
class TransferRunner {
  public:
    // Which result texts a transfer shows: both, only a failure (the flow says the success
    // after a later step, the read-back of a write), or none (a step the flow speaks for).
    enum class Shown { All, FailureOnly, None };

    virtual ~TransferRunner() = default;

    // Runs one transfer with its data: the database images a download sends or an upload
    // fills, the reader of a main image. True on reported success.
    virtual bool Run(int operation, Shown shown, DatabaseImages* database = nullptr,
                     MainImageReader mainImage = {}) = 0;
    // The flow was stopped (Cancel, Ctrl+C).
    virtual bool Stopped() const = 0;
    // The backup made before a write, named when the write is interrupted.
    virtual void NoteBackup(const std::string& path) = 0;
};
