// The tool's texts, kept as UTF-8 below the front ends, as Qt's strings.
#pragma once

#include "survey/translatable.h"

#include <QString>

#include <string>

inline QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A Polish text of the tool in the language `words` gives.
inline QString said(Translate words, const char* polish)
{
    return utf8(words(polish));
}
