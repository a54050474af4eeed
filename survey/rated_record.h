// A record read back from a report or a store is one the tool wrote only
// where the rating, run again on the words the record keeps, gives the
// record itself: its level, colour and the UR and U it was rated from.
#pragma once

#include "survey/kvr27_dust_data.h"

// The word range a detector sends, and the U the rating may keep one above
// it (U below an erased U0 of 0xFFFF is kept as U0 + 1).
constexpr std::int32_t highest_detector_word = 0xFFFF;
constexpr std::int32_t highest_rated_u = highest_detector_word + 1;

// The record the rating makes of the words `kept` holds: an absent record
// for an absent one. A U the rating raised to U0 + 1 above the saturation
// word (a U read below U0) is taken back below U0 first, or it would rate
// as saturated the second time.
KVR27_dust_data rated_again(const KVR27_dust_data& kept);

// Every field alike.
bool same_record(const KVR27_dust_data& one, const KVR27_dust_data& other);
