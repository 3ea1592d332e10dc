/*
 * Shared test helpers: a temporary folder that deletes itself, whole-file byte and text I/O, a
 * seeded byte pattern, shell commands with quoting, and writing a sample database file. A static
 * initializer points XDG_DATA_HOME and XDG_CACHE_HOME into the test tree before main runs.
 */
#include "TestSupport.h"

#include "db/UdbFile.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {
// Writes to the box keep a backup of its database in the user's data folder and transfers keep
// their logs in the cache folder: a test program's (and the programs it starts) go into the
// build tree instead of the home folder.
const bool g_TestHome = [] {
    // The last argument 1 overwrites any value already set in the environment.
    setenv("XDG_DATA_HOME", SOVREK_TEST_HOME "/data", 1);
    setenv("XDG_CACHE_HOME", SOVREK_TEST_HOME "/cache", 1);
    return true;
}();
} // namespace

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        // create_directory returns false when the name already exists, so the loop keeps trying
        // new random names until one is created.
        m_dir = fs::temp_directory_path() / ("sovrek-test-" + std::to_string(rd()));
        if (fs::create_directory(m_dir))
            break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner permissions are added first so remove_all can enter folders a test made unreadable;
    // errors are ignored through `ec`.
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_dir, ec);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void FillPattern(void* data, size_t count, unsigned seed) {
    auto* p = static_cast<uint8_t*>(data);
    // Each byte takes the low 8 bits of a state that is shifted and xored three times, so the same
    // seed always gives the same bytes.
    uint32_t x = seed * 2654435761u + 1u;
    for (size_t i = 0; i < count; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        p[i] = static_cast<uint8_t>(x);
    }
}

int RunCommand(const std::string& commandLine) {
    const int status = std::system(commandLine.c_str());
    // -1 when the shell could not run or the command ended by a signal.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Each quote closes the string, adds an escaped quote and opens it again: it's becomes
        // 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

bool WriteSampleUdb(const std::string& path, const SampleSize& size, unsigned seed) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Builds the sample in the global database and stores it; the reset that follows returns
    // memory to its start-of-run state even when storing failed.
    MakeSampleDatabase(size, seed);
    const bool ok = StoreUdbFile(path).Ok();
    ResetDatabaseState();
    return ok;
}
