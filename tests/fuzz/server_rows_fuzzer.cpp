// libFuzzer harness: rows as a company's server may send them (put there
// around the tool by anyone with a technician's role), fed one by one to
// this computer's store as a synchronisation fetches them: each reads as
// its record or not, and the store's door takes it or refuses it with a
// reason, without a crash, undefined behaviour or a hang; what it took
// comes back from an export and a second import byte for byte.
//
// Input: rows, one a line, their columns separated by tabs; a row's first
// byte names its table ('s' surveys, 'l' locations, 'a' actions, 'p'
// placements).
#include "history/history_tables.h"
#include "tests/fuzz/store_door.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

Row columns_of(std::string_view line)
{
    Row row;
    for (;;) {
        const std::size_t tab = line.find('\t');
        row.emplace_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return row;
        line.remove_prefix(tab + 1);
    }
}

template <typename Record> void arrive(History_store& store, const Row& row)
{
    Record record;
    if (read_row(row, record))
        fuzz_door::enter(store, record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rows(reinterpret_cast<const char*>(data), size);
    History_store store;
    fuzz_door::open_in_memory(store);
    while (!rows.empty()) {
        const std::size_t end = rows.find('\n');
        const std::string_view line = rows.substr(0, end);
        rows = end == std::string_view::npos ? std::string_view() : rows.substr(end + 1);
        if (line.empty())
            continue;
        const Row row = columns_of(line.substr(1));
        switch (line.front()) {
        case 's':
            arrive<Stored_survey>(store, row);
            break;
        case 'l':
            arrive<Location_edit>(store, row);
            break;
        case 'a':
            arrive<Detector_action>(store, row);
            break;
        case 'p':
            arrive<Survey_placement>(store, row);
            break;
        default:
            break;
        }
    }
    fuzz_door::check_round_trip(store);
    return 0;
}
