// A detector's record from its four words, rated as a survey rates it.
#pragma once

#include "survey/kvr27_dust_data.h"

namespace test_support {

// Present, with the words U0, UR, URc and U, T1 21 and T2 22, and its
// level, band and colour computed from them.
inline KVR27_dust_data rated_record(int u0, int ur, int urc, int u)
{
    KVR27_dust_data record{};
    record.present = true;
    record.u0 = u0;
    record.ur = ur;
    record.urc = urc;
    record.u = u;
    record.t1 = 21;
    record.t2 = 22;
    record.compute_contamination();
    return record;
}

} // namespace test_support
