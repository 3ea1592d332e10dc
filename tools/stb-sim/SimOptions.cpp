/*
 * Reads stb-sim's command line through a table of option names, each paired with a function that
 * checks its value and stores it in SimOptions. ParseSimOptions matches each word by the part
 * before "=", takes the value from after "=" or from the next word, and stops at the first failure
 * with its message. Checks that involve two options run after all words are read. SimUsage returns
 * the help text.
 */
#include "SimOptions.h"

#include "BoxIdentity.h"
#include "NumberText.h"

#include "common/Format.h"

#include <functional>

namespace {

// Bounds for --baud. ParseDecimal enforces the upper one; SetBaud checks the lower one afterwards.
constexpr uint64_t MIN_BAUD = 50;
constexpr uint64_t MAX_BAUD = 4000000;
// One hour in milliseconds, the longest frame timeout accepted.
constexpr uint64_t MAX_FRAME_TIMEOUT_MS = 3600000;

using Apply = std::function<bool(SimOptions&, const std::string& value, std::string& error)>;

// `takesValue` is false for flags, which reject "=value" and never take the next word.
struct OptionEntry {
    std::string name;
    Apply apply;
    bool takesValue = true;
};

// Stores any text, empty included, in the SimOptions member it points to.
Apply SetText(std::string SimOptions::*member) {
    return [member](SimOptions& options, const std::string& value, std::string&) {
        options.*member = value;
        return true;
    };
}

// The width is checked in bytes, not characters. For example, a 9-byte value is refused for a
// width of 8.
Apply SetField(const char* option, const char* what, int width, std::string BoxSettings::*text) {
    return [=](SimOptions& options, const std::string& value, std::string& error) {
        if (value.size() > static_cast<size_t>(width)) {
            error = Format("%s \"%s\" is %zu bytes; the %s field holds %d", option, value.c_str(),
                           value.size(), what, width);
            return false;
        }
        options.box.*text = value;
        return true;
    };
}

bool SetFeatureTag(SimOptions& options, const std::string& value, std::string& error) {
    if (value.size() > static_cast<size_t>(FEATURE_TAG_WIDTH)) {
        error = Format("--feature-tag \"%s\" is %zu bytes; the feature tag field holds %d",
                       value.c_str(), value.size(), FEATURE_TAG_WIDTH);
        return false;
    }
    options.box.featureTag = value;
    return true;
}

// For example, "49" and "4000001" are both refused, as is any non-digit text.
bool SetBaud(SimOptions& options, const std::string& value, std::string& error) {
    uint64_t baud = 0;
    if (!ParseDecimal(value, MAX_BAUD, baud) || baud < MIN_BAUD) {
        error = Format("--baud wants a rate from %llu to %llu bit/s, not \"%s\"",
                       static_cast<unsigned long long>(MIN_BAUD),
                       static_cast<unsigned long long>(MAX_BAUD), value.c_str());
        return false;
    }
    options.baud = static_cast<uint32_t>(baud);
    return true;
}

// Zero is refused, so the frame timeout is at least 1 ms.
bool SetFrameTimeout(SimOptions& options, const std::string& value, std::string& error) {
    uint64_t ms = 0;
    if (!ParseDecimal(value, MAX_FRAME_TIMEOUT_MS, ms) || ms == 0) {
        error = Format("--frame-timeout wants milliseconds from 1 to %llu, not \"%s\"",
                       static_cast<unsigned long long>(MAX_FRAME_TIMEOUT_MS), value.c_str());
        return false;
    }
    options.box.frameTimeout = std::chrono::milliseconds(ms);
    return true;
}

// The parser's own message is kept, prefixed with the option name.
bool AddFault(SimOptions& options, const std::string& value, std::string& error) {
    Fault fault;
    if (!ParseFault(value, fault, error)) {
        error = "--fault: " + error;
        return false;
    }
    options.box.faults.add(fault);
    return true;
}

// Called with an empty value, since --boot takes none.
bool SetBoot(SimOptions& options, const std::string&, std::string&) {
    options.box.boot = true;
    return true;
}

// `bootOrderGiven` lets the final check require --boot, whichever comes first on the line.
bool SetBootOrder(SimOptions& options, const std::string& value, std::string& error) {
    if (value == "early-ack") {
        options.box.bootOrder = BootOrder::EarlyAck;
    } else if (value == "late-ack") {
        options.box.bootOrder = BootOrder::LateAck;
    } else {
        error = Format("--boot-order wants early-ack or late-ack, not \"%s\"", value.c_str());
        return false;
    }
    options.bootOrderGiven = true;
    return true;
}

// Only the empty string is refused; the folder is not checked here.
bool SetOutDir(SimOptions& options, const std::string& value, std::string& error) {
    if (value.empty()) {
        error = "--out-dir wants a folder";
        return false;
    }
    options.box.outDir = value;
    return true;
}

std::vector<OptionEntry> Options() {
    std::vector<OptionEntry> entries = {
        {"--device", SetText(&SimOptions::device)},
        {"--udb", SetText(&SimOptions::udbPath)},
        {"--out-dir", SetOutDir},
        {"--feature-tag", SetFeatureTag},
        {"--baud", SetBaud},
        {"--frame-timeout", SetFrameTimeout},
        {"--fault", AddFault},
        {"--log", SetText(&SimOptions::logPath)},
        {"--boot", SetBoot, false},
        {"--boot-order", SetBootOrder},
    };
    // Identity options are appended after the fixed ones, one for each entry of kIdentityFields.
    for (const IdentityField& field : kIdentityFields)
        entries.push_back(
            {field.option, SetField(field.option, field.what, field.width, field.text)});
    return entries;
}

} // namespace

bool ParseSimOptions(const std::vector<std::string>& words, SimOptions& options,
                     std::string& error) {
    const std::vector<OptionEntry> entries = Options();
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Help does not stop parsing: a later bad word still fails.
        if (word == "--help" || word == "-h") {
            options.help = true;
            continue;
        }
        // A prefix test: a bare word or a single-dash word other than -h is refused.
        if (word.rfind("--", 0) != 0) {
            error = Format("unexpected argument \"%s\"", word.c_str());
            return false;
        }
        // Without "=", the name is the whole word. For example, "--baud=9600" splits into "--baud"
        // and "9600".
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const OptionEntry* entry = nullptr;
        // The scan does not stop, so the last entry with a matching name wins.
        for (const OptionEntry& candidate : entries) {
            if (candidate.name == name)
                entry = &candidate;
        }
        if (!entry) {
            error = Format("unknown option %s", name.c_str());
            return false;
        }
        std::string value;
        if (!entry->takesValue) {
            if (equals != std::string::npos) {
                error = Format("%s takes no value", name.c_str());
                return false;
            }
        } else if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
            // The next word is taken whatever it looks like. For example, "--log --boot" sets the
            // log path to "--boot".
            value = words[++i];
        } else {
            error = Format("%s needs a value", name.c_str());
            return false;
        }
        if (!entry->apply(options, value, error))
            return false;
    }
    // Done after the loop so that the order of --boot and --boot-order does not matter.
    if (options.bootOrderGiven && !options.box.boot) {
        error = "--boot-order is for the boot loader; give --boot too";
        return false;
    }
    return true;
}

// The fault list comes from FaultUsage, so it follows the fault parser.
std::string SimUsage() {
    return "usage: stb-sim [--device PATH] [--udb FILE.UDB] [--out-dir DIR] [--identity S]\n"
           "               [--software S] [--hardware S] [--data-version S] [--loader S]\n"
           "               [--feature-tag S] [--baud N] [--frame-timeout MS]\n"
           "               [--boot [--boot-order early-ack|late-ack]]\n"
           "               [--fault NAME[:ARG]]... [--log FILE]\n"
           "       stb-sim --help | -h\n"
           "A simulated set-top box. Without --device it makes a pseudo-terminal and prints\n"
           "\"PTY <path>\" as its first line. Ends on SIGTERM or SIGINT.\n"
           "With --boot the box sits in its boot loader and speaks only its byte protocol;\n"
           "it asks for the 0x01 answer to its 0x06 before the checksum (early-ack, the\n"
           "default) or after it (late-ack).\n"
           "Received images go to --out-dir: main-image.bin, neotion.bin, background.mpg and\n"
           "the CAS key under the name the PC gives.\n"
           "faults: " +
           FaultUsage() +
           "\n"
           "LETTER: S main image, U CAS key, ^ Neotion image, _ background image\n"
           "K: the blocks the box took of what the PC writes, counted from 1 over the run\n"
           "(the boot loader counts the image in pieces of 2048 bytes)\n";
}
