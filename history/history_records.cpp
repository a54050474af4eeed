/*
 * Turns a detector action's kind into the key the store and files write, and back; an unknown key
 * gives no kind.
 */
#include "history/history_records.h"

const char* action_key(Detector_action::Kind kind)
{
    return kind == Detector_action::Kind::replaced ? "replaced" : "cleaned";
}

std::optional<Detector_action::Kind> action_from_key(std::string_view key)
{
    if (key == "cleaned")
        return Detector_action::Kind::cleaned;
    if (key == "replaced")
        return Detector_action::Kind::replaced;
    return std::nullopt;
}
