/*
 * Lists serial ports for sovrek-cli ports: either one named device through DescribePort, or every
 * port FindSerialPorts returns. Each port is printed as an indented text block or as one object of
 * a JSON array. PortHints' hints are fetched once; they are printed after the blocks in text, but
 * repeated inside every JSON object. Without a named device the exit is EXIT_OK; with one, a
 * missing or unopenable device gives EXIT_FAILED.
 */
#include "cli/PortCommands.h"

#include "cli/CliArgs.h"
#include "cli/JsonText.h"
#include "common/TerminalText.h"
#include "link/PortFinder.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage = "usage: sovrek-cli ports [DEVICE | --port DEVICE] [--json]";

// An empty value prints no line at all. The label is padded to 15 columns, and control bytes in
// the value are escaped before they reach the terminal.
void Field(const char* label, const std::string& value) {
    if (!value.empty())
        std::printf("  %-15s%s\n", label, EscapeControlBytes(value).c_str());
}

void PrintBlock(const SerialPortInfo& port) {
    std::printf("%s\n", EscapeControlBytes(port.device).c_str());
    Field("Description:", port.description);
    Field("Driver:", port.driver);
    if (!port.vendorId.empty())
        Field("USB ID:", port.vendorId + ":" + port.productId);
    Field("Serial number:", port.serialNumber);
    const PortAccess& access = port.access;
    // An openable port returns here, so Reason and Remedy appear only for a port that cannot be
    // opened. Its holders are labelled "Open in" instead of "Held by".
    if (access.openable) {
        Field("Access:", "can be opened");
        Field("Open in:", HoldersText(access.holders));
        return;
    }
    Field("Access:", std::string("cannot be opened (") + std::strerror(access.error) + ")");
    Field("Reason:", access.reason);
    Field("Remedy:", access.remedy);
    Field("Held by:", HoldersText(access.holders));
}

std::string JsonStrings(const std::vector<std::string>& items) {
    std::vector<std::string> values;
    for (const std::string& item : items)
        values.push_back(JsonString(item));
    return JsonArray(values);
}

// Every key is written even when its value is empty, and error is an empty string for an openable
// port. heldBy is built by hand as an array of {pid, program} objects, with a comma before each
// but the first.
std::string PortJson(const SerialPortInfo& port, const std::vector<std::string>& hints) {
    const PortAccess& access = port.access;
    std::string holders = "[";
    for (size_t i = 0; i < access.holders.size(); ++i)
        holders += std::string(i ? "," : "") + "{\"pid\":" + std::to_string(access.holders[i].pid) +
                   ",\"program\":" + JsonString(access.holders[i].program) + "}";
    holders += "]";
    return "{\"device\":" + JsonString(port.device) + ",\"name\":" + JsonString(port.name) +
           ",\"description\":" + JsonString(port.description) +
           ",\"driver\":" + JsonString(port.driver) + ",\"vendorId\":" + JsonString(port.vendorId) +
           ",\"productId\":" + JsonString(port.productId) +
           ",\"serialNumber\":" + JsonString(port.serialNumber) +
           ",\"manufacturer\":" + JsonString(port.manufacturer) +
           ",\"product\":" + JsonString(port.product) +
           ",\"openable\":" + (access.openable ? "true" : "false") + ",\"error\":" +
           JsonString(access.openable ? std::string() : std::strerror(access.error)) +
           ",\"reason\":" + JsonString(access.reason) + ",\"remedy\":" + JsonString(access.remedy) +
           ",\"heldBy\":" + holders + ",\"hints\":" + JsonStrings(hints) + "}";
}

} // namespace

int RunPorts(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {"port"}, {"json"});
    if (!args.error.empty()) {
        CliError(args.error);
        return EXIT_USAGE;
    }
    if (args.positional.size() > 1 || (args.has("port") && !args.positional.empty())) {
        CliError(kUsage);
        return EXIT_USAGE;
    }
    std::string device =
        args.positional.empty() ? args.get("port").value_or("") : args.positional.front();
    // --port with an empty value is a usage error instead of falling through to the full listing.
    if (args.has("port") && device.empty()) {
        CliError(kUsage);
        return EXIT_USAGE;
    }

    std::vector<SerialPortInfo> ports;
    if (!device.empty()) {
        SerialPortInfo port = DescribePort(device);
        // A device that does not exist fails before anything is printed.
        if (!port.access.exists) {
            CliError(EscapeControlBytes(device) + ": no such device");
            return EXIT_FAILED;
        }
        ports.push_back(std::move(port));
    } else {
        ports = FindSerialPorts();
    }
    const std::vector<std::string> hints = PortHints();

    if (args.has("json")) {
        // Each object goes on its own line with a comma before all but the first; no ports gives
        // [].
        std::printf("[");
        for (size_t i = 0; i < ports.size(); ++i)
            std::printf("%s\n%s", i ? "," : "", PortJson(ports[i], hints).c_str());
        std::printf("%s]\n", ports.empty() ? "" : "\n");
    } else {
        if (ports.empty())
            std::printf("No serial ports found.\n");
        for (size_t i = 0; i < ports.size(); ++i) {
            if (i)
                std::printf("\n");
            PrintBlock(ports[i]);
        }
        for (const std::string& hint : hints)
            std::printf("\nHint: %s\n", hint.c_str());
    }
    // A named device put exactly one port into the list, so front() is that port.
    if (!device.empty() && !ports.front().access.openable)
        return EXIT_FAILED;
    return EXIT_OK;
}
