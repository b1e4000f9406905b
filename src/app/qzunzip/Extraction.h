// qzunzip extraction and testing: one line per member and a summary.
#pragma once
#include "app/qzunzip/Options.h"

namespace qz::qzunzip {

// Exit status: 0 when every selected member was extracted (or tested) and
// matched its CRC, 1 when one was skipped or failed, 2 when the archive could
// not be read.
int ExtractArchive(const Options& options);

}  // namespace qz::qzunzip
