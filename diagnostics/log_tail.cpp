#include "diagnostics/log_tail.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr qint64 chunk_size = 64 * 1024;
// A line of the log is short; one longer than this (a file written over
// the log, a runaway message) is shown this far, with a mark.
constexpr qint64 longest_line_kept = 4096;

} // namespace

Log_tail log_tail(const QString& path, long long count)
{
    Log_tail tail;
    const QFileInfo seen(path);
    if (!seen.exists()) {
        tail.reason = "no such file";
        return tail;
    }
    if (!seen.isFile()) {
        tail.reason = "not a regular file";
        return tail;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tail.reason = file.errorString().toStdString();
        return tail;
    }
    tail.readable = true;

    // Backwards a chunk at a time, keeping only where lines end, until one
    // line end more than the lines wanted is found (or the file's start):
    // the time is linear in what is passed, and nothing of a long line is
    // held. The file's own last line end separates nothing.
    const qint64 size = file.size();
    qint64 end = size;
    if (end > 0 && file.seek(end - 1) && file.read(1) == "\n")
        --end;
    std::vector<qint64> line_ends; // from the last backwards
    qint64 start = end;
    while (start > 0 && static_cast<long long>(line_ends.size()) < count) {
        const qint64 length = std::min(chunk_size, start);
        if (!file.seek(start - length))
            break;
        const QByteArray chunk = file.read(length);
        if (chunk.size() != length)
            break;
        start -= length;
        for (qsizetype at = chunk.size() - 1; at >= 0 && static_cast<long long>(line_ends.size()) < count; --at)
            if (chunk[at] == '\n')
                line_ends.push_back(start + at);
    }
    if (end == 0) {
        tail.whole = true;
        return tail;
    }
    // The lines wanted, first to last: each from after a line end found (or
    // the file's start, when fewer were found than lines wanted) to the next.
    const bool reached_first = static_cast<long long>(line_ends.size()) < count;
    std::vector<qint64> starts;
    if (reached_first)
        starts.push_back(0);
    for (auto found = line_ends.rbegin(); found != line_ends.rend(); ++found)
        starts.push_back(*found + 1);
    for (std::size_t index = 0; index < starts.size(); ++index) {
        const qint64 from = starts[index];
        const qint64 to = index + 1 < starts.size() ? starts[index + 1] - 1 : end;
        const qint64 length = to - from;
        if (!file.seek(from))
            break;
        tail.text += file.read(std::min(length, longest_line_kept)).toStdString();
        if (length > longest_line_kept)
            tail.text += " [… line cut: " + std::to_string(length) + " bytes in all]";
        tail.text += '\n';
        ++tail.lines;
    }
    tail.whole = reached_first;
    return tail;
}
