// The one end of a survey, for the window and the command line alike: the
// site, technician, line and locations are fixed at that moment, the
// survey is stored, and its reports take the same record, whatever is
// typed afterwards.
#pragma once

#include "history/history_store.h"
#include "report/report_details.h"
#include "survey/survey_result.h"
#include "survey/translatable.h"

#include <string>

// What the technician gave for the survey when it ended.
struct Survey_particulars {
    std::string site;
    std::string technician;
    std::string line = default_line;
};

struct Finished_survey {
    // As the history keeps it, under an identifier of its own.
    Stored_survey stored;
    // As its reports hold it (no comparison yet).
    Report_details details;
    // Why it could not be stored; none when it was, or when there was no
    // store to keep it in.
    Store_problem problem;
};

// Ends the survey: stores it in `store` when one is given (open), and
// fixes the record its reports take, with where each detector hangs as
// the store says once the survey is in it.
Finished_survey finish_survey(const Survey_result& result, const Survey_particulars& particulars, History_store* store,
                              Translate words);
