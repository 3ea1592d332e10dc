#pragma once

#include "link/LinkOperation.h"

#include <optional>
#include <string>
#include <string_view>

// The serial port setting: what the stored values mean, which radio button the setup dialog
// opens with, and what the port becomes after the dialog. No Qt here; the settings store and
// the dialog sit in prep/ui.

// The port number before anything was read or chosen (`m_PortNum` starts here).
constexpr int PORT_UNSET = 0;

// A stored `Port` value as text: a whole decimal number of at least 1, surrounding blanks
// allowed. Anything else ("abc", "", "2x", "0", "-1", out of range) counts as missing.
std::optional<int> ParseStoredPort(std::string_view text);

// What the store holds: `Port` (absent: nullopt) and `Device` (absent: empty).
struct StoredPort {
    std::optional<std::string> port;
    std::string device;
};

// The port the stored values name, or nullopt when the user has to be asked. A device path
// stands on its own (port number PORT_UNSET); otherwise `Port` must parse.
std::optional<LinkPort> PortFromStored(const StoredPort& stored);

// The setup dialog's radio buttons.
enum class PortRadio { Com1, Com2, Other };

// The radio button checked when the dialog opens: "Other" for a device path, COM1 for port 1,
// COM2 for everything else (an unset port included).
PortRadio InitialRadio(const LinkPort& current);

// How the dialog ended: OK with a radio button (and the device for "Other"), or Cancel.
struct SetupAnswer {
    bool accepted = false;
    PortRadio radio = PortRadio::Com2;
    std::string device; // "Other" only
};

// The port after the dialog. OK: COM1 -> 1, COM2 -> 2, "Other" -> the device (an empty device
// counts as COM2). Cancel: a device path stays; otherwise 1 if the port was 1, else 2.
LinkPort PortAfterSetup(const LinkPort& before, const SetupAnswer& answer);
