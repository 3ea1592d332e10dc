#pragma once

#include <string>
#include <vector>

// Pieces of the JSON documents `--json` prints. Every piece is valid UTF-8 whatever the bytes
// it is given, so a document always parses.

// `text` as a JSON string, quotes included: quotes, backslashes and control bytes escaped,
// well-formed UTF-8 as it is, and each byte that is not part of a well-formed UTF-8 sequence
// as U+FFFD.
std::string JsonString(const std::string& text);

// A text in code page 949 (names and the sentences that quote them) as a JSON string in
// UTF-8; a byte that is not code page 949 becomes U+FFFD.
std::string JsonCp949String(const std::string& text);

// Already written JSON values as an array, one a line when `lines`.
std::string JsonArray(const std::vector<std::string>& values, bool lines = false);

// An object written in one line, members in the order they are added.
class JsonObject {
  public:
    JsonObject& Text(const char* key, const std::string& value);
    JsonObject& Number(const char* key, long long value);
    JsonObject& Bool(const char* key, bool value);
    JsonObject& Null(const char* key);
    // `json` is a written JSON value (an array, an object).
    JsonObject& Raw(const char* key, const std::string& json);
    std::string Str() const { return m_Text + "}"; }

  private:
    std::string m_Text = "{";
};
