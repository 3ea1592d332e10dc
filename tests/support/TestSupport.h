#pragma once

#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Every test that touches the global database starts from the start-of-run state.
class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetDatabaseState();
        ResetStbInfo();
    }
    void TearDown() override {
        ResetDatabaseState();
        ResetStbInfo();
    }
};

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    const std::filesystem::path& dir() const { return m_dir; }

  private:
    std::filesystem::path m_dir;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::string ReadText(const std::string& path);

// Writes the sample database of `size` and `seed` to `path` (making its folder) and leaves the
// database in memory in its start-of-run state; false when the file could not be written.
bool WriteSampleUdb(const std::string& path, const SampleSize& size, unsigned seed = 1);

// Fills `count` bytes with a pattern that differs per position and per seed.
void FillPattern(void* data, size_t count, unsigned seed);

// Runs a command line through the shell; returns its exit status (-1 when it did not end
// normally). Only for tests, on paths the test made itself.
int RunCommand(const std::string& commandLine);

// Quotes a path for the shell.
std::string ShellQuote(const std::string& text);
