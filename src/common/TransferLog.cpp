/*
 * Writes one transfer log file and manages the folder of them. CTransferLog::Open creates a new
 * private file under a time-and-port name and writes the head. Line then appends timestamped
 * lines, each flushed as it comes, and Close writes the result tail and closes the file. All three
 * touch the file only under m_Mutex and call the problem sink only after unlocking. The first
 * failure is kept in m_Problem and told once. The free functions name logs, read a log's port back
 * from its head, list the folder oldest first, and delete a port's oldest logs beyond a count.
 */
#include "common/TransferLog.h"

#include "common/Format.h"
#include "common/PrivateFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::tm LocalTime(std::time_t time) {
    std::tm parts{};
    // localtime_r fills the caller's own struct, so threads writing lines at the same time do not
    // share a conversion buffer.
    localtime_r(&time, &parts);
    return parts;
}

std::string TimeText(const char* format, std::time_t time) {
    const std::tm parts = LocalTime(time);
    char text[64];
    // strftime returns 0 when the text does not fit in 64 bytes, and the result is then empty.
    const size_t n = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, n);
}

// "10:55:01.234": the clock time of a line, to the millisecond.
std::string LineTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Only the millisecond part is kept. For example, ...1234 ms since the epoch gives 234, and
    // "%03d" turns 7 into "007".
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return TimeText("%H:%M:%S", seconds) + Format(".%03d", static_cast<int>(ms));
}

const std::regex& LogNamePattern() {
    // "-2" and more after a name taken in the same second; "@PORT" since logs carry the port.
    static const std::regex pattern(R"(\d{8}-\d{6}-[A-Za-z0-9-]+(@[A-Za-z0-9._-]+)?\.log)");
    return pattern;
}

// The port's part of a log's name: its path without "/dev/", cleaned for a file name, its end
// when it is long (the device's own name).
std::string PortNamePart(std::string port) {
    constexpr size_t kLongest = 64;
    if (port.rfind("/dev/", 0) == 0)
        port.erase(0, 5);
    // Keeps the last 64 bytes; a 70-byte path loses its first 6.
    if (port.size() > kLongest)
        port.erase(0, port.size() - kLongest);
    for (char& c : port) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            c = '_';
    }
    return port;
}

// Creates `path` only when it does not exist yet; the file is for this transfer and this user
// alone.
std::FILE* CreateNew(const std::string& path) {
    // O_EXCL makes the call fail with EEXIST when the name exists. Open reads that as "taken" and
    // tries the next suffix.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "w");
    // The descriptor is closed when fdopen fails, so it is not left open.
    if (!file)
        ::close(fd);
    return file;
}

} // namespace

std::string TransferLogFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Only an absolute XDG_CACHE_HOME is used; a relative one falls through to HOME.
    if (cache && *cache == '/')
        return (fs::path(cache) / "sovrek" / "logs").string();
    const char* home = std::getenv("HOME");
    if (home && *home)
        return (fs::path(home) / ".cache" / "sovrek" / "logs").string();
    return {};
}

std::string TransferLogName(std::time_t time, const std::string& operation,
                            const std::string& port) {
    const std::string part = PortNamePart(port);
    // For example "20261213-105501-" + "download" + "@ttyUSB0" + ".log". An empty port part leaves
    // out the '@'.
    return TimeText("%Y%m%d-%H%M%S-", time) + operation + (part.empty() ? "" : "@" + part) + ".log";
}

std::string TransferLogPort(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // The head: the title, the time, the port.
    for (int i = 0; i < 3 && std::getline(in, line); ++i) {
        if (line.rfind("Port:      ", 0) == 0)
            return line.substr(11);
    }
    return {};
}

std::vector<std::string> TransferLogs(const std::string& folder) {
    struct Entry {
        std::string name;
        fs::file_time_type written;
    };
    std::vector<Entry> logs;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // Whether an entry is a regular file is asked only after the name matches. A failed type
        // lookup counts as not a regular file.
        if (!std::regex_match(name, LogNamePattern()) || !it->is_regular_file(typeError))
            continue;
        std::error_code timeError;
        // A failed time lookup yields file_time_type::min(), which sorts that log first within its
        // second.
        logs.push_back({name, it->last_write_time(timeError)});
    }
    // The name starts with the time the transfer began, to the second; within one second the
    // one written to last is the newer.
    std::sort(logs.begin(), logs.end(), [](const Entry& a, const Entry& b) {
        // The first 15 characters are "YYYYMMDD-HHMMSS", so comparing them orders logs by their
        // start second. Ties go by write time, then by name, so the order is total.
        const int started = a.name.compare(0, 15, b.name, 0, 15);
        if (started != 0)
            return started < 0;
        if (a.written != b.written)
            return a.written < b.written;
        return a.name < b.name;
    });
    std::vector<std::string> paths;
    paths.reserve(logs.size());
    for (const Entry& e : logs)
        paths.push_back((fs::path(folder) / e.name).string());
    return paths;
}

std::string LastTransferLog(const std::string& folder) {
    const std::vector<std::string> logs = TransferLogs(folder);
    return logs.empty() ? std::string() : logs.back();
}

void PruneTransferLogs(const std::string& folder, size_t keep, const std::string& port,
                       const std::string& spared) {
    std::vector<std::string> logs = TransferLogs(folder);
    // Only the port's own logs count: jobs on other ports (a batch's, the bench's) have theirs.
    if (!port.empty())
        std::erase_if(logs, [&](const std::string& log) { return TransferLogPort(log) != port; });
    // Written as i + keep < size so the unsigned subtraction cannot wrap. With 23 logs and keep
    // 20, i runs 0 to 2. A spared log in that range stays, leaving one more than `keep`.
    for (size_t i = 0; i + keep < logs.size(); ++i) {
        if (logs[i] == spared)
            continue;
        std::error_code ec; // another Sovrek may have deleted it first
        fs::remove(logs[i], ec);
    }
}

CTransferLog::~CTransferLog() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File)
        std::fclose(m_File);
}

bool CTransferLog::Open(const std::string& folder, const std::string& operation,
                        const std::string& title, const std::string& port, ProblemSink problem) {
    // A unique_lock, so the failure path and the end of Open can unlock before calling the sink.
    std::unique_lock<std::mutex> lock(m_Mutex);
    // A second Open on a log that is open returns false and leaves the file untouched.
    if (m_File)
        return false;
    m_ProblemSink = std::move(problem);
    // Records the problem, copies the sink, and calls it only after unlocking, since the sink may
    // block or show a box.
    const auto fail = [&](const std::string& text) {
        Fail(text);
        const ProblemSink sink = m_ProblemSink;
        lock.unlock();
        if (sink)
            sink(text);
        return false;
    };
    if (folder.empty())
        return fail("No transfer log is written: there is no cache folder (neither "
                    "XDG_CACHE_HOME nor HOME is set).");
    std::string reason;
    if (!MakePrivateFolder(folder, reason))
        return fail("No transfer log is written: the folder '" + folder +
                    "' cannot be made: " + reason + ".");
    const std::time_t now = std::time(nullptr);
    const std::string name = TransferLogName(now, operation, port);
    // The name without ".log", so retries become "<stem>-2.log", "<stem>-3.log" and so on.
    const std::string stem = name.substr(0, name.size() - 4);
    int err = EEXIST;
    // Tries up to 100 names. It stops at the first file made or at any error other than EEXIST;
    // EACCES, for example, stops it at once.
    for (int n = 1; n <= 100 && !m_File && err == EEXIST; ++n) {
        const std::string path =
            (fs::path(folder) / (n == 1 ? name : Format("%s-%d.log", stem.c_str(), n))).string();
        m_File = CreateNew(path);
        if (m_File)
            m_Path = path;
        err = errno;
    }
    if (!m_File)
        return fail("No transfer log is written: a file in '" + folder +
                    "' cannot be made: " + std::strerror(err) + ".");
    // A steady clock, so the duration in the tail does not jump when the wall clock is changed.
    m_Start = std::chrono::steady_clock::now();
    std::fprintf(m_File, "Sovrek transfer log\n");
    std::fprintf(m_File, "Time:      %s\n", TimeText("%Y-%m-%d %H:%M:%S", now).c_str());
    std::fprintf(m_File, "Port:      %s\n", port.c_str());
    std::fprintf(m_File, "Operation: %s (%s)\n\n", title.c_str(), operation.c_str());
    // A failed head write is noted, but Open still returns true because the file exists.
    CheckWritten(std::fflush(m_File) == 0);
    const std::string said = m_Problem;
    const ProblemSink sink = m_ProblemSink;
    lock.unlock();
    // A problem found while writing the head is told now, after unlocking.
    if (!said.empty() && sink)
        sink(said);
    return true;
}

void CTransferLog::Fail(const std::string& text) {
    if (m_Problem.empty())
        m_Problem = text;
}

void CTransferLog::CheckWritten(bool written) {
    if (written || !m_Problem.empty())
        return;
    m_Problem = "The transfer log '" + m_Path + "' cannot be written: " + std::strerror(errno) +
                "; what follows is missing from it.";
}

void CTransferLog::Line(std::string_view text) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_File)
        return;
    // Lets SayNewProblem tell only a problem that this write introduced.
    const bool hadProblem = !m_Problem.empty();
    // Written through at once: the lines before a crash or a kill are the ones that matter.
    std::fprintf(m_File, "%s %.*s\n", LineTime().c_str(), static_cast<int>(text.size()),
                 text.data());
    // The fprintf above uses "%.*s" with the view's size, so `text` need not end in a NUL.
    CheckWritten(std::fflush(m_File) == 0);
    SayNewProblem(lock, hadProblem);
}

void CTransferLog::Close(const std::string& result) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_File)
        return;
    const bool hadProblem = !m_Problem.empty();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    std::fprintf(m_File, "\nResult:    %s\n", result.c_str());
    std::fprintf(m_File, "Ended:     %s (%.1f s)\n",
                 TimeText("%Y-%m-%d %H:%M:%S", std::time(nullptr)).c_str(), seconds);
    // A failed fclose is checked too, because the buffered tail may fail only there. Clearing
    // m_File makes later Line and Close calls do nothing.
    CheckWritten(std::fclose(m_File) == 0);
    m_File = nullptr;
    SayNewProblem(lock, hadProblem);
}

void CTransferLog::SayNewProblem(std::unique_lock<std::mutex>& lock, bool hadProblem) {
    // Said once, the first time a write fails, and outside the lock: the sink may show a box.
    if (hadProblem || m_Problem.empty())
        return;
    const std::string said = m_Problem;
    const ProblemSink sink = m_ProblemSink;
    lock.unlock();
    if (sink)
        sink(said);
}

std::string CTransferLog::Path() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Path;
}

bool CTransferLog::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_File != nullptr;
}

std::string CTransferLog::Problem() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Problem;
}
