// TUnZipper: the extraction run. Selection of members, and for each member its
// output path, password check, overwrite decision, decoding and its outcome,
// CRC check, attributes and date.
#include <algorithm>

#include "archive/ReservedNames.h"
#include "archive/UnZipper.h"
#include "archive/WildMatch.h"
#include "platform/services/AsciiText.h"
#include "platform/services/CodePage.h"
#include "platform/services/PhaseTimes.h"

namespace qz {

namespace {

// A path component that names the parent directory, also as Windows reads it
// (trailing dots and spaces dropped: ".. " and "..." act as "..").
bool IsParentReference(const std::string& component) {
    if (component.find("..") == std::string::npos) return false;
    return component.find_first_not_of(". ") == std::string::npos;
}

// Whether a directory's components (separated by '\\') hold a reserved name.
bool HoldsReservedName(const std::string& directory) {
    size_t start = 0;
    while (start < directory.size()) {
        size_t end = directory.find('\\', start);
        if (end == std::string::npos) end = directory.size();
        if (IsReservedOnWindows(directory.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

// Whether a relative directory (components separated by '\') climbs above
// its start.
bool ClimbsOut(const std::string& relative) {
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('\\', start);
        if (end == std::string::npos) end = relative.size();
        if (IsParentReference(relative.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

constexpr const char* kLongerThanSize = "the data is longer than the member's uncompressed size";
constexpr const char* kArchiveEndsInData = "the archive ends inside the member's data";

}  // namespace

int TUnZipper::UnZip() {
    cancelRequested_ = false;
    if (destDir_ == "?") return 0;
    struct ClearCancel {
        bool& flag;
        ~ClearCancel() { flag = false; }
    } clearCancel{cancelRequested_};
    OpenArchive();
    const int count = RunExtraction();
    CloseArchive();
    return count;
}

int TUnZipper::RunExtraction() {
    // The work buffers and the sort mode are put back also when an exception
    // ends the run.
    struct RunScope {
        TUnZipper& z;
        bool restoreSort = false;
        TZipSortMode savedSort = TZipSortMode::ByNone;
        ~RunScope() {
            z.prefetch_.reset();
            z.state_.reset();
            if (restoreSort) z.ApplySortMode(savedSort);
        }
    } scope{*this};
    state_ = std::make_unique<TExtractState>(static_cast<TExtractHost&>(*this));
    checkedFolders_.clear();
    ownPathOnly_ = -1;
    if (!testOnly_ && !destDir_.empty() && !DirectoryIsThere(destDir_)) EnsureDirectory(destDir_);
    if (IsMultiVolume() && sortMode_ != TZipSortMode::ByNone) {
        scope.restoreSort = true;
        scope.savedSort = sortMode_;
        ApplySortMode(TZipSortMode::ByNone);
    }
    totalBytes_ = 0;
    totalDone_ = 0;
    CollectHeaderOffsets();
    int count = SelectMembers();
    bool stopNow = false;
    if (OnStartUnZipInfo) OnStartUnZipInfo(*this, count, totalBytes_, stopNow);
    if (count > 0 && !stopNow) {
        prefetch_ = StartMemberPrefetch();
        for (int i = 0; i < Count(); ++i) {
            if (!doAll_ && !ViewItem(i).Selected) continue;
            bool retry = false;
            do {
                if (!ExtractMember(i, retry) && !retry) --count;
            } while (retry);
        }
    }
    return count;
}

void TUnZipper::CollectHeaderOffsets() {
    headerOffsets_.clear();
    for (int32_t i = 0; i < directory_->Count(); ++i) headerOffsets_.push_back(directory_->Item(i)->LocalHeaderOffset);
    std::sort(headerOffsets_.begin(), headerOffsets_.end());
}

bool TUnZipper::DataInItsOwnPlace(int index) {
    if (IsMultiVolume()) return true;  // the data may go on in the next volume
    const int64_t start = member_.LocalHeaderOffset;
    const int64_t dataEnd = int64_t{archive_->Position()} + member_.CompressedSize;
    if (dataEnd > archive_->Size()) {
        const TDecodeResult cut = Truncated(kArchiveEndsInData);
        ReportOutcome(index, cut);
        return Skip(TSkipReason::srDataError, index, cut.Reason);
    }
    const auto next = std::upper_bound(headerOffsets_.begin(), headerOffsets_.end(), member_.LocalHeaderOffset);
    if (next != headerOffsets_.end() && *next < dataEnd)
        return Skip(TSkipReason::srOverlapping, index,
                    "its data runs into the local header of another member at offset " + std::to_string(*next) +
                        " (members sharing data: a possible zip bomb)");
    const int64_t central = endCentral_.CentralDirOffset;
    if (central > start && dataEnd > central)
        return Skip(TSkipReason::srOverlapping, index,
                    "its data runs into the archive's central directory at offset " + std::to_string(central));
    return true;
}

int TUnZipper::SelectMembers() {
    int count = Count();
    for (int i = 0; i < Count(); ++i) {
        TZipHeaderInfo& record = ViewItem(i);
        record.Selected = doAll_;
        if (!record.FileName().empty() || recreateDirs_) {
            const std::string name = record.FullName();
            for (const std::string& pattern : filesList_) {
                if (WildcardMatches(pattern, name)) {
                    record.Selected = true;
                    break;
                }
            }
        }
        if (record.Selected) {
            totalBytes_ += record.UncompressedSize;
        } else {
            --count;
        }
    }
    return count;
}

void TUnZipper::Skipping(TSkipReason reason, int index) {
    if (OnSkippingFile) OnSkippingFile(*this, reason, member_.FullName(), index);
}

bool TUnZipper::Skip(TSkipReason reason, int index, const std::string& detail) {
    skipDetail_ = detail;
    Skipping(reason, index);
    skipDetail_.clear();
    return false;
}

// The output directory of the member (empty, or ending in a backslash). Stored
// directories are recreated below DestDir when RecreateDirs is set; absolute
// ones and drive letters are taken as relative to it (to the current directory
// when DestDir is empty). False when the stored directory climbs out with "..".
bool TUnZipper::OutputDirectoryFor(std::string& directory) {
    const std::string base = destDir_.empty() ? std::string() : destDir_ + "\\";
    if (!recreateDirs_ || member_.Directory().empty()) {
        directory = base;
        return true;
    }
    std::string rest = member_.Directory();
    if (!rootDir_.empty() && rest.size() >= rootDir_.size() &&
        SameTextIgnoreCase(rest.substr(0, rootDir_.size()), rootDir_))
        rest.erase(0, rootDir_.size());
    if (rest.size() >= 2 && rest[1] == ':') rest.erase(0, 2);
    const size_t firstName = rest.find_first_not_of('\\');
    rest.erase(0, firstName == std::string::npos ? rest.size() : firstName);
    if (ClimbsOut(rest)) return false;
    directory = base + rest;
    return true;
}

// Called after the way down to directory was checked for links, so a
// directory that exists or is made here is a checked one.
bool TUnZipper::MakeOutputDirectory(const std::string& directory) {
    if (testOnly_ || directory.empty() || checkedFolders_.count(directory) != 0) return true;
    if (DirectoryIsThere(directory)) {
        checkedFolders_.emplace(directory, false);
        return true;
    }
    if (EnsureDirectory(directory)) {
        checkedFolders_.emplace(directory, true);
        return true;
    }
    skipDetail_ = "the folder \"" + directory + "\" cannot be created";
    return false;
}

// A folder or file that is already in the destination as a link (a symbolic
// link, a junction) could lead the output anywhere, also outside the
// destination: a member whose way down passes one is skipped as unsafe,
// wherever the link points.
// In a directory checked before only the last name is looked at, and not
// even that in one this extraction made.
bool TUnZipper::AvoidsLinks(int index, const std::string& directory, const std::string& path) {
    if (testOnly_) return true;
    std::string link;
    const auto checked = checkedFolders_.find(directory);
    if (checked != checkedFolders_.end()) {
        if (checked->second) return true;
        link = LinkOnTheWay(directory, path.substr(directory.size()));
    } else {
        const std::string top = destDir_.empty() ? CurrentDirectory() : destDir_;
        link = LinkOnTheWay(top, path.substr(destDir_.empty() ? 0 : destDir_.size() + 1));
    }
    if (link.empty()) return true;
    return Skip(TSkipReason::srUnsafeName, index,
                "\"" + link + "\" is a link already in the destination, which could lead outside it");
}

bool TUnZipper::ExtractFolderEntry(int index, const std::string& directory) {
    if (!recreateDirs_) return true;
    if (!AvoidsLinks(index, directory, directory)) return false;
    if (!MakeOutputDirectory(directory)) return Skip(TSkipReason::srFileOpenError, index, skipDetail_);
    bool skip = false;
    if (OnStartUnZip) OnStartUnZip(*this, index, directory, skip);
    return true;
}

bool TUnZipper::PassesPasswordCheck(int index) {
    for (;;) {
        if (state_->CheckPassword(password_, *archive_)) return true;
        std::string newPassword = password_;
        if (OnBadPassword) OnBadPassword(*this, index, newPassword);
        if (!OnBadPassword || newPassword == password_) {
            Skipping(TSkipReason::srBadPassword, index);
            return false;
        }
        password_ = newPassword;
    }
}

bool TUnZipper::MayWrite(int index, std::string& path) {
    if (testOnly_ || overwriteMode_ == TUZOverwriteMode::Always || !FileIsThere(path)) return true;
    bool overwrite = false;
    if (overwriteMode_ == TUZOverwriteMode::Prompt) {
        if (OnPromptForOverwrite) {
            OnPromptForOverwrite(*this, overwrite, index, path);
        } else if (OnAskOverwrite) {
            overwrite = OnAskOverwrite(*this, index, member_.FileName());
        }
    }
    if (!overwrite) Skipping(TSkipReason::srNoOverwrite, index);
    return overwrite;
}

bool TUnZipper::OpenOutput(const std::string& path, std::unique_ptr<TLFNFileStream>& output) {
    TPhaseTimer timer("creating an output file");
    try {
        std::unique_ptr<TFileStream> created;
        if (redirected_ && OnTakeCreatedOutput) created = OnTakeCreatedOutput(*this, memberIndex_, path);
        outputTaken_ = created != nullptr;
        output = created ? std::make_unique<TLFNFileStream>(std::move(created))
                         : std::make_unique<TLFNFileStream>(path, fmCreate);
        return true;
    } catch (const EStreamError& e) {
        skipDetail_ = e.Message();
        return false;
    }
}

// Decodes the member into output; gives what decoding came to. The archive
// ending inside the member's data is a truncated member, not the end of the
// run. Other exceptions (a full disk, cancellation) leave after output is closed.
// Once all of it is written, the file takes the member's date and then its
// stored attributes (when they are retained) through the handle that wrote
// it: no second opening of the file, and a read-only file is no obstacle.
TDecodeResult TUnZipper::WriteMember(TLFNFileStream* output, const std::string& path) {
    TPhaseTimer timer("decoding and writing");
    state_->StartMember(archive_.get(), output);
    TDecodeResult result;
    try {
        result = state_->ExpandMember();
    } catch (const EBiggerThanUncompressed&) {
        // The block that would pass the size was not written.
        result = DataError(kLongerThanSize);
    } catch (const EFatalUnzipError&) {
        result = Truncated(kArchiveEndsInData);
    }
    if (output && !output->WriteToFile())
        throw EWriteError("Cannot write the extracted file \"" + path + "\" (disk full?)");
    // The date is a courtesy: a file whose date cannot be set keeps the time it has.
    if (output) {
        (void)output->File().SetDosDateTime(static_cast<int32_t>(member_.DateTime));
        if (retainAttributes_) (void)output->File().SetAttributes(member_.ExternalAttributes);
    }
    return result;
}

TDecodeResult TUnZipper::SkipLocalHeader() {
    uint8_t local[kLocalHeaderSize] = {};
    if (archive_->Read(local, kLocalHeaderSize) != kLocalHeaderSize)
        return Truncated("the member's local header lies past the archive's end");
    if (GetLE32(local) != kLocalHeaderSignature)
        return DataError("the member's local header does not begin with its signature");
    const uint16_t nameLength = GetLE16(local + 26);
    std::string name(nameLength, '\0');
    if (nameLength > 0 && archive_->Read(name.data(), nameLength) != nameLength)
        return Truncated("the member's local header lies past the archive's end");
    archive_->Seek(GetLE16(local + 28), soFromCurrent);
    TZipHeaderInfo header;
    header.SetFromLocal(local, ConvertStoredName(std::move(name), GetLE16(local + 6)));
    if (header.FullName() != member_.FullName())
        return DataError("the member's local header names another file");
    return DecodeGood;
}

void TUnZipper::ReportOutcome(int index, const TDecodeResult& result) {
    if (!OnMemberOutcome) return;
    std::string reason = result.Reason;
    if (result.Outcome == TMemberOutcome::moUnsupportedMethod)
        reason = "compression method " + std::to_string(member_.CompressionMethod) + " is not supported";
    OnMemberOutcome(*this, index, result.Outcome, reason);
}

// A failed member's output does not stay behind, also when its stored
// attributes made it read-only.
void TUnZipper::RemoveOutput(const std::string& path) {
    if (testOnly_ || DeleteFileAt(path)) return;
    (void)SetFileAttributesOf(path, faArchive);
    (void)DeleteFileAt(path);
}

void TUnZipper::CloseOrGiveBack(int index, std::unique_ptr<TLFNFileStream> output, const TDecodeResult& decoded) {
    if (!output || !outputTaken_ || !OnGiveBackWrittenOutput) return;
    if (decoded.Reason == kArchiveEndsInData || !CrcMatches() || !SizeProblem(decoded).empty()) return;
    OnGiveBackWrittenOutput(*this, index, output->ReleaseFile());
}

bool TUnZipper::CrcMatches() const { return ~runningCrc_ == member_.CRC32; }

bool TUnZipper::CheckCrc(int index, const std::string& path, bool& retry) {
    if (CrcMatches()) return true;
    const uint32_t computed = ~runningCrc_;
    if (member_.Encrypted()) {
        std::string newPassword = password_;
        if (OnBadPassword) OnBadPassword(*this, index, newPassword);
        if (OnBadPassword && newPassword != password_) {
            password_ = newPassword;
            retry = true;
        } else {
            Skipping(TSkipReason::srBadPassword, index);
        }
    } else if (OnBadCRC) {
        OnBadCRC(*this, computed, member_.CRC32, index);
    }
    RemoveOutput(path);
    return false;
}

// A CRC of the data is no proof of its length: output longer or shorter than
// the member's record says fails the member whatever its CRC.
std::string TUnZipper::SizeProblem(const TDecodeResult& decoded) const {
    const int64_t written = state_->BytesOut;
    if (written != member_.UncompressedSize)
        return "the data decodes to " + std::to_string(written) + " bytes, its record says " +
               std::to_string(member_.UncompressedSize);
    if (decoded.Reason == kLongerThanSize) return decoded.Reason;
    return {};
}

bool TUnZipper::CheckSize(int index, const std::string& path, const TDecodeResult& decoded) {
    const std::string detail = SizeProblem(decoded);
    if (detail.empty()) return true;
    RemoveOutput(path);
    return Skip(TSkipReason::srDataError, index, detail);
}

// Creates the output file, decodes the member into it and checks the result.
// Whatever fails, no partial output stays behind.
bool TUnZipper::DecodeAndCheck(int index, const std::string& directory, const std::string& path, bool& retry) {
    std::unique_ptr<TLFNFileStream> output;
    if (!testOnly_ && !OpenOutput(path, output)) {
        if (redirected_) {
            ownPathOnly_ = index;
            retry = true;
            return false;
        }
        // A directory checked earlier may have gone since (removed by an
        // event's handler): the member is tried again, its way checked anew.
        if (checkedFolders_.erase(directory) != 0 && !DirectoryIsThere(directory)) {
            retry = true;
            return false;
        }
        return Skip(TSkipReason::srFileOpenError, index, skipDetail_);
    }
    TDecodeResult decoded;
    try {
        decoded = WriteMember(output.get(), path);
    } catch (const EWriteError& e) {
        output.reset();
        RemoveOutput(path);
        return Skip(TSkipReason::srFileOpenError, index, e.Message());
    } catch (...) {
        output.reset();
        RemoveOutput(path);
        throw;
    }
    CloseOrGiveBack(index, std::move(output), decoded);
    ReportOutcome(index, decoded);
    if (decoded.Reason == kArchiveEndsInData) {
        RemoveOutput(path);
        return Skip(TSkipReason::srDataError, index, decoded.Reason);
    }
    if (!CheckCrc(index, path, retry) || !CheckSize(index, path, decoded)) return false;
    if (OnEndUnZip) OnEndUnZip(*this, index, path);
    return true;
}

std::unique_ptr<TMemberPrefetch> TUnZipper::StartMemberPrefetch() {
    if (IsMultiVolume() || ReadsFromStream()) return nullptr;
    std::vector<TMemberPrefetch::TMember> members;
    for (int i = 0; i < Count(); ++i) {
        const TZipHeaderInfo& m = ViewItem(i);
        if ((doAll_ || m.Selected) && m.Encrypted() && m.CompressedSize >= 12 &&
            m.CompressedSize < TMemberPrefetch::kLargestMember)
            members.push_back({i, m.LocalHeaderOffset, m.CompressedSize});
    }
    if (members.size() < 2) return nullptr;
    std::unique_ptr<TStream> file;
    try {
        file = std::make_unique<TLFNFileStream>(zipName_, fmOpenRead | fmShareDenyWrite);
    } catch (const EStreamError&) {
        return nullptr;  // the members are decrypted as they are decoded, as without the helper
    }
    return std::make_unique<TMemberPrefetch>(std::move(file), password_, std::move(members));
}

bool TUnZipper::ExtractMember(int index, bool& retry) {
    retry = false;
    memberIndex_ = index;
    member_.Assign(ViewItem(index));
    std::string directory;
    if (!OutputDirectoryFor(directory) || IsParentReference(member_.FileName()))
        return Skip(TSkipReason::srUnsafeName, index, "the stored path leads outside the destination");
    if (IsReservedOnWindows(member_.FileName()) || (recreateDirs_ && HoldsReservedName(member_.Directory())))
        return Skip(TSkipReason::srUnsafeName, index,
                    "a device name (CON, NUL, COM1, ...) or a name ending in a dot or a space");
    if (member_.NameUnrepresentable)
        return Skip(TSkipReason::srUnrepresentableName, index,
                    "its UTF-8 name has characters the system's code page lacks");
    if (member_.FileName().empty()) return ExtractFolderEntry(index, directory);
    if (scannedLocalHeaders_ && member_.CentralRecordOffset == 0 && member_.HasDataDescriptor() &&
        !member_.SizesFromDescriptor) {
        // Found by the scan and not completed by a central record: its local
        // header holds zero sizes and CRC, which would pass an empty file.
        return Skip(TSkipReason::srUnknownSize, index, "");
    }
    if (!TExtractState::KnowsMethod(member_.CompressionMethod)) {
        ReportOutcome(index, {TMemberOutcome::moUnsupportedMethod, ""});
        ShowMessage("Unknown Compression Method", "Zip Error");
        return Skip(TSkipReason::srUnsupportedMethod, index,
                    "compression method " + std::to_string(member_.CompressionMethod) + " is not supported");
    }
    if (IsMultiVolume() && member_.DiskNumberStart != currentDisk_) OpenVolume(member_.DiskNumberStart + 1);
    archive_->Seek(static_cast<int32_t>(member_.LocalHeaderOffset), soFromBeginning);
    const TDecodeResult header = SkipLocalHeader();
    if (!header.Good()) {
        ReportOutcome(index, header);
        return Skip(TSkipReason::srDataError, index, header.Reason);
    }
    if (!DataInItsOwnPlace(index)) return false;
    std::string target = directory + member_.FileName();
    if (OnRedirectOutput && index != ownPathOnly_) OnRedirectOutput(*this, index, target);
    redirected_ = target != directory + member_.FileName();
    if (!redirected_ && !AvoidsLinks(index, directory, target)) return false;
    if (member_.Encrypted() && !PassesPasswordCheck(index)) return false;
    if (!MayWrite(index, target)) return false;
    if (!redirected_ && !MakeOutputDirectory(directory)) return Skip(TSkipReason::srFileOpenError, index, skipDetail_);
    runningCrc_ = 0xFFFFFFFFu;
    bool skip = false;
    if (OnStartUnZip) OnStartUnZip(*this, index, target, skip);
    if (skip) return true;
    return DecodeAndCheck(index, directory, target, retry);
}

}  // namespace qz
