#include "common/Cp949Utf8.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One iconv conversion descriptor for the length of a call.
class Converter {
  public:
    Converter(const char* to, const char* from) : m_Cd(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid())
            iconv_close(m_Cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return m_Cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of `in` as it can, appending to `out`; returns the errno of the stop
    // (0 when all of it was converted).
    int Convert(std::string_view& in, std::string& out) {
        char buffer[256];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            size_t srcLeft = in.size();
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t r = iconv(m_Cd, &src, &srcLeft, &dst, &dstLeft);
            const int error = r == static_cast<size_t>(-1) ? errno : 0;
            out.append(buffer, static_cast<size_t>(dst - buffer));
            in.remove_prefix(in.size() - srcLeft);
            if (error != 0 && error != E2BIG)
                return error;
        }
        return 0;
    }

  private:
    iconv_t m_Cd;
};

} // namespace

std::string Cp949ToUtf8(std::string_view bytes) {
    Converter converter("UTF-8", "CP949");
    std::string out;
    if (!converter.Valid()) {
        for (char c : bytes)
            out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xEF\xBF\xBD";
        return out;
    }
    while (!bytes.empty()) {
        if (converter.Convert(bytes, out) == 0)
            break;
        // A byte that starts no character (or a lead byte at the end) is replaced, and the
        // conversion starts again behind it.
        out += "\xEF\xBF\xBD";
        bytes.remove_prefix(1);
    }
    return out;
}

std::optional<std::string> Utf8ToCp949(std::string_view text) {
    Converter converter("CP949", "UTF-8");
    if (!converter.Valid())
        return std::nullopt;
    std::string out;
    if (converter.Convert(text, out) != 0)
        return std::nullopt;
    return out;
}
