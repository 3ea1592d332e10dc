/*
 * Turns the stored port values and the setup dialog's answer into a LinkPort. In PortFromStored
 * and for the Other choice, a non-blank device path wins over any number, with the number left at
 * PORT_UNSET. A stored number comes only through ParseStoredPort. After the dialog, any choice
 * other than COM1 or a real device becomes port 2.
 */
#include "prep/PortSetting.h"

#include <charconv>

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

LinkPort Numbered(int number) {
    return LinkPort{number, {}};
}

} // namespace

std::optional<int> ParseStoredPort(std::string_view text) {
    text = Trimmed(text);
    // from_chars accepts a leading minus for int, so both signs are refused here first; "+3" and
    // "-1" count as missing.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr must reach the end, so "2x" is refused; text too large for int sets ec to
    // result_out_of_range.
    if (ec != std::errc() || ptr != end || value < 1)
        return std::nullopt;
    return value;
}

std::optional<LinkPort> PortFromStored(const StoredPort& stored) {
    const std::string_view device = Trimmed(stored.device);
    if (!device.empty())
        return LinkPort{PORT_UNSET, std::string(device)};
    if (!stored.port)
        return std::nullopt;
    if (const auto number = ParseStoredPort(*stored.port))
        return Numbered(*number);
    return std::nullopt;
}

PortRadio InitialRadio(const LinkPort& current) {
    if (!current.device.empty())
        return PortRadio::Other;
    return current.number == 1 ? PortRadio::Com1 : PortRadio::Com2;
}

LinkPort PortAfterSetup(const LinkPort& before, const SetupAnswer& answer) {
    // Cancel keeps a device path. A numbered port keeps 1, and anything else, PORT_UNSET included,
    // becomes 2.
    if (!answer.accepted) {
        if (!before.device.empty())
            return before;
        return Numbered(before.number == 1 ? 1 : 2);
    }
    switch (answer.radio) {
    case PortRadio::Com1:
        return Numbered(1);
    case PortRadio::Other: {
        const std::string_view device = Trimmed(answer.device);
        if (!device.empty())
            return LinkPort{PORT_UNSET, std::string(device)};
        return Numbered(2);
    }
    // COM2 breaks out to the final return, which yields port 2.
    case PortRadio::Com2:
        break;
    }
    return Numbered(2);
}
