#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Failures the simulated box can put on the line, so every error path of the PC side can be
// driven without a broken box at hand.
enum class FaultKind {
    Silence,    // a box that is switched off, or a cable without its receive wire
    BadCrc,     // a reply hit by line noise
    WrongCode,  // a box running other software, answering with a code the PC does not expect
    ShortBlock, // the box resets, or the cable drops, in the middle of sending a table
    TableCrc,   // a table image damaged in the box's memory before it is sent
    Size,       // a box with another table layout, announcing a table the PC cannot hold
    Delay,      // a busy box that answers late
    Garbage,    // noise or a boot message from the box on the line before an answer
    Hangup,     // the USB serial adapter pulled out in the middle of a transfer
};

// One --fault given on the command line: NAME[:ARG[:ARG]].
struct Fault {
    FaultKind kind = FaultKind::Silence;
    uint64_t first = 0;  // N, T or MS
    uint64_t second = 0; // BYTES of size:T:BYTES
};

struct FaultArg {
    const char* name;
    uint64_t min;
    uint64_t max;
};

struct FaultInfo {
    const char* name;
    FaultKind kind;
    int argCount;
    FaultArg args[2];
};

// The largest size a size fault may announce: the box builds the blocks it sends for it.
constexpr uint64_t MAX_FAULT_SIZE = 16u << 20;

const FaultInfo& FaultInfoOf(FaultKind kind);

// Parses NAME[:ARG[:ARG]]; on failure returns false and a sentence naming what is wrong.
bool ParseFault(std::string_view text, Fault& fault, std::string& error);

// The fault as given on the command line, e.g. "size:0:6120".
std::string FaultText(const Fault& fault);

// One line per fault with its arguments, for the usage text.
std::string FaultUsage();
