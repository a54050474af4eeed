/*
 * Fills numbered placeholders in a translated pattern, and picks which of three marked texts
 * agrees with a count under Polish plural rules.
 */
#include "survey/translatable.h"

#include <vector>

std::string as_written(const char* polish)
{
    return polish;
}

std::string fill(const std::string& pattern, std::initializer_list<std::string> values)
{
    const std::vector<std::string> given(values);
    std::string text;
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        const char character = pattern[index];
        // Only %1 to %9 are placeholders. One without a value stays as written: with two values,
        // "%3" is kept.
        if (character == '%' && index + 1 < pattern.size() && pattern[index + 1] >= '1' && pattern[index + 1] <= '9') {
            const std::size_t number = static_cast<std::size_t>(pattern[index + 1] - '1');
            if (number < given.size()) {
                text += given[number];
                ++index;
                continue;
            }
        }
        text += character;
    }
    return text;
}

const char* by_count(long long count, const char* one, const char* few, const char* many)
{
    // For 22, units is 2 and tens is 22, giving `few`. For 12, tens is 12, giving `many`. For 5,
    // units is 5, giving `many`.
    const long long units = count % 10;
    const long long tens = count % 100;
    if (count == 1)
        return one;
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        return few;
    return many;
}
