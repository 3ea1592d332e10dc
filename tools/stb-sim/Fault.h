#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Failures the simulated box can put on the line, so every error path of the PC side can be
// driven without a broken box at hand.
enum class FaultKind {
    Silence,     // a box that is switched off, or a cable without its receive wire
    BadCrc,      // a reply hit by line noise
    WrongCode,   // a box running other software, answering with a code the PC does not expect
    ShortBlock,  // the box resets, or the cable drops, in the middle of sending a table
    TableCrc,    // a table image damaged in the box's memory before it is sent
    Size,        // a box with another table layout, announcing a table the PC cannot hold
    Delay,       // a busy box that answers late
    Garbage,     // noise or a boot message from the box on the line before an answer
    Hangup,      // the USB serial adapter pulled out in the middle of a transfer
    NoReady,     // a box busy with something else that takes an image command but never gets ready
    NoStored,    // the box stores the image but its confirmation is lost on the line
    OtherFinal,  // a box whose flash write fails and that says so with a code of its own
    BadImageCrc, // an image damaged in the box's receive buffer: its CRC does not check out
    BootSilent,  // a boot loader that never wakes: the start byte is not answered
    BootNoFlash, // a boot loader that hangs writing its flash and never reports it written
    BootNak,     // as BootNoFlash, after answering 0x15 to the checksum
    StoreFlip,   // a box whose memory keeps a table it was sent with one byte changed
    HangupAfterBlock,  // the adapter pulled out right after the box took block K of a write
    SilenceAfterBlock, // the box freezes right after it took block K of a write
};

// One --fault given on the command line: NAME[:ARG[:ARG]].
struct Fault {
    FaultKind kind = FaultKind::Silence;
    uint64_t first = 0;  // N, T, MS, or the character code of LETTER
    uint64_t second = 0; // BYTES of size:T:BYTES
};

// An argument is a decimal number from min to max, or, with `letters`, one of those
// characters.
struct FaultArg {
    const char* name;
    uint64_t min;
    uint64_t max;
    const char* letters;
};

// The command letters of the image transfers, as the letter faults name them.
constexpr const char* IMAGE_LETTERS = "SU^_";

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
