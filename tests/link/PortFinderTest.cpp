/*
 * Checks serial port discovery, description and access checks against a fake system built in a
 * temporary folder, whose sys, dev and proc roots are handed to the finder in place of the real
 * ones. FakeSystem lays out device folders, subsystem and driver links, tty class entries, device
 * files and process entries. HeldPort forks a child that opens and exclusively locks a real
 * pseudo-terminal, so busy ports and their holders show up in the real process table.
 * Parameterized cases map each refused open to one reason and remedy, and the last test follows a
 * refused port through a transfer's Open.
 */
#include "link/PortFinder.h"
#include "link/LinkRun.h"
#include "link/PortAccess.h"

#include "TestPty.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A small device tree, device folder and process table of a computer with an FTDI adapter,
// an Arduino (a modem-class device), a built-in UART, a placeholder UART without a chip, two
// more USB adapters and some device files the tree does not know.
class FakeSystem {
  public:
    // The three roots point into the temporary folder, so every lookup the finder makes stays
    // inside the fake tree.
    FakeSystem() {
        m_Roots.sys = m_Dir.path("sys");
        m_Roots.dev = m_Dir.path("dev");
        m_Roots.proc = m_Dir.path("proc");
        // Bus and driver folders are made first so the subsystem and driver links made below lead
        // to existing folders.
        for (const char* d :
             {"sys/bus/usb-serial/drivers/ftdi_sio", "sys/bus/usb/drivers/cdc_acm",
              "sys/bus/serial-base/drivers/port", "sys/bus/serial-base/drivers/ctrl",
              "sys/bus/platform/drivers/serial8250", "sys/bus/serial-base", "sys/bus/platform",
              "sys/bus/usb", "sys/bus/usb-serial", "dev", "proc"})
            fs::create_directories(m_Dir.path(d));

        // The tty hangs on the interface folder under 1-2, while the USB attributes sit on 1-2
        // itself; the expectations below need the finder to read them from that ancestor.
        const std::string ftdi = "sys/devices/pci0000:00/usb1/1-2";
        Usb(ftdi, "0403", "6001", "A50285BI", "FTDI", "FT232R USB UART");
        Device(ftdi + "/1-2:1.0/ttyUSB0", "usb-serial", "ftdi_sio");
        Tty("ttyUSB0", ftdi + "/1-2:1.0/ttyUSB0");

        const std::string arduino = "sys/devices/pci0000:00/usb1/1-3";
        // Empty serial and manufacturer are not written as files, so the Arduino has no serial
        // number and its description is the product name alone.
        Usb(arduino, "2341", "0043", "", "", "Arduino Uno");
        Device(arduino + "/1-3:1.0", "usb", "cdc_acm");
        File(arduino + "/1-3:1.0/interface", "CDC Abstract Control Model (ACM)\n");
        Tty("ttyACM0", arduino + "/1-3:1.0");

        // A second and a tenth adapter, without the USB device's attributes.
        for (const char* n : {"2", "10"}) {
            // These adapters have a driver but no USB attributes; the description test expects the
            // driver name as ttyUSB2's description.
            const std::string port = std::string("sys/devices/pci0000:00/usb2/2-") + n;
            Device(port, "usb-serial", "ftdi_sio");
            Tty(std::string("ttyUSB") + n, port);
        }

        for (const char* n : {"0", "1"}) {
            const std::string chip = std::string("sys/devices/platform/serial8250/serial8250:") + n;
            Device("sys/devices/platform/serial8250", "platform", "serial8250");
            Device(chip, "serial-base", "ctrl");
            Device(chip + "/port", "serial-base", "port");
            Tty(std::string("ttyS") + n, chip + "/port");
            // ttyS1 is one of the kernel's placeholders: no chip behind it.
            File("sys/class/tty/ttyS" + std::string(n) + "/type", *n == '0' ? "4\n" : "0\n");
        }
        // Virtual consoles have no device.
        fs::create_directories(m_Dir.path("sys/class/tty/tty0"));
        fs::create_directories(m_Dir.path("sys/class/tty/console"));

        // ttyUSB5 and ttyS7 are device files with no tree entry; tty0, console, the number-less
        // ttyUSB and ttyXYZ1 must not be listed at all.
        for (const char* name : {"ttyUSB0", "ttyUSB2", "ttyUSB10", "ttyACM0", "ttyS0", "ttyS1",
                                 "tty0", "console", "ttyUSB5", "ttyS7", "ttyUSB", "ttyXYZ1"})
            File(std::string("dev/") + name, "");
        fs::create_directories(m_Dir.path("dev/serial/by-id"));
        // The by-id link is relative to its own folder, so it resolves to dev/ttyUSB0 inside the
        // fake tree.
        fs::create_symlink("../../ttyUSB0", m_Dir.path("dev/serial/by-id/usb-FTDI_A50285BI"));
    }

    const SystemRoots& roots() const { return m_Roots; }
    std::string dev(const std::string& name) const { return m_Dir.path("dev/" + name); }

    // A process of the fake process table with its command name and open files.
    void Process(int pid, const std::string& name, const std::vector<std::string>& files) {
        // Descriptor links are numbered from 3, the first after standard input, output and error,
        // and the command name ends in a newline as the kernel's comm file does.
        const std::string folder = "proc/" + std::to_string(pid);
        File(folder + "/comm", name + "\n");
        fs::create_directories(m_Dir.path(folder + "/fd"));
        for (size_t i = 0; i < files.size(); ++i)
            fs::create_symlink(files[i], m_Dir.path(folder + "/fd/" + std::to_string(i + 3)));
    }

  private:
    void File(const std::string& path, const std::string& text) {
        // Parent folders are made first, so any path can be written in one call; the stream is a
        // temporary, flushed and closed at the end of the statement.
        fs::create_directories(fs::path(m_Dir.path(path)).parent_path());
        std::ofstream(m_Dir.path(path)) << text;
    }
    void Usb(const std::string& folder, const char* vendor, const char* product, const char* serial,
             const char* manufacturer, const char* name) {
        File(folder + "/idVendor", std::string(vendor) + "\n");
        File(folder + "/idProduct", std::string(product) + "\n");
        if (*serial)
            File(folder + "/serial", std::string(serial) + "\n");
        if (*manufacturer)
            File(folder + "/manufacturer", std::string(manufacturer) + "\n");
        File(folder + "/product", std::string(name) + "\n");
    }
    void Device(const std::string& folder, const std::string& bus, const std::string& driver) {
        fs::create_directories(m_Dir.path(folder));
        Link(folder + "/subsystem", "sys/bus/" + bus);
        Link(folder + "/driver", "sys/bus/" + bus + "/drivers/" + driver);
    }
    void Tty(const std::string& name, const std::string& device) {
        fs::create_directories(m_Dir.path("sys/class/tty/" + name));
        Link("sys/class/tty/" + name + "/device", device);
    }
    // Makes a link only where none exists: create_symlink throws on an existing path, and the
    // platform device folder gets its links on both ttyS rounds.
    void Link(const std::string& path, const std::string& target) {
        if (!fs::is_symlink(m_Dir.path(path)))
            fs::create_symlink(m_Dir.path(target), m_Dir.path(path));
    }

    TempDir m_Dir;
    SystemRoots m_Roots;
};

// Reads the first line of this process's comm file, which a forked copy shares, to compare against
// reported holders.
std::string OwnCommandName() {
    std::ifstream in("/proc/self/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// Another program holding `device` the way a transfer does: open with an exclusive lock.
// It is this test program forked, so it has the test's command name.
class HeldPort {
  public:
    explicit HeldPort(const std::string& device) {
        // The pipe makes the constructor wait until the child has tried to open and lock the
        // device; '1' reports success, '0' failure.
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        m_Pid = ::fork();
        if (m_Pid == 0) {
            const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            // The lock is non-blocking, so a port already locked elsewhere makes the child report
            // '0' instead of hanging.
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
            // After reporting, the child waits in pause, keeping the descriptor and its lock until
            // the destructor kills it; _exit keeps it from running the parent's exit handlers.
            [[maybe_unused]] ssize_t n = ::write(ready[1], &ok, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        // The parent's write end is closed first, so a child that died before writing makes read
        // return 0 and fail the check instead of blocking.
        char ok = 0;
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, '1');
        ::close(ready[0]);
    }
    // Kills and reaps the child, which releases the lock and leaves no zombie.
    ~HeldPort() {
        ::kill(m_Pid, SIGKILL);
        ::waitpid(m_Pid, nullptr, 0);
    }
    int pid() const { return static_cast<int>(m_Pid); }

  private:
    pid_t m_Pid = -1;
};

} // namespace

// The expected order sorts by prefix, then by number, so ttyUSB2 comes before ttyUSB10. ttyS1,
// whose type file says 0, and the virtual consoles are dropped, while ttyS7 and ttyUSB5 stay
// although the tree knows nothing of them.
TEST(PortFinderTest, ListsThePortsOfTheTreeAndTheSerialDeviceFilesInNameOrder) {
    FakeSystem system;
    std::vector<std::string> expected;
    for (const char* name :
         {"ttyACM0", "ttyS0", "ttyS7", "ttyUSB0", "ttyUSB2", "ttyUSB5", "ttyUSB10"})
        expected.push_back(system.dev(name));
    EXPECT_EQ(SerialPortDevices(system.roots()), expected);
}

TEST(PortFinderTest, DescribesEachPortFromTheDeviceItHangsOn) {
    FakeSystem system;
    const std::vector<SerialPortInfo> ports = FindSerialPorts(system.roots());
    // The indexes below follow the listing: ttyACM0, ttyS0, ttyS7, ttyUSB0, then ttyUSB2.
    ASSERT_EQ(ports.size(), 7u);

    const SerialPortInfo& acm = ports[0];
    EXPECT_EQ(acm.name, "ttyACM0");
    EXPECT_EQ(acm.description, "Arduino Uno");
    EXPECT_EQ(acm.driver, "cdc_acm");
    EXPECT_EQ(acm.vendorId + ":" + acm.productId, "2341:0043");
    EXPECT_EQ(acm.serialNumber, "");

    const SerialPortInfo& uart = ports[1];
    EXPECT_EQ(uart.name, "ttyS0");
    // A platform UART gets a fixed description and no USB fields.
    EXPECT_EQ(uart.description, "built-in serial port");
    EXPECT_EQ(uart.driver, "serial8250");
    EXPECT_EQ(uart.vendorId, "");

    const SerialPortInfo& unknown = ports[2]; // ttyS7: a device file only
    EXPECT_EQ(unknown.description, "");
    EXPECT_EQ(unknown.driver, "");

    const SerialPortInfo& ftdi = ports[3];
    EXPECT_EQ(ftdi.device, system.dev("ttyUSB0"));
    // With a manufacturer known, the description is the product followed by the manufacturer in
    // parentheses.
    EXPECT_EQ(ftdi.description, "FT232R USB UART (FTDI)");
    EXPECT_EQ(ftdi.driver, "ftdi_sio");
    EXPECT_EQ(ftdi.vendorId, "0403");
    EXPECT_EQ(ftdi.productId, "6001");
    EXPECT_EQ(ftdi.serialNumber, "A50285BI");
    EXPECT_EQ(ftdi.manufacturer, "FTDI");
    EXPECT_EQ(ftdi.product, "FT232R USB UART");

    EXPECT_EQ(ports[4].driver, "ftdi_sio");
    EXPECT_EQ(ports[4].description, "ftdi_sio");

    // The fake device files are plain files: each is tried, and refused as no terminal.
    for (const SerialPortInfo& port : ports) {
        EXPECT_TRUE(port.access.exists) << port.name;
        EXPECT_FALSE(port.access.openable) << port.name;
        EXPECT_EQ(port.access.error, ENOTTY) << port.name;
        EXPECT_EQ(port.access.reason, port.device + " is not a terminal device.") << port.name;
    }
}

TEST(PortFinderTest, APortAskedForByALinkIsDescribedAsTheDeviceItLeadsTo) {
    FakeSystem system;
    const std::string link = system.dev("serial/by-id/usb-FTDI_A50285BI");
    // The device keeps the link path as asked, while the name and USB fields come from ttyUSB0,
    // where the link leads.
    const SerialPortInfo port = DescribePort(link, system.roots());
    EXPECT_EQ(port.device, link);
    EXPECT_EQ(port.name, "ttyUSB0");
    EXPECT_EQ(port.serialNumber, "A50285BI");
    EXPECT_TRUE(port.access.exists);
}

// What keeps two stations' backups apart: the adapter's serial number wherever it is plugged
// in and by whichever name, else the device the port leads to.
TEST(PortFinderTest, AStationIsTheAdaptersSerialNumberElseThePortsDevice) {
    FakeSystem system;
    const struct {
        std::string port;
        std::string key;
    } cases[] = {
        {system.dev("ttyUSB0"), "usb:A50285BI"},
        {system.dev("serial/by-id/usb-FTDI_A50285BI"), "usb:A50285BI"},
        {system.dev("ttyUSB2"), "port:" + fs::canonical(system.dev("ttyUSB2")).string()},
        // No serial number.
        {system.dev("ttyACM0"), "port:" + fs::canonical(system.dev("ttyACM0")).string()},
        {system.dev("ttyUSB9"), "port:" + system.dev("ttyUSB9")}, // missing: the path
    };
    for (const auto& c : cases) {
        // The key is "usb:" with the serial number or "port:" with a path, and station.port stays
        // the port string as passed in each case.
        const BackupStation station = StationOfPort(c.port, system.roots());
        EXPECT_EQ(station.Key(), c.key) << c.port;
        EXPECT_EQ(station.port, c.port);
    }
    TestPty pty;
    // Without roots the real system is used: a pseudo-terminal has no serial number, so its key is
    // its own path, and LinkPort number 2 with no device name gives /dev/ttyS1.
    EXPECT_EQ(StationOfPort(LinkPort{1, pty.slavePath()}).Key(), "port:" + pty.slavePath());
    EXPECT_EQ(StationOfPort(LinkPort{2, ""}).port, "/dev/ttyS1");
}

TEST(PortFinderTest, AMissingPortNamesThePortsThereAre) {
    FakeSystem system;
    const SerialPortInfo port = DescribePort(system.dev("ttyUSB9"), system.roots());
    EXPECT_FALSE(port.access.exists);
    EXPECT_FALSE(port.access.openable);
    EXPECT_EQ(port.access.error, ENOENT);
    EXPECT_EQ(port.access.reason, system.dev("ttyUSB9") + " does not exist.");
    // The remedy names the seven device files of the listing, in the same order, joined by commas
    // and ending with a period.
    EXPECT_EQ(port.access.remedy, "Serial ports there are: " + system.dev("ttyACM0") + ", " +
                                      system.dev("ttyS0") + ", " + system.dev("ttyS7") + ", " +
                                      system.dev("ttyUSB0") + ", " + system.dev("ttyUSB2") + ", " +
                                      system.dev("ttyUSB5") + ", " + system.dev("ttyUSB10") + ".");
}

TEST(PortFinderTest, APseudoTerminalCanBeOpenedUntilAnotherHolderLocksIt) {
    TestPty pty;
    // A free pty opens, so no reason is set and the one-line summary is empty.
    const SerialPortInfo free = DescribePort(pty.slavePath());
    EXPECT_TRUE(free.access.openable);
    EXPECT_EQ(free.access.error, 0);
    EXPECT_EQ(free.access.reason, "");
    EXPECT_EQ(free.description, "pseudo-terminal");
    EXPECT_EQ(PortAccessLine(free.access), "");

    HeldPort held(pty.slavePath());
    // With the child holding the lock, the check sees EBUSY and finds the holder's pid and command
    // name through the real process table.
    const PortAccess access = CheckPortAccess(pty.slavePath());
    EXPECT_TRUE(access.exists);
    EXPECT_FALSE(access.openable);
    EXPECT_EQ(access.error, EBUSY);
    // The system tells who holds it.
    const PortHolder holder{held.pid(), OwnCommandName()};
    ASSERT_EQ(access.holders, std::vector<PortHolder>{holder});
    EXPECT_EQ(access.reason, pty.slavePath() + " is held by " + holder.program + " (pid " +
                                 std::to_string(holder.pid) + ").");
    EXPECT_EQ(access.remedy, "Close that program (or end it) and try again.");
    // The one-line summary is the reason and the remedy joined by a space.
    EXPECT_EQ(PortAccessLine(access), access.reason + " " + access.remedy);
}

TEST(PortFinderTest, HoldersAreTheProcessesWithThePortAmongTheirFiles) {
    FakeSystem system;
    TestPty pty;
    TestPty other;
    // Holders are processes with a descriptor linked to the pty: minicom and screen, but not bash,
    // whose link leads to the other pty.
    system.Process(4242, "minicom", {"/dev/null", pty.slavePath()});
    system.Process(77, "bash", {other.slavePath(), "/dev/null"});
    system.Process(5, "screen", {pty.slavePath()});
    // This program's own descriptors (inherited ones, say) are not another program's.
    system.Process(static_cast<int>(::getpid()), "self", {pty.slavePath()});
    // The expected holders are in pid order, 5 before 4242, although 4242 was made first;
    // HoldersText joins them with commas.
    const std::vector<PortHolder> expected = {{5, "screen"}, {4242, "minicom"}};
    EXPECT_EQ(PortHolders(pty.slavePath(), system.roots()), expected);
    EXPECT_EQ(HoldersText(expected), "screen (pid 5), minicom (pid 4242)");
    // No fake process has ttyUSB0 open, so it has no holders.
    EXPECT_TRUE(PortHolders(system.dev("ttyUSB0"), system.roots()).empty());
}

TEST(PortFinderTest, HintsNameModemManagerAndBrlttyWhenTheyRun) {
    FakeSystem system;
    system.Process(10, "bash", {});
    // A process that is not one of the named programs gives no hint.
    EXPECT_TRUE(PortHints(system.roots()).empty());
    system.Process(11, "ModemManager", {});
    ASSERT_EQ(PortHints(system.roots()).size(), 1u);
    // rfind from position 0 checks a prefix; the ModemManager hint stays first after the brltty
    // one is added.
    EXPECT_EQ(PortHints(system.roots())[0].rfind("ModemManager is running: ", 0), 0u);
    system.Process(12, "brltty", {});
    ASSERT_EQ(PortHints(system.roots()).size(), 2u);
    EXPECT_EQ(PortHints(system.roots())[1].rfind("brltty is running: ", 0), 0u);
}

TEST(PortFinderTest, NewPortsAreThoseThatWereNotThereBefore) {
    // The result keeps the order of the second list and leaves out what the first already had;
    // ports that went away are not reported.
    EXPECT_EQ(
        NewPorts({"/dev/ttyS0", "/dev/ttyUSB0"}, {"/dev/ttyS0", "/dev/ttyUSB1", "/dev/ttyACM0"}),
        (std::vector<std::string>{"/dev/ttyUSB1", "/dev/ttyACM0"}));
    EXPECT_TRUE(NewPorts({"/dev/ttyS0", "/dev/ttyUSB0"}, {"/dev/ttyS0"}).empty());
}

// The one reason for each way an open is refused, and its remedy.
struct AdviceCase {
    // Used as the generated test's name suffix by the lambda at the end of the instantiation.
    const char* name;
    // Facts without the device; the test body sets /dev/ttyUSB0, which every expected text names.
    PortAccessFacts facts;
    const char* reason;
    const char* remedy;
};

class PortAdviceTest : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(PortAdviceTest, GivesTheReasonAndTheRemedy) {
    const AdviceCase& c = GetParam();
    PortAccessFacts facts = c.facts;
    facts.device = "/dev/ttyUSB0";
    const PortAdvice advice = AdviseOnAccess(facts);
    EXPECT_EQ(advice.reason, c.reason);
    EXPECT_EQ(advice.remedy, c.remedy);
}

// Base facts for a refused open: a device owned by root, group "dialout", mode 0660, and user
// "ann" not in that group; each case changes one detail through With.
PortAccessFacts Facts(int error) {
    PortAccessFacts f;
    f.error = error;
    f.owner = "root";
    f.group = "dialout";
    f.mode = 0660;
    f.user = "ann";
    return f;
}

// Applies a change to a copy; a captureless lambda converts to this function pointer, which keeps
// each case a single expression.
PortAccessFacts With(PortAccessFacts f, void (*change)(PortAccessFacts&)) {
    change(f);
    return f;
}

// For EACCES the group flags choose the text: not listed gives the usermod remedy, listed only
// means the session began before, and both set points away from file permissions. EBUSY without
// holders says the holder is unknown, and an errno with no text of its own gets the system's
// message and no remedy.
INSTANTIATE_TEST_SUITE_P(
    Errors, PortAdviceTest,
    ::testing::Values(
        AdviceCase{"notInGroup", Facts(EACCES),
                   "/dev/ttyUSB0 belongs to group 'dialout' and your user 'ann' is not in it.",
                   "Add it with 'sudo usermod -aG dialout ann', then log out and in again."},
        AdviceCase{"otherGroup", With(Facts(EACCES), [](PortAccessFacts& f) { f.group = "uucp"; }),
                   "/dev/ttyUSB0 belongs to group 'uucp' and your user 'ann' is not in it.",
                   "Add it with 'sudo usermod -aG uucp ann', then log out and in again."},
        AdviceCase{"inGroupSinceThisSession",
                   With(Facts(EACCES), [](PortAccessFacts& f) { f.listedInGroup = true; }),
                   "Your user 'ann' is in group 'dialout', but this login session started "
                   "before that.",
                   "Log out and in again (or start Sovrek from 'newgrp dialout')."},
        AdviceCase{
            "inGroupNow",
            With(Facts(EACCES), [](PortAccessFacts& f) { f.inGroupNow = f.listedInGroup = true; }),
            "The system refuses /dev/ttyUSB0 although you are in its group 'dialout'.",
            "A security module or a sandbox may keep this program from serial ports."},
        AdviceCase{"ownerOnly", With(Facts(EPERM), [](PortAccessFacts& f) { f.mode = 0600; }),
                   "/dev/ttyUSB0 may be read and written by its owner 'root' only (mode 0600).",
                   "Give it to the 'dialout' group with read and write for the group (a udev "
                   "rule with GROUP=\"dialout\", MODE=\"0660\")."},
        AdviceCase{"heldByKnown",
                   With(Facts(EBUSY),
                        [](PortAccessFacts& f) {
                            f.holders = {{1234, "minicom"}, {99, "screen"}};
                        }),
                   "/dev/ttyUSB0 is held by minicom (pid 1234), screen (pid 99).",
                   "Close that program (or end it) and try again."},
        AdviceCase{"heldByModemManager",
                   With(Facts(EBUSY),
                        [](PortAccessFacts& f) {
                            // A holder named ModemManager changes the remedy while the reason
                            // keeps the usual form.
                            f.holders = {{812, "ModemManager"}};
                        }),
                   "/dev/ttyUSB0 is held by ModemManager (pid 812).",
                   "ModemManager tries every new adapter and lets go after a few seconds; if it "
                   "keeps the port, stop it ('sudo systemctl stop ModemManager')."},
        AdviceCase{"heldByUnknown", Facts(EBUSY),
                   "/dev/ttyUSB0 is held by another program; the system does not tell which (it "
                   "may run as another user).",
                   "Close the program that uses the port (a terminal program, another Sovrek) "
                   "and try again."},
        AdviceCase{"missingNoPorts", Facts(ENOENT), "/dev/ttyUSB0 does not exist.",
                   "No serial port is there now: plug in the USB-serial adapter."},
        AdviceCase{"missingOtherPorts",
                   With(Facts(ENOENT),
                        [](PortAccessFacts& f) {
                            // With other ports present, the remedy lists them instead of asking
                            // for an adapter.
                            f.presentPorts = {"/dev/ttyS0", "/dev/ttyUSB1"};
                        }),
                   "/dev/ttyUSB0 does not exist.",
                   "Serial ports there are: /dev/ttyS0, /dev/ttyUSB1."},
        AdviceCase{"nothingBehind", Facts(ENXIO), "No device answers behind /dev/ttyUSB0.",
                   "Plug in the adapter again, or choose a port that is there."},
        AdviceCase{"lineLost", Facts(EIO),
                   "/dev/ttyUSB0 gives an input/output error: the adapter may have been pulled "
                   "out, or no serial chip is behind this port.",
                   "Plug the adapter in again, or choose another port."},
        AdviceCase{"notATerminal", Facts(ENOTTY), "/dev/ttyUSB0 is not a terminal device.",
                   "Choose a serial port such as /dev/ttyUSB0."},
        AdviceCase{"other", Facts(EROFS), "/dev/ttyUSB0 cannot be opened: Read-only file system.",
                   ""}),
    [](const ::testing::TestParamInfo<AdviceCase>& info) { return std::string(info.param.name); });

// Before a transfer: a port held by another program is refused once, with the system's text
// as before and the reason and remedy on a line after it; nothing is opened for the transfer.
TEST(PortFinderTest, ATransferToAHeldPortIsRefusedWithTheReason) {
    // A real pty held by the forked child, so the refusal comes from a real open, not from the
    // fake tree.
    TestPty pty;
    HeldPort held(pty.slavePath());
    CStopFlag stop;
    CLinkRun run(stop);
    std::vector<std::string> errors;
    LinkRunOptions o;
    o.port.device = pty.slavePath();
    // Records each report as caption|text so one comparison checks both and the count shows a
    // single report.
    o.portError = [&](const std::string& text, const std::string& caption) {
        errors.push_back(caption + "|" + text);
    };
    EXPECT_FALSE(run.Open(o));
    EXPECT_TRUE(run.Stopped());
    const std::string holder = OwnCommandName() + " (pid " + std::to_string(held.pid()) + ")";
    ASSERT_EQ(errors.size(), 1u);
    // The text is the system's message with the device, a line with a general hint, then the
    // reason and remedy joined as PortAccessLine joins them.
    EXPECT_EQ(errors[0], "Serial Communication Device Error|Device or resource busy (" +
                             pty.slavePath() +
                             ").\nAnother program holds this port: close it and try again.\n" +
                             pty.slavePath() + " is held by " + holder +
                             ". Close that program (or end it) and try again.");
}
