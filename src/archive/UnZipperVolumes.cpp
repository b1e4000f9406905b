// TUnZipper: the volumes of a multi-volume set, asked for through
// OnGetNextDisk (numbered files x.zip, x.002, ... or removable disks).
#include <cstdio>

#include "archive/UnZipper.h"
#include "platform/services/CodePage.h"
#include "platform/services/AsciiText.h"

namespace qz {

namespace {

std::string ThreeDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%3.3d", number);
    return text;
}

// The extension of volume number: ".002", ".003", ... (formatted in one step:
// a concatenation here draws a false -Wrestrict from GCC's optimiser).
std::string VolumeExtension(int number) {
    char text[16];
    std::snprintf(text, sizeof text, ".%3.3d", number);
    return text;
}

}  // namespace

void TUnZipper::OwnNextDiskHandler::operator()(TUnZipper& sender, int nextDisk, std::string& fileName) const {
    if (sender.VolumeMode() == TVolumeMode::vmRemovableDisks) {
        sender.SetBusy(false);
        const bool inserted = sender.OnAskForDisk && sender.OnAskForDisk(sender, nextDisk);
        if (!inserted) fileName.clear();
        sender.SetBusy(true);
    } else {
        fileName = ChangeExtension(fileName, VolumeExtension(nextDisk));
    }
}

bool TUnZipper::VolumeLabelMatches(int number) const {
    if (volumeMode_ != TVolumeMode::vmRemovableDisks) return true;
    const std::string label = VolumeLabelOf(AnsiUpperCase(zipName_.substr(0, 3))).substr(0, 11);
    return label.size() >= 3 && label.substr(label.size() - 3) == ThreeDigits(number);
}

// Opens volume number (from 1). Without a handler, or with the component's
// own handler for numbered files, the name asked for cannot change from one
// request to the next: a volume that is then still missing ends the request
// instead of being asked for forever.
void TUnZipper::OpenVolume(int number) {
    if (givenArchive_)
        throw EIncompleteZip("Volume " + std::to_string(number) +
                             " of the archive is missing: an archive read from memory has no further volumes");
    archive_.reset();
    const bool sameNameEveryTime =
        !OnGetNextDisk || (UsingOwnNextDiskHandler() && volumeMode_ != TVolumeMode::vmRemovableDisks);
    std::string name = zipName_;
    std::string missing;
    for (;;) {
        if (OnGetNextDisk) OnGetNextDisk(*this, number, name);
        if (name.empty()) throw EUserCanceled("User canceled loading new disk.");
        if (checkVolumeLabels_ && !VolumeLabelMatches(number)) {
            if (!OnGetNextDisk) throw EUserCanceled("User canceled loading new disk.");
            continue;
        }
        if (FileIsThere(name)) break;
        if (sameNameEveryTime && name == missing)
            throw EIncompleteZip("Volume " + std::to_string(number) + " of the archive is missing: \"" + name +
                                 "\" does not exist");
        missing = name;
    }
    CheckArchiveSize(name);
    archive_ = std::make_unique<TLFNFileStream>(name, fmOpenRead);
    currentDisk_ = number - 1;
    archiveDate_ = ArchiveDate();
    zipName_ = name;
}

}  // namespace qz
