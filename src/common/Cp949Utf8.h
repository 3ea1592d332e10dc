#pragma once

#include <optional>
#include <string>
#include <string_view>

// Code page 949 (the box's names and messages) to and from UTF-8, through the C library's
// iconv, for files that carry names as UTF-8 text.

// UTF-8 text of code page 949 bytes; a byte that starts no character of the code page gives
// U+FFFD and the conversion goes on after it.
std::string Cp949ToUtf8(std::string_view bytes);

// Code page 949 bytes of UTF-8 text; nullopt when the text is not UTF-8 or holds a character
// the code page has no code for.
std::optional<std::string> Utf8ToCp949(std::string_view text);
