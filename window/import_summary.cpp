/*
 * Joins each refused file's text with newlines, with none before the first, and sets the warning
 * when any file was refused.
 */
#include "window/import_summary.h"

Import_summary import_summary(const Import_tally& tally, Translate words)
{
    Import_summary summary;
    summary.text = import_tally_text(tally, words);
    for (const Refused_file& file : tally.refused) {
        if (!summary.refused.empty())
            summary.refused += '\n';
        summary.refused += refusal_text(file, words);
    }
    summary.warning = !tally.refused.empty();
    return summary;
}
