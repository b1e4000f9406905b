// Reads an archive the way a damaged one is best explored: the directory, every
// member's name and comment, the archive comment, then a test of every member.
// The archive is given as its bytes and read from memory. The reader's
// exceptions pass to the caller.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "platform/services/MemoryStream.h"

namespace qz::test {

inline void ReadWholeArchive(std::vector<uint8_t> bytes, TIncompleteZipMode mode) {
    TUnZipper zip;
    zip.SetIncompleteZipMode(mode);
    zip.SetDoProcessMessages(false);
    zip.OpenArchiveStream(std::make_unique<TMemoryStream>(std::move(bytes)), "damaged.zip");
    zip.OpenArchive();
    for (int i = 0; i < zip.Count(); ++i) {
        (void)zip.FullName(i);
        (void)zip.FileComment(i);
    }
    (void)zip.ZipComment();
    zip.SetTestOnly(true);
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    (void)zip.UnZip();
}

}  // namespace qz::test
