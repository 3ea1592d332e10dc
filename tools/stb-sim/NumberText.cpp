/*
 * Builds the value digit by digit, rejecting non-digits and any step that would pass `max`.
 */
#include "NumberText.h"

bool ParseDecimal(std::string_view text, uint64_t max, uint64_t& value) {
    if (text.empty() || text.size() > 20)
        return false;
    uint64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Checks result*10+digit <= max without overflow. For example, with max 255, result 25 and
        // digit 6 fail, because (255-6)/10 = 24.
        if (digit > max || result > (max - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    value = result;
    return true;
}
