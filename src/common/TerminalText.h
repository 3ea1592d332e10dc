#pragma once

#include <string>
#include <string_view>

// Text that came from a file or from the box, made safe to print on a terminal: every C0
// control byte and DEL becomes `\xHH` (lower-case hex), so no escape sequence hidden in a
// name or version can move the cursor, retitle the window or recolour what follows. Bytes
// from 0x80 on are left as they are: they are the text of code page 949 names.
std::string EscapeControlBytes(std::string_view text);
