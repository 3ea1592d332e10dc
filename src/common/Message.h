#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Marks a text of the core for the window's translation. The compiler sees the text alone;
// lupdate reads the mark as QT_TRANSLATE_NOOP (the build gives it the alias), so the text
// lands in the translation files under `context`. Core messages use the context "Messages".
#define SOVREK_TEXT(context, text) text

// A message for a user, kept as data: a pattern (a marked text with %1 ... %9) and its
// arguments, a text from outside (a file name, a record's name, the system's own words) taken
// as it is, or a list of messages shown one a line. The command line tool prints the English
// (`Text`); the window translates the pattern and fills in its arguments, each translated the
// same way, so a name is never looked up and a marked argument is.
class CMessage {
  public:
    enum class Kind { Empty, Pattern, Verbatim, Lines };

    CMessage() = default;
    // A marked text with its arguments: strings and numbers are taken as they are, a
    // CMessage argument is itself a message.
    template <class... Args>
    explicit CMessage(const char* pattern, const Args&... args)
        : m_Kind(Kind::Pattern), m_Text(pattern ? pattern : "") {
        (m_Args.push_back(Argument(args)), ...);
    }

    // A text that comes from outside and is never translated.
    static CMessage Verbatim(std::string text);
    // Several messages, one a line (an empty list is an empty message).
    static CMessage Lines(std::vector<CMessage> lines);

    Kind kind() const { return m_Kind; }
    bool Empty() const {
        return m_Kind == Kind::Empty || (m_Kind == Kind::Lines && m_Args.empty());
    }
    // The pattern (Pattern) or the text itself (Verbatim); empty for Lines.
    const std::string& Pattern() const { return m_Text; }
    // The arguments of a pattern, or the lines of a list.
    const std::vector<CMessage>& Args() const { return m_Args; }

    // The English text: the pattern with every %N replaced by its argument's text in one pass
    // (an argument that holds "%1" stays as it is), the lines joined by '\n'.
    std::string Text() const;

    bool operator==(const CMessage& other) const = default;

  private:
    Kind m_Kind = Kind::Empty;
    std::string m_Text;
    std::vector<CMessage> m_Args;

    static CMessage Argument(const CMessage& m) { return m; }
    static CMessage Argument(const std::string& s) { return Verbatim(s); }
    static CMessage Argument(const char* s) { return Verbatim(s ? s : ""); }
    template <class N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool> &&
             !std::is_same_v<N, char>) static CMessage Argument(N n) {
        return Verbatim(std::to_string(n));
    }
};

// One result convention for the core: a value, or the message that says why there is none.
//   CResult<Table> Load(...);   if (!r) Show(r.Error()); else Use(*r);
//   CResult<> Save(...);        (no value: success or a message)
struct CNoValue {
    bool operator==(const CNoValue&) const = default;
};

template <class T = CNoValue> class [[nodiscard]] CResult {
  public:
    CResult() requires std::is_default_constructible_v<T> : m_Value(std::in_place) {}
    CResult(T value) : m_Value(std::move(value)) {}
    CResult(CMessage error) : m_Error(std::move(error)) {}

    explicit operator bool() const { return m_Value.has_value(); }
    bool Ok() const { return m_Value.has_value(); }

    T& operator*() { return *m_Value; }
    const T& operator*() const { return *m_Value; }
    T* operator->() { return &*m_Value; }
    const T* operator->() const { return &*m_Value; }
    // The message of a failure (an empty message on success).
    const CMessage& Error() const { return m_Error; }

  private:
    std::optional<T> m_Value;
    CMessage m_Error;
};
