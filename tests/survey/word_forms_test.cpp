// The Polish form of a noun that agrees with a count.
#include "survey/translatable.h"

#include <gtest/gtest.h>

namespace {

TEST(Word_forms, ThePolishFormAgreesWithTheCount)
{
    // Only exactly 1 takes the first form. Counts ending in 2–4, other than those ending in 12–14,
    // take the second form. All other counts, including 0, 21 and 101, take the third.
    const struct {
        long long count;
        const char* form;
    } cases[] = {
        {0, "badań"},   {1, "badanie"},   {2, "badania"}, {4, "badania"},  {5, "badań"},      {11, "badań"},
        {12, "badań"},  {14, "badań"},    {21, "badań"},  {22, "badania"}, {24, "badania"},   {25, "badań"},
        {101, "badań"}, {102, "badania"}, {112, "badań"}, {113, "badań"},  {1004, "badania"},
    };
    for (const auto& row : cases)
        EXPECT_STREQ(by_count(row.count, "badanie", "badania", "badań"), row.form) << row.count;
}

} // namespace
