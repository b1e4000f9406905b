// Reads an archive the way a damaged one is best explored: the directory, every
// member's name and comment, the archive comment, then a test of every member.
// The reader's exceptions pass to the caller.
#pragma once
#include <string>

#include "archive/UnZipper.h"

namespace qz::test {

inline void ReadWholeArchive(const std::string& path, TIncompleteZipMode mode) {
    TUnZipper zip;
    zip.SetIncompleteZipMode(mode);
    zip.SetDoProcessMessages(false);
    zip.SetZipName(path);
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
