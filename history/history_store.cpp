/*
 * Opens a store as a file or a server, depending on what its location names, and owns the
 * connection. Each opening closes the previous one first. A move hands over the connection and the
 * kept statements and leaves the source empty.
 */
#include "history/history_store.h"

#include "history/server_connection.h"
#include "history/store_file.h"

#include <utility>

History_store::History_store(History_store&& other) noexcept
    : connection(std::exchange(other.connection, {})), kept(std::exchange(other.kept, {})),
      in_batch(std::exchange(other.in_batch, false))
{
}

History_store& History_store::operator=(History_store&& other) noexcept
{
    if (this != &other) {
        close();
        connection = std::exchange(other.connection, {});
        kept = std::exchange(other.kept, {});
        in_batch = std::exchange(other.in_batch, false);
    }
    return *this;
}

History_store::~History_store()
{
    close();
}

void History_store::close()
{
    // The kept statements are closed together with the connection that prepared them.
    connection.close(kept);
    in_batch = false;
}

Store_problem History_store::open(const std::string& location)
{
    return open(location, {});
}

Store_problem History_store::open_existing(const std::string& location)
{
    return open(location, {}, Store_file_opening::existing_only);
}

Store_problem History_store::open(const std::string& location, const std::string& password)
{
    return open(location, password, Store_file_opening::make);
}

Store_problem History_store::open(const std::string& location, const std::string& password, Store_file_opening opening)
{
    // Closing first means a failed opening leaves this store closed rather than still on its
    // previous location.
    close();
    Store_connection opened;
    if (Store_problem refused = names_a_server(location) ? open_store_server(location, password, opened)
                                                         : open_store_file(location, opened, opening)) {
        // The half-made connection is closed with no kept statements of its own.
        Kept_statements none;
        opened.close(none);
        return refused;
    }
    connection = opened;
    return {};
}
