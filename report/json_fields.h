// Reads the fields of one JSON object of the files this tool writes (its
// reports and a site's history file), one after the other: the first field
// that is missing or of another kind marks the object bad, and the fields
// after it are left alone. Numbers are taken only when whole and exact.
#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

class Json_fields {
public:
    explicit Json_fields(const QJsonValue& value) : object(value.toObject()), good(value.isObject()) {}

    bool fine() const { return good; }

    Json_fields& text(const char* name, std::string& value);
    Json_fields& number(const char* name, std::int64_t& value);
    template <typename Integer> Json_fields& small_number(const char* name, Integer& value)
    {
        std::int64_t wide = 0;
        number(name, wide);
        good = good && wide >= std::numeric_limits<Integer>::min() && wide <= std::numeric_limits<Integer>::max();
        if (good)
            value = static_cast<Integer>(wide);
        return *this;
    }
    // A null leaves `value` empty.
    template <typename Integer> Json_fields& small_number_or_null(const char* name, std::optional<Integer>& value)
    {
        if (good && object[name].isNull()) {
            value.reset();
            return *this;
        }
        Integer number = 0;
        small_number(name, number);
        if (good)
            value = number;
        return *this;
    }
    Json_fields& flag(const char* name, bool& value);
    // A condition of the fields read so far.
    Json_fields& check(bool holds)
    {
        good = good && holds;
        return *this;
    }

    QJsonValue operator[](const char* name) const { return object[name]; }

private:
    QJsonObject object;
    bool good;
};
