/*
 * Holds the table of faults with their names, argument counts and ranges, and turns command-line
 * text into a Fault and back. ParseFault splits the text at colons, looks the name up in the
 * table, then checks each argument against its numeric range or letter set. FaultText and
 * FaultUsage write the same NAME:ARG form from the same table, so parsing, printing and the usage
 * text stay in step.
 */
#include "Fault.h"

#include "NumberText.h"

#include "common/Format.h"

#include <vector>

namespace {

// The upper bound given to arguments that have no limit of their own.
constexpr uint64_t ANY = UINT32_MAX;

constexpr FaultArg LETTER = {"LETTER", 0, 0, IMAGE_LETTERS};

// Each entry's argCount says how many of its args are used; entries with no arguments leave args
// empty.
const FaultInfo kFaults[] = {
    {"silence", FaultKind::Silence, 0, {}},
    {"bad-crc", FaultKind::BadCrc, 1, {{"N", 1, ANY, nullptr}}},
    {"wrong-code", FaultKind::WrongCode, 1, {{"N", 1, ANY, nullptr}}},
    {"short-block", FaultKind::ShortBlock, 1, {{"T", 0, 4, nullptr}}},
    {"table-crc", FaultKind::TableCrc, 1, {{"T", 0, 4, nullptr}}},
    {"size", FaultKind::Size, 2, {{"T", 0, 4, nullptr}, {"BYTES", 0, MAX_FAULT_SIZE, nullptr}}},
    {"delay", FaultKind::Delay, 1, {{"MS", 0, 600000, nullptr}}},
    {"garbage", FaultKind::Garbage, 1, {{"N", 1, 1u << 20, nullptr}}},
    {"hangup", FaultKind::Hangup, 1, {{"N", 0, ANY, nullptr}}},
    {"no-ready", FaultKind::NoReady, 1, {LETTER}},
    {"no-stored", FaultKind::NoStored, 1, {LETTER}},
    {"other-final", FaultKind::OtherFinal, 1, {LETTER}},
    {"bad-image-crc", FaultKind::BadImageCrc, 1, {LETTER}},
    {"boot-silent", FaultKind::BootSilent, 0, {}},
    {"boot-no-flash", FaultKind::BootNoFlash, 0, {}},
    {"boot-nak-flash", FaultKind::BootNak, 0, {}},
    {"store-flip", FaultKind::StoreFlip, 1, {{"T", 0, 4, nullptr}}},
    {"hangup-after-block", FaultKind::HangupAfterBlock, 1, {{"K", 1, ANY, nullptr}}},
    {"silence-after-block", FaultKind::SilenceAfterBlock, 1, {{"K", 1, ANY, nullptr}}},
};

// "one of S U ^ _"
std::string LetterChoice(const char* letters) {
    std::string text = "one of";
    for (const char* c = letters; *c; ++c)
        text += std::string(" ") + *c;
    return text;
}

// A numeric argument must parse within max and then reach min; a letter argument must be a single
// character from the set, and its character code becomes the value, so no-ready:S stores 83.
bool ParseArg(const FaultArg& arg, std::string_view text, uint64_t& value) {
    if (!arg.letters)
        return ParseDecimal(text, arg.max, value) && value >= arg.min;
    if (text.size() != 1 || std::string_view(arg.letters).find(text[0]) == std::string_view::npos)
        return false;
    value = static_cast<uint8_t>(text[0]);
    return true;
}

std::string ArgRange(const FaultArg& arg) {
    if (arg.letters)
        return LetterChoice(arg.letters);
    return Format("from %llu to %llu", static_cast<unsigned long long>(arg.min),
                  static_cast<unsigned long long>(arg.max));
}

std::string Form(const FaultInfo& info) {
    std::string text = info.name;
    for (int i = 0; i < info.argCount; ++i)
        text += std::string(":") + info.args[i].name;
    return text;
}

} // namespace

const FaultInfo& FaultInfoOf(FaultKind kind) {
    for (const FaultInfo& info : kFaults) {
        if (info.kind == kind)
            return info;
    }
    // An unknown kind falls back to the first entry, silence, so callers always get an entry to
    // read.
    return kFaults[0];
}

bool ParseFault(std::string_view text, Fault& fault, std::string& error) {
    std::vector<std::string_view> parts;
    // Empty parts are kept, so a trailing colon counts as an argument: "silence:" gives two parts
    // and fails the count check.
    size_t start = 0;
    for (;;) {
        const size_t colon = text.find(':', start);
        if (colon == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }

    const FaultInfo* info = nullptr;
    for (const FaultInfo& candidate : kFaults) {
        if (parts[0] == candidate.name)
            info = &candidate;
    }
    if (!info) {
        error = Format("unknown fault \"%.*s\"; the faults are: %s",
                       static_cast<int>(parts[0].size()), parts[0].data(), FaultUsage().c_str());
        return false;
    }
    // The parts include the name, so size:0:6120 needs three.
    if (parts.size() != static_cast<size_t>(info->argCount) + 1) {
        error = Format("the fault %s is written %s", info->name, Form(*info).c_str());
        return false;
    }

    uint64_t values[2] = {0, 0};
    for (int i = 0; i < info->argCount; ++i) {
        const FaultArg& arg = info->args[i];
        if (!ParseArg(arg, parts[i + 1], values[i])) {
            error = Format("the fault %s wants %s %s, not \"%.*s\"", Form(*info).c_str(), arg.name,
                           ArgRange(arg).c_str(), static_cast<int>(parts[i + 1].size()),
                           parts[i + 1].data());
            return false;
        }
    }
    // The fault is written only on success; on any failure it keeps what it held.
    fault.kind = info->kind;
    fault.first = values[0];
    fault.second = values[1];
    return true;
}

std::string FaultText(const Fault& fault) {
    const FaultInfo& info = FaultInfoOf(fault.kind);
    std::string text = info.name;
    const uint64_t values[2] = {fault.first, fault.second};
    for (int i = 0; i < info.argCount; ++i) {
        // A letter argument holds a character code and is printed back as that character, matching
        // what ParseArg accepted.
        if (info.args[i].letters)
            text += Format(":%c", static_cast<char>(values[i]));
        else
            text += Format(":%llu", static_cast<unsigned long long>(values[i]));
    }
    return text;
}

std::string FaultUsage() {
    std::string text;
    for (const FaultInfo& info : kFaults) {
        if (!text.empty())
            text += ", ";
        text += Form(info);
    }
    return text;
}
