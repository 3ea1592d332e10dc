/*
 * Builds the three non-default kinds of CMessage and renders any of them as English text,
 * recursing through arguments and lines.
 */
#include "common/Message.h"

CMessage CMessage::Verbatim(std::string text) {
    CMessage m;
    m.m_Kind = Kind::Verbatim;
    m.m_Text = std::move(text);
    return m;
}

CMessage CMessage::Lines(std::vector<CMessage> lines) {
    CMessage m;
    m.m_Kind = Kind::Lines;
    m.m_Args = std::move(lines);
    return m;
}

std::string CMessage::Text() const {
    switch (m_Kind) {
    case Kind::Empty:
        return {};
    case Kind::Verbatim:
        return m_Text;
    case Kind::Lines: {
        std::string out;
        for (size_t i = 0; i < m_Args.size(); ++i) {
            if (i)
                out += '\n';
            out += m_Args[i].Text();
        }
        return out;
    }
    case Kind::Pattern:
        break;
    }
    std::string out;
    out.reserve(m_Text.size());
    for (size_t i = 0; i < m_Text.size(); ++i) {
        const char c = m_Text[i];
        // Only %1 to %9 with an existing argument are replaced. With one argument, "%2" and "%0"
        // stay literal, and "%10" becomes the first argument followed by "0".
        if (c == '%' && i + 1 < m_Text.size() && m_Text[i + 1] >= '1' && m_Text[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(m_Text[i + 1] - '1');
            if (n < m_Args.size()) {
                out += m_Args[n].Text();
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
