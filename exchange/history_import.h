// Reports and history files into the history store: the reports this tool
// wrote (CSV, JSON) each as a survey under its site, line and identifier,
// and a site's history file (report/history_file.h) with everything it
// holds. Everything is added by its identifier, so importing a file again
// adds nothing. The command line and the window both import through here.
#pragma once

#include "history/history_store.h"
#include "survey/survey_result.h"
#include "survey/translatable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

struct Refused_file {
    QString path;
    std::string reason;
    // Empty when the whole file was refused; else the one entry of a
    // history file that was ("surveys 3f2b…"), the rest of it taken.
    std::string entry;
};

struct Import_tally {
    int files_read = 0;
    int surveys_added = 0;
    int surveys_known = 0; // in the store already
    // What a history file adds beside its surveys.
    int locations_added = 0;
    int actions_added = 0;
    int placements_added = 0;
    std::vector<Refused_file> refused;
    // Set when the import was stopped before its end: files_done of
    // files_total were gone through (the last perhaps in part), and what
    // they added stays.
    bool stopped = false;
    int files_done = 0;
    int files_total = 0;

    int files_refused() const;
    int entries_refused() const;
};

// Called after each file: how many of how many are done.
using Import_progress = std::function<void(int done, int total)>;
// Asked between files and between the entries of a history file: true
// ends the import there.
using Import_stop = std::function<bool()>;

// The files `paths` name: a file as it is, a folder as its *.csv and
// *.json files (not those of its subfolders), by name. A path that is
// neither is refused.
QStringList files_to_import(const QStringList& paths, std::vector<Refused_file>& refused, Translate words = as_written);

// The identifier of a survey whose report has none (written before reports
// carried one): the same for the same survey from any of its reports.
std::string derived_survey_id(const std::string& site, const Survey_result& result);

// Imports `files` into the open `store` in their order; a file that cannot
// be read, or whose content the store would not take, is refused with its
// reason and the rest go on. A stop keeps what was added up to it: the
// same files imported again add the rest, and nothing twice.
Import_tally import_into_history(History_store& store, const QStringList& files, const Import_progress& progress = {},
                                 Translate words = as_written, const Import_stop& stopped = {});

// What an import came to, the same words in the window and on the command
// line: "Przeczytane pliki: 3, dodane badania: 2, już znane: 1, odrzucone
// pliki: 0.", then what a history file added beside surveys and how many
// of its entries were refused, where any.
std::string import_tally_text(const Import_tally& tally, Translate words = as_written);
// "Odrzucono plik PATH: reason", or for one entry of a history file
// "Odrzucono z pliku PATH wpis surveys 3f2b…: reason".
std::string refusal_text(const Refused_file& refused, Translate words = as_written);
