// TUnZipper: the volumes of a multi-volume set, asked for through
// OnGetNextDisk (numbered files x.zip, x.002, ... or removable disks).
#include <cstdio>

#include "archive/UnZipper.h"
#include "platform/services/CodePage.h"

namespace qz {

namespace {

std::string ThreeDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%3.3d", number);
    return text;
}

// The extension of volume number: ".002", ".003", ...
std::string VolumeExtension(int number) {
    char text[16];
    std::snprintf(text, sizeof text, ".%3.3d", number);
    return text;
}

// The name with its extension (after the last '.' of the file name part)
// replaced by newExtension.
std::string ReplaceExtension(const std::string& name, const std::string& newExtension) {
    const size_t dot = name.find_last_of('.');
    const size_t separator = name.find_last_of("\\/:");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return name + newExtension;
    return name.substr(0, dot) + newExtension;
}

}  // namespace

void TUnZipper::OwnNextDiskHandler::operator()(TUnZipper& sender, int nextDisk, std::string& fileName) const {
    if (sender.VolumeMode() == TVolumeMode::vmRemovableDisks) {
        sender.SetBusy(false);
        const bool inserted = sender.OnAskForDisk && sender.OnAskForDisk(sender, nextDisk);
        if (!inserted) fileName.clear();
        sender.SetBusy(true);
    } else {
        fileName = ReplaceExtension(fileName, VolumeExtension(nextDisk));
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
    if (givenArchive_) throw EUserCanceled("User canceled loading new disk.");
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
        if (sameNameEveryTime && name == missing) throw EUserCanceled("User canceled loading new disk.");
        missing = name;
    }
    archive_ = std::make_unique<TLFNFileStream>(name, fmOpenRead);
    currentDisk_ = number - 1;
    archiveDate_ = ArchiveDate();
    zipName_ = name;
}

}  // namespace qz
