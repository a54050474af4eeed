/*
 * Reads named fields into the caller's variables in chained calls. Each call stores a value only
 * while the object is still good and the field has the expected JSON kind; otherwise it clears
 * `good`, and every later call then leaves its variable untouched.
 */
#include "report/json_fields.h"

#include <cmath>

namespace {

// A double holds every whole number up to here exactly.
constexpr double largest_exact_number = 9007199254740992.0;

} // namespace

Json_fields& Json_fields::text(const char* name, std::string& value)
{
    const QJsonValue field = object[name];
    if (good && field.isString())
        value = field.toString().toStdString();
    else
        good = false;
    return *this;
}

Json_fields& Json_fields::number(const char* name, std::int64_t& value)
{
    const QJsonValue field = object[name];
    const double real = field.toDouble();
    if (good && field.isDouble() && std::fabs(real) <= largest_exact_number && real == std::floor(real))
        value = static_cast<std::int64_t>(real);
    else
        good = false;
    return *this;
}

Json_fields& Json_fields::flag(const char* name, bool& value)
{
    const QJsonValue field = object[name];
    if (good && field.isBool())
        value = field.toBool();
    else
        good = false;
    return *this;
}
