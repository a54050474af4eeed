// A survey that ends while its store is held by another program (a long
// import, a second copy) past the store's wait is never lost: it is kept
// beside the store, as a history file of its own, and added at the store's
// next opening by either program.
#pragma once

#include "history/history_store.h"
#include "survey/translatable.h"

#include <QString>

#include <string>

// "<store>.pending-<survey id>.json".
QString pending_survey_path(const QString& store_path, const std::string& survey_id);

// Writes the survey beside the store at `store_path` (a file, not a
// server); false, with the reason, when it could not be written.
bool keep_pending_survey(const QString& store_path, const Stored_survey& survey, std::string& error,
                         Translate words = as_written);

// What the technician reads after the store's refusal: where the survey
// waits, or why it could not be kept there either.
std::string pending_survey_text(const QString& store_path, const std::string& survey_id, const std::string& error,
                                Translate words = as_written);

// Adds to the open `store` every survey kept beside it, and removes each
// file once its survey is in; a file the store cannot take now stays for
// a later opening. How many were added.
int add_pending_surveys(History_store& store, const QString& store_path);
