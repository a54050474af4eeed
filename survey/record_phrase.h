// A survey record as one phrase, for whoever hears the grid instead of
// seeing its colours: the address, the level and the band in words, as a
// screen reader speaks the contamination cell ("adres 4, 77 %, wymaga
// czyszczenia").
#pragma once

#include "survey/kvr27_dust_data.h"
#include "survey/translatable.h"

#include <string>

std::string record_phrase(int address, const KVR27_dust_data& record, Translate words = as_written);
