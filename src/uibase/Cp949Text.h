#pragma once

#include <QString>

#include <string>

// Record texts are code page 949 bytes; the screen shows Unicode. Plain ASCII passes
// unchanged (also where the system has no code page 949 converter).
QString FromCp949(const std::string& bytes);
std::string ToCp949(const QString& text);
