#pragma once

#include "TestSupport.h"

#include <string>
#include <vector>

// A stand-in for the encoder: a shell script named menc, alone in a folder of its own. It
// records the arguments it was given (args.bin, NUL after each) and its process id
// (pid.txt) beside itself, sets $out to the value of its -o argument and $here to its
// folder, then runs `body`.
class FakeEncoder {
  public:
    explicit FakeEncoder(const std::string& body);

    std::string dir() const { return m_Dir.dir().string(); }
    std::string path(const std::string& name) const { return m_Dir.path(name); }

    // The arguments after the program's name, as the script received them.
    std::vector<std::string> arguments() const;
    // The script's process id; 0 before it ran.
    int pid() const;

  private:
    TempDir m_Dir;
};

// A body that writes `count` bytes of noise to the output.
std::string WritesBytes(size_t count);
