// Texts in the language of the front end that shows them. The Polish text
// is the source: a mark for the translators (lupdate finds it; the program
// gets the text as it stands), and a `Translate` function that gives it in
// the language in use. The marker's definition is Qt's own, so code free of
// Qt marks its texts the way the window does.
#pragma once

#include <initializer_list>
#include <string>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// A marked Polish text in, the text to show out.
using Translate = std::string (*)(const char* polish);

// Keeps the Polish as written.
std::string as_written(const char* polish);

// `pattern` with %1, %2, … replaced by `values` in order; a translation
// keeps the numbers where its language wants them.
std::string fill(const std::string& pattern, std::initializer_list<std::string> values);

// Of three marked texts, the one whose noun agrees with `count` in Polish:
// `one` for 1, `few` for 2–4, 22–24, 32–34, … (not 12–14), `many` for the
// rest ("1 badanie", "3 badania", "5 badań"). Each form is a text of its
// own, so a translation gives its language's form for each: English
// translates `one` in the singular and the other two in the plural, which
// is right for every count, as only 1 takes the singular in either.
const char* by_count(long long count, const char* one, const char* few, const char* many);
