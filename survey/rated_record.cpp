/*
 * Runs the rating again on the words a kept record holds and compares records field by field, so
 * that a record read back can be checked against what the rating itself gives.
 */
#include "survey/rated_record.h"

#include "survey/detector_band.h"

#include <algorithm>

KVR27_dust_data rated_again(const KVR27_dust_data& kept)
{
    if (!kept.present)
        return absent_record();
    KVR27_dust_data rated = kept;
    // Puts U at the lower of the saturation word and U0 − 1, below both, so the second rating sees
    // U under U0 as the first did.
    if (!saturated(kept) && kept.u == kept.u0 + 1 && kept.u > saturation_word)
        rated.u = std::min(saturation_word, kept.u0 - 1);
    rated.compute_contamination();
    return rated;
}

bool same_record(const KVR27_dust_data& one, const KVR27_dust_data& other)
{
    return one.present == other.present && one.u0 == other.u0 && one.ur == other.ur && one.urc == other.urc &&
           one.u == other.u && one.t1 == other.t1 && one.t2 == other.t2 && one.contamination == other.contamination &&
           one.colour == other.colour;
}
