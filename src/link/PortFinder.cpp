/*
 * Lists and describes serial ports from the device tree under `roots.sys` and the device files
 * under `roots.dev`. SerialPortDevices merges tty entries that have a driver with serial-looking
 * device files missing from the tree, then sorts them by name and number. DescribePort adds an
 * access check and what DescribeFromTree reads by walking up from the tty to its USB device.
 * StationOfPort reuses that walk to key backups by the adapter's serial number. Filesystem lookups
 * use error_code overloads, so missing roots yield empty results.
 */
#include "link/PortFinder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

// Pseudo-terminal slaves: the kernel's major numbers 136 to 143.
constexpr unsigned PTY_SLAVE_MAJOR_FIRST = 136;
constexpr unsigned PTY_SLAVE_MAJOR_LAST = 143;

std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    // Only the first line is kept, with its trailing whitespace removed. A missing file gives "".
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// "ttyUSB10" -> {"ttyUSB", 10}; a name without a number has -1.
std::pair<std::string, long> SplitNumber(const std::string& name) {
    // The scan runs back over the trailing digits. For "ttyUSB10" digits ends at 6, giving
    // {"ttyUSB", 10}. "ttyS" has no digits, giving -1. More than 9 digits also counts as no
    // number, which keeps stol within range.
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    if (digits == name.size() || name.size() - digits > 9)
        return {name, -1};
    return {name.substr(0, digits), std::stol(name.substr(digits))};
}

// Prefix first, then number, so ttyUSB2 sorts before ttyUSB10. A bare name (-1) sorts before its
// numbered ones.
bool NameLess(const std::string& a, const std::string& b) {
    return SplitNumber(a) < SplitNumber(b);
}

bool IsSerialDeviceName(const std::string& name) {
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        const std::string p = prefix;
        // A known prefix must be followed by one or more digits and nothing else, so "ttyS" alone
        // and "ttyUSB0a" are rejected.
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0 &&
            std::all_of(name.begin() + static_cast<long>(p.size()), name.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return true;
    }
    return false;
}

// A tty entry of the device tree that is a port: it has a device with a driver, and for the
// built-in UARTs (ttyS) a serial chip found behind it (type 0: none).
bool IsPortEntry(const fs::path& entry, const std::string& name) {
    if (!Exists(entry / "device" / "driver"))
        return false;
    // An entry is dropped only when its type file exists and reads exactly "0". A missing type
    // file keeps the entry.
    if (name.compare(0, 4, "ttyS") == 0 && Exists(entry / "type") &&
        ReadAttribute(entry / "type") == "0")
        return false;
    return true;
}

bool IsPtySlave(const std::string& device) {
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned major = ::major(st.st_rdev);
    // The kind is judged by major number, so it holds whatever path leads to the device.
    return major >= PTY_SLAVE_MAJOR_FIRST && major <= PTY_SLAVE_MAJOR_LAST;
}

// Reads what the device tree says about tty `name`: its driver and, from the USB device it
// hangs on, the IDs, serial number and names.
void DescribeFromTree(SerialPortInfo& info, const std::string& name, const SystemRoots& roots) {
    std::error_code ec;
    // Both root and device are canonical, so the upward walk can stop at the tree's top by
    // comparing paths.
    const fs::path root = fs::weakly_canonical(roots.sys, ec);
    const fs::path entry = fs::path(roots.sys) / "class" / "tty" / name;
    if (!Exists(entry / "device"))
        return;
    fs::path device = fs::canonical(entry / "device", ec);
    if (ec)
        return;
    std::string interface;
    // The walk goes upward from the tty's device. It keeps the first driver found outside the
    // serial core and the first interface name. It stops at the first ancestor with both vendor
    // and product IDs, and reads that device's serial number and names.
    for (fs::path p = device; !p.empty() && p != root && p != p.root_path(); p = p.parent_path()) {
        // The serial core's own devices (its "serial-base" bus) sit between the tty and the
        // driver of the chip.
        if (info.driver.empty() && Exists(p / "driver") &&
            fs::canonical(p / "subsystem", ec).filename() != "serial-base") {
            const std::string driver = fs::canonical(p / "driver", ec).filename().string();
            if (!ec)
                info.driver = driver;
        }
        if (interface.empty() && Exists(p / "interface"))
            interface = ReadAttribute(p / "interface");
        if (Exists(p / "idVendor") && Exists(p / "idProduct")) {
            info.vendorId = ReadAttribute(p / "idVendor");
            info.productId = ReadAttribute(p / "idProduct");
            info.serialNumber = ReadAttribute(p / "serial");
            info.manufacturer = ReadAttribute(p / "manufacturer");
            info.product = ReadAttribute(p / "product");
            break;
        }
    }
    // Preference order: the product (with the manufacturer in parentheses), then the interface,
    // then a fixed text for the two built-in UART drivers, then the driver name, which may be
    // empty.
    if (!info.product.empty())
        info.description = info.manufacturer.empty()
                               ? info.product
                               : info.product + " (" + info.manufacturer + ")";
    else if (!interface.empty())
        info.description = interface;
    else if (info.driver == "serial8250" || info.driver == "serial")
        info.description = "built-in serial port";
    else
        info.description = info.driver;
}

} // namespace

std::vector<std::string> SerialPortDevices(const SystemRoots& roots) {
    std::set<std::string> names;
    std::set<std::string> inTree;
    const fs::path ttys = fs::path(roots.sys) / "class" / "tty";
    std::error_code ec;
    // Every tree name is recorded, including rejected ones. A device file whose tree entry was
    // rejected, such as a placeholder ttyS, therefore stays out in the second pass.
    for (fs::directory_iterator it(ttys, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        inTree.insert(name);
        if (IsPortEntry(it->path(), name))
            names.insert(name);
    }
    for (fs::directory_iterator it(roots.dev, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsSerialDeviceName(name) && !inTree.count(name))
            names.insert(name);
    }
    std::vector<std::string> sorted(names.begin(), names.end());
    // The set is in plain string order. Re-sorting with NameLess gives numeric order within each
    // prefix.
    std::sort(sorted.begin(), sorted.end(), NameLess);
    std::vector<std::string> devices;
    for (const std::string& name : sorted)
        devices.push_back((fs::path(roots.dev) / name).string());
    return devices;
}

SerialPortInfo DescribePort(const std::string& device, const SystemRoots& roots) {
    SerialPortInfo info;
    info.device = device;
    info.name = fs::path(device).filename().string();
    // A missing device returns with only its path and name filled in.
    info.access = CheckPortAccess(device, roots);
    if (!info.access.exists)
        return info;
    std::error_code ec;
    // The canonical name makes a by-id link look up the real tty's entry in the tree.
    const fs::path real = fs::canonical(device, ec);
    if (!ec)
        info.name = real.filename().string();
    if (IsPtySlave(device)) {
        info.description = "pseudo-terminal";
        info.driver = "pty";
    } else {
        DescribeFromTree(info, info.name, roots);
    }
    // CheckPortAccess gathers holders only for a refused open, so an openable port gets them here.
    if (info.access.openable)
        info.access.holders = PortHolders(device, roots);
    return info;
}

std::vector<SerialPortInfo> FindSerialPorts(const SystemRoots& roots) {
    std::vector<SerialPortInfo> ports;
    for (const std::string& device : SerialPortDevices(roots))
        ports.push_back(DescribePort(device, roots));
    return ports;
}

std::vector<std::string> NewPorts(const std::vector<std::string>& before,
                                  const std::vector<std::string>& after) {
    std::vector<std::string> added;
    for (const std::string& device : after) {
        if (std::find(before.begin(), before.end(), device) == before.end())
            added.push_back(device);
    }
    return added;
}

BackupStation StationOfPort(const std::string& device, const SystemRoots& roots) {
    BackupStation station;
    station.port = device;
    std::error_code ec;
    const fs::path real = fs::canonical(device, ec);
    // If the path cannot be resolved, it is kept as given and no serial number is read. A port
    // without a USB serial number leaves `serial` empty.
    station.device = ec ? device : real.string();
    if (!ec && !IsPtySlave(station.device)) {
        SerialPortInfo info;
        DescribeFromTree(info, real.filename().string(), roots);
        station.serial = info.serialNumber;
    }
    return station;
}

BackupStation StationOfPort(const LinkPort& port, const SystemRoots& roots) {
    // Ports are numbered from 1, so number 1 without a device gives /dev/ttyS0.
    return StationOfPort(
        port.device.empty() ? "/dev/ttyS" + std::to_string(port.number - 1) : port.device, roots);
}
