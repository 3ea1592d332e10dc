/*
 * Writes a shell script named menc into its own temporary folder, whose preamble stores each
 * argument NUL-terminated in args.bin, stores its process id in pid.txt and takes the -o value
 * into $out before the caller's body runs; the accessors read those files back once the script has
 * run.
 */
#include "FakeEncoder.h"

#include <filesystem>
#include <fstream>

FakeEncoder::FakeEncoder(const std::string& body) {
    const std::string script = path("menc");
    std::ofstream(script) << "#!/bin/sh\n"
                             "here=$(dirname \"$0\")\n"
                             "echo $$ > \"$here/pid.txt\"\n"
                             ": > \"$here/args.bin\"\n"
                             "out=\n"
                             "for a in \"$@\"; do\n"
                             "  printf '%s\\0' \"$a\" >> \"$here/args.bin\"\n"
                             "  case \"$a\" in -o*) out=${a#-o} ;; esac\n"
                             "done\n"
                          << body << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

std::vector<std::string> FakeEncoder::arguments() const {
    const std::string all = ReadText(path("args.bin"));
    std::vector<std::string> args;
    size_t start = 0;
    // Each argument ends in a NUL, so splitting on NULs keeps words with spaces or newlines whole:
    // "a\0b c\0" gives "a" and "b c".
    for (size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
        args.push_back(all.substr(start, end - start));
    return args;
}

int FakeEncoder::pid() const {
    const std::string text = ReadText(path("pid.txt"));
    return text.empty() ? 0 : std::stoi(text);
}

std::string WritesBytes(size_t count) {
    return "head -c " + std::to_string(count) + " /dev/urandom > \"$out\"";
}
