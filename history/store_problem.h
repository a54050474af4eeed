// Why a history store could not be used.
#pragma once

#include <string>

// `reason` in SQLite's, the server's or the system's words, for a message
// that names the store too.
struct Store_problem {
    enum class Kind {
        none,
        cannot_open,    // no such folder could be made, no right to read, …
        read_only,      // no right to write: nothing can be stored
        not_a_store,    // an SQLite file of something else
        newer_schema,   // written by a newer version of the tool
        damaged,        // not a database, or a damaged one
        cannot_store,   // a survey could not be written (full disk, …)
        needs_password, // the server asks for a password none was given
        busy,           // another program (an import, a second copy) held the file past the wait
        refused,        // not a record this version of the tool writes
        other_content,  // the identifier is stored already, with other content
    };
    Kind kind = Kind::none;
    std::string reason;

    explicit operator bool() const { return kind != Kind::none; }
};
