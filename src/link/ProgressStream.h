#pragma once

#include "link/TransferEstimate.h"

#include <string>
#include <string_view>

// A link command's progress as a stream of lines, one JSON object a line, written by
// `sovrek-cli --progress json` and read by whatever runs several of them (the batch command,
// the service bench window):
//   {"event":"status","text":"Sending User Data: 40 % Complete"}
//   {"event":"range","low":0,"high":100}        {"event":"position","value":40}
//   {"event":"overall","percent":12,"done":9000,"total":75000,"rate":11520.5,"left":6}
//   {"event":"identity","stb":"ST-7000 rev B"}
//   {"event":"result","ok":true,"text":"Completed successfully!"}
//   {"event":"log","path":"/home/u/.cache/sovrek/logs/20261213-101500-upload.log"}
// A line that is not such an object is a message (an error or a note the command printed).
struct ProgressEvent {
    enum Kind { Status, Range, Position, Overall, Identity, Result, Log, Message };
    Kind kind = Message;
    std::string text; // status, identity, result text, log path, message
    int low = 0, high = 0, position = 0;
    TransferFigures figures; // overall: done, total, percent, rate (measured when > 0), left
    bool ok = false;         // result
};

// The event as one line (without the line break).
std::string ProgressJsonLine(const ProgressEvent& event);

// Reads one line (a trailing line break is ignored). Anything that is not a well-formed event
// (another JSON value, a missing or mistyped field, an unknown event) comes back as a message
// holding the line as it was.
ProgressEvent ParseProgressLine(std::string_view line);
