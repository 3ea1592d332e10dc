#pragma once

#include "db/BoxBackups.h"
#include "link/LinkOperation.h"
#include "link/PortAccess.h"

#include <string>
#include <vector>

// One serial port: what the system says about it and whether we may open it.
struct SerialPortInfo {
    std::string device;      // "/dev/ttyUSB0", or the path it was asked for by
    std::string name;        // "ttyUSB0"
    std::string description; // "FT232R USB UART (FTDI)", "pseudo-terminal", ...
    std::string driver;      // "ftdi_sio", "cdc_acm", "serial8250", ...
    std::string vendorId;    // USB vendor and product ID, four hex digits; empty when not USB
    std::string productId;
    std::string serialNumber; // the USB device's serial number, when it has one
    std::string manufacturer;
    std::string product;
    PortAccess access;
};

// The serial ports there are, by name (ttyACM0, ttyS0, ttyUSB2, ttyUSB10): every tty of the
// system's device tree that has a driver, and the ttyUSB, ttyACM and ttyS device files that
// exist without an entry there. A ttyS whose entry says no serial chip is behind it (the
// kernel's placeholders) is left out. Pseudo-terminals are not listed.
std::vector<std::string> SerialPortDevices(const SystemRoots& roots = {});

// Those ports described, each tried as a transfer would open it.
std::vector<SerialPortInfo> FindSerialPorts(const SystemRoots& roots = {});

// One device, by any path that leads to it (a symbolic link such as /dev/serial/by-id/...,
// a pseudo-terminal); `access.exists` tells whether there is one.
SerialPortInfo DescribePort(const std::string& device, const SystemRoots& roots = {});

// The devices of `after` that are not in `before`, in the order of `after`.
std::vector<std::string> NewPorts(const std::vector<std::string>& before,
                                  const std::vector<std::string>& after);

// The station a port makes (what keeps its backups apart from another port's): the USB serial
// number of the adapter behind it when it has one, which stays the same when the adapter comes
// back under another name, else the device the port's path leads to.
BackupStation StationOfPort(const std::string& device, const SystemRoots& roots = {});
// The same for a port of the link: its device, or COMn's (/dev/ttyS{n-1}).
BackupStation StationOfPort(const LinkPort& port, const SystemRoots& roots = {});
