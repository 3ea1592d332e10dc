/*
 * Reads the encoder's command line into MencOptions and refuses the first thing it cannot accept,
 * with a one-line reason. It also builds the help text from the same bit-rate limits.
 * ParseMencOptions walks the words once and keeps each option letter it has seen, to refuse
 * repeats and to find missing options at the end. It hands -b values to ParseBitRate.
 */
#include "MencOptions.h"

#include <cstring>

namespace {

bool ParseBitRate(const std::string& text, int& bitRate) {
    // Nine digits at most keep the value below the int limit, so the loop cannot overflow; a sign,
    // a space or empty text is refused.
    if (text.empty() || text.size() > 9)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < MENC_MIN_BIT_RATE || value > MENC_MAX_BIT_RATE)
        return false;
    // bitRate is written only on success, so a refused value leaves it unchanged.
    bitRate = value;
    return true;
}

} // namespace

bool ParseMencOptions(int argc, const char* const* argv, MencOptions& options, std::string& error) {
    // Reset first, so options left from an earlier call never mix with this one.
    options = MencOptions{};
    std::string seen;
    std::string bitRateText;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        // A lone "-" or a word without a leading dash is not an option.
        if (word[0] != '-' || word[1] == '\0') {
            error = std::string("unexpected argument '") + word + "'";
            return false;
        }
        // Only the first letter after the dash decides the option, so "-output" is -o with the
        // value "utput".
        const char letter = word[1];
        if (std::strchr("Iiforb", letter) == nullptr) {
            error = std::string("unknown option '") + word + "'";
            return false;
        }
        if (seen.find(letter) != std::string::npos) {
            error = std::string("option -") + letter + " given twice";
            return false;
        }
        seen += letter;
        // A value joined to its letter, as in "-b2000000", is used as it is; otherwise the next
        // word is taken whatever it looks like, so "-o -b" makes "-b" the output name.
        std::string value = word + 2;
        if (value.empty()) {
            if (i + 1 >= argc) {
                error = std::string("option -") + letter + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        switch (letter) {
        case 'I':
            if (value != "0") {
                error = "only -I0 (intra pictures only) is supported, not -I" + value;
                return false;
            }
            break;
        case 'r':
            if (value != "3") {
                error = "only -r3 (25 pictures a second) is supported, not -r" + value;
                return false;
            }
            break;
        case 'i':
            options.picture = value;
            break;
        case 'f':
            if (value != "tiff" && value != "targa") {
                error = "-f must be tiff or targa, not '" + value + "'";
                return false;
            }
            options.format = value;
            break;
        case 'o':
            options.output = value;
            break;
        case 'b':
            if (!ParseBitRate(value, options.bitRate)) {
                error = "-b needs a bit rate in bits per second from " +
                        std::to_string(MENC_MIN_BIT_RATE) + " to " +
                        std::to_string(MENC_MAX_BIT_RATE) + ", not '" + value + "'";
                return false;
            }
            break;
        }
    }
    // -I and -r are not listed, so they may be left out; the four listed options must each appear.
    const struct {
        char letter;
        const char* what;
    } required[] = {{'i', "the picture"},
                    {'f', "the picture kind, tiff or targa"},
                    {'o', "the output file"},
                    {'b', "the bit rate"}};
    for (const auto& r : required) {
        if (seen.find(r.letter) == std::string::npos) {
            error = std::string("missing option -") + r.letter + " (" + r.what + ")";
            return false;
        }
    }
    // An empty word given as the next argument passes the loop, so empty names are caught only
    // here.
    if (options.picture.empty() || options.output.empty()) {
        error = "the picture and output file names must not be empty";
        return false;
    }
    return true;
}

std::string MencUsage() {
    // The limits are joined in from the same constants the parser checks, so the text states the
    // range that is enforced.
    return "usage: menc -I0 -i<picture> -f<tiff|targa> -o<out.mpg> -r3 -b<bits/s>\n"
           "       menc --help | -h\n"
           "Codes one TIFF or Targa picture as a 720x576 MPEG-2 intra picture (a still for the\n"
           "set-top box's background). A value follows its letter directly or as the next\n"
           "argument.\n"
           "\n"
           "  -I0          intra pictures only (the one value accepted)\n"
           "  -i PICTURE   the picture to code\n"
           "  -f FORMAT    the picture's kind: tiff or targa (chooses the decoder)\n"
           "  -o OUT.mpg   the MPEG file written (written only when the picture was coded)\n"
           "  -r3          25 pictures a second (the one value accepted)\n"
           "  -b BITS      bit rate in bits per second, " +
           std::to_string(MENC_MIN_BIT_RATE) + " to " + std::to_string(MENC_MAX_BIT_RATE) +
           "\n"
           "  -h, --help   this text\n"
           "\n"
           "exit status: 0 written, 1 bad command line, 2 picture not read or not coded\n";
}
