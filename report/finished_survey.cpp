#include "report/finished_survey.h"

#include "history/line_locations.h"
#include "history/survey_id.h"

Finished_survey finish_survey(const Survey_result& result, const Survey_particulars& particulars, History_store* store,
                              Translate words)
{
    Finished_survey finished;
    Stored_survey& stored = finished.stored;
    // One identifier for the survey in the history and in its reports, so
    // that a report imported later is known as the same survey.
    stored.id = new_survey_id();
    stored.site = particulars.site;
    stored.line = particulars.line.empty() ? std::string(default_line) : particulars.line;
    stored.technician = particulars.technician;
    stored.result = result;

    Report_details& details = finished.details;
    details.site = stored.site;
    details.technician = stored.technician;
    details.words = words;
    details.survey_id = stored.id;
    details.line = stored.line;
    if (store != nullptr) {
        finished.problem = store->add(stored);
        if (!finished.problem)
            details.locations = line_locations(*store, stored.site, stored.line);
    }
    return finished;
}
