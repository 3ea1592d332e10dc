#include "common/TransferLog.h"

#include "common/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::tm LocalTime(std::time_t time) {
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts;
}

std::string TimeText(const char* format, std::time_t time) {
    const std::tm parts = LocalTime(time);
    char text[64];
    const size_t n = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, n);
}

// "10:55:01.234": the clock time of a line, to the millisecond.
std::string LineTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return TimeText("%H:%M:%S", seconds) + Format(".%03d", static_cast<int>(ms));
}

const std::regex& LogNamePattern() {
    static const std::regex pattern(R"(\d{8}-\d{6}-[A-Za-z0-9-]+\.log)");
    return pattern;
}

// Creates `path` only when it does not exist yet; the file is for this transfer alone.
std::FILE* CreateNew(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "w");
    if (!file)
        ::close(fd);
    return file;
}

} // namespace

std::string TransferLogFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/')
        return (fs::path(cache) / "sovrek" / "logs").string();
    const char* home = std::getenv("HOME");
    if (home && *home)
        return (fs::path(home) / ".cache" / "sovrek" / "logs").string();
    return {};
}

std::string TransferLogName(std::time_t time, const std::string& operation) {
    return TimeText("%Y%m%d-%H%M%S-", time) + operation + ".log";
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
        if (!std::regex_match(name, LogNamePattern()) || !it->is_regular_file(typeError))
            continue;
        std::error_code timeError;
        logs.push_back({name, it->last_write_time(timeError)});
    }
    // The name starts with the time the transfer began, to the second; within one second the
    // one written to last is the newer.
    std::sort(logs.begin(), logs.end(), [](const Entry& a, const Entry& b) {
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

void PruneTransferLogs(const std::string& folder, size_t keep) {
    const std::vector<std::string> logs = TransferLogs(folder);
    for (size_t i = 0; i + keep < logs.size(); ++i) {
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
                        const std::string& title, const std::string& port) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File || folder.empty())
        return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::time_t now = std::time(nullptr);
    const std::string name = TransferLogName(now, operation);
    const std::string stem = name.substr(0, name.size() - 4);
    for (int n = 1; n <= 100 && !m_File; ++n) {
        const std::string path =
            (fs::path(folder) / (n == 1 ? name : Format("%s-%d.log", stem.c_str(), n))).string();
        m_File = CreateNew(path);
        if (m_File)
            m_Path = path;
        else if (errno != EEXIST)
            return false;
    }
    if (!m_File)
        return false;
    m_Start = std::chrono::steady_clock::now();
    std::fprintf(m_File, "Sovrek transfer log\n");
    std::fprintf(m_File, "Time:      %s\n", TimeText("%Y-%m-%d %H:%M:%S", now).c_str());
    std::fprintf(m_File, "Port:      %s\n", port.c_str());
    std::fprintf(m_File, "Operation: %s (%s)\n\n", title.c_str(), operation.c_str());
    std::fflush(m_File);
    return true;
}

void CTransferLog::Line(std::string_view text) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_File)
        return;
    // Written through at once: the lines before a crash or a kill are the ones that matter.
    std::fprintf(m_File, "%s %.*s\n", LineTime().c_str(), static_cast<int>(text.size()),
                 text.data());
    std::fflush(m_File);
}

void CTransferLog::Close(const std::string& result) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_File)
        return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    std::fprintf(m_File, "\nResult:    %s\n", result.c_str());
    std::fprintf(m_File, "Ended:     %s (%.1f s)\n",
                 TimeText("%Y-%m-%d %H:%M:%S", std::time(nullptr)).c_str(), seconds);
    std::fclose(m_File);
    m_File = nullptr;
}

std::string CTransferLog::Path() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Path;
}

bool CTransferLog::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_File != nullptr;
}
