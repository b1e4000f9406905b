// TUnZipper: reading the archive's directory (end record, central records,
// the local-header scan), its comments, and the sorted view.
#include <cstdint>
#include <vector>

#include "archive/UnZipper.h"
#include "platform/services/CodePage.h"
#include "platform/services/FileSystem.h"

namespace qz {

namespace {

constexpr int32_t kExeScanStart = 14000;
constexpr int32_t kScanPollInterval = 10240;
constexpr int64_t kReadableSize = INT32_MAX;     // positions in the archive are 32-bit signed
constexpr int64_t kFormatLimit = 0xFFFFFFFFll;   // offsets of a ZIP archive without ZIP64 records

const char* const kZip64Refusal = "ZIP64 archives are not supported";

// A record whose size or offset holds the value that sends a reader to its
// ZIP64 extra field.
bool NeedsZip64(const TZipHeaderInfo& record) {
    return record.CompressedSize == -1 || record.UncompressedSize == -1 || record.LocalHeaderOffset == 0xFFFFFFFFu;
}

}  // namespace

void CheckArchiveSize(const std::string& name) {
    const int64_t size = FileSizeOf(name);
    if (size <= kReadableSize) return;
    const std::string what = "\"" + name + "\" is " + std::to_string(size) + " bytes: ";
    if (size > kFormatLimit)
        throw EBadZipFile(what + "larger than 4 GB, the limit of the ZIP format without ZIP64 records (" +
                          kZip64Refusal + ")");
    throw EBadZipFile(what + "larger than 2 GB (2147483647 bytes), the most this reader can read");
}

namespace {

}  // namespace

void TUnZipper::FreeDirectory() {
    sortedView_.reset();
    directory_.reset();
}

void TUnZipper::NewDirectory() {
    FreeDirectory();
    directory_ = std::make_unique<TSortedZip>(TZipSortMode::ByNone, TDuplicatesPolicy::dupError, true);
}

void TUnZipper::ApplySortMode(TZipSortMode mode) {
    sortedView_.reset();
    if (mode != TZipSortMode::ByNone && directory_) {
        sortedView_ = std::make_unique<TSortedZip>(mode, TDuplicatesPolicy::dupAccept, false);
        for (int32_t i = 0; i < directory_->Count(); ++i) sortedView_->Add(directory_->Item(i));
    }
    sortMode_ = mode;
}

void TUnZipper::OpenArchive() {
    if (!archive_) {
        if (givenArchive_) {
            archive_ = std::make_unique<TS_BufferStream>(givenArchive_.get());
        } else {
            CheckArchiveSize(zipName_);
            archive_ = std::make_unique<TLFNFileStream>(zipName_, fmOpenRead | fmShareDenyWrite);
        }
    }
    if (!directory_ || ArchiveDate() != archiveDate_) ReadDirectory();
}

void TUnZipper::CloseArchive() {
    if (!keepZipOpen_) archive_.reset();
}

void TUnZipper::ClearArchive() {
    archive_.reset();
    givenArchive_.reset();
    FreeDirectory();
    endCentral_.Clear();
    scannedLocalHeaders_ = false;
    archiveDate_ = 0;
    volumeMode_ = TVolumeMode::vmNone;
    zipName_.clear();
}

void TUnZipper::FailNotValid() {
    ClearArchive();
    throw EBadZipFile("Not a valid zip file!");
}

void TUnZipper::FailZip64() {
    const std::string name = zipName_;
    ClearArchive();
    throw EBadZipFile(std::string(kZip64Refusal) + " (\"" + name + "\" holds ZIP64 records)");
}

// Two central records of one local header would extract the same data twice
// (the smallest zip bomb): the archive is refused.
void TUnZipper::FailSharedHeader(const TZipHeaderInfo& first, const TZipHeaderInfo& second) {
    const std::string message = "Members \"" + first.FullName() + "\" and \"" + second.FullName() +
                                "\" start at the same local header (offset " +
                                std::to_string(second.LocalHeaderOffset) +
                                "): members sharing data are refused (a possible zip bomb)";
    ClearArchive();
    throw EBadZipFile(message);
}

// After the records the end record counts: whether another central record
// follows (a count that is too low, or one that wrapped past 65535).
bool TUnZipper::MoreCentralRecords() {
    uint8_t signature[4];
    const int32_t got = archive_->Read(signature, 4);
    if (got > 0) archive_->Seek(-got, soFromCurrent);
    return got == 4 && GetLE32(signature) == kCentralRecordSignature;
}

NextVolumeStep TUnZipper::NextVolume() {
    return [this]() -> TStream* { return OpenNextVolume(); };
}

void TUnZipper::ReadDirectory() {
    // The file may have changed since it was last read (its date did).
    if (TLFNFileStream* file = ArchiveFile()) file->ForgetReadAhead();
    archiveDate_ = ArchiveDate();
    FreeDirectory();
    scannedLocalHeaders_ = false;
    endCentral_.Clear();
    bool scanned = false;
    if (endCentral_.FindEndRecord(*archive_)) {
        if (endCentral_.Zip64) FailZip64();
        currentDisk_ = endCentral_.ThisDiskNumber;
        volumeMode_ = TVolumeMode::vmNone;
        if (endCentral_.ThisDiskNumber != 0) {
            const std::string root = AnsiUpperCase(zipName_.substr(0, 3));
            volumeMode_ = root.size() == 3 && root[1] == ':' && DriveTypeOf(root) == DriveType::Removable
                              ? TVolumeMode::vmRemovableDisks
                              : TVolumeMode::vmNumberedFiles;
        }
        if (endCentral_.TotalEntries != 0) {
            if (volumeMode_ != TVolumeMode::vmNone && endCentral_.CentralDirDisk != currentDisk_)
                OpenVolume(endCentral_.CentralDirDisk + 1);
            archive_->Seek(static_cast<int32_t>(endCentral_.CentralDirOffset), soFromBeginning);
            uint8_t signature[4];
            if (archive_->Read(signature, 4) == 4 && GetLE32(signature) == kCentralRecordSignature) {
                archive_->Seek(-4, soFromCurrent);
            } else {
                SetBusy(true);
                const bool found = ScanLocalHeaders();
                SetBusy(false);
                if (!found) FailNotValid();
                scanned = true;
            }
        }
    } else {
        if (OnInCompleteZip) OnInCompleteZip(*this, incompleteZipMode_);
        if (incompleteZipMode_ == TIncompleteZipMode::izAssumeMulti) {
            ClearArchive();
            throw EIncompleteZip("Incomplete Zip File");
        }
        if (!ScanLocalHeaders()) FailNotValid();
        scanned = true;
    }
    if (!scanned) NewDirectory();
    ReadCentralDirectory();
    if (IsMultiVolume() && endCentral_.HasComment()) {
        if (currentDisk_ != endCentral_.ThisDiskNumber) OpenVolume(endCentral_.ThisDiskNumber + 1);
        endCentral_.SetZipComment(
            ReadCommentAt(*archive_, endCentral_.ZipCommentPosition, endCentral_.ZipCommentLength));
    }
    currentDisk_ = endCentral_.ThisDiskNumber;
    ApplySortMode(sortMode_);
}

// Reads TotalEntries central records at the archive's position, and any that
// follow them in a single archive (the count may be too low, or have wrapped). A record that
// cannot be read ends the directory as not valid: it must not become a member
// with the cleared values (volume 0, offset 0). After a scan the members are
// those found by the scan, and the central records only complete them, so an
// unreadable one just ends that completion.
void TUnZipper::ReadCentralDirectory() {
    const bool spanning = volumeMode_ != TVolumeMode::vmNone && !scannedLocalHeaders_;
    const NextVolumeStep next = spanning ? NextVolume() : NextVolumeStep();
    for (int entry = 0; entry < endCentral_.TotalEntries || (!spanning && MoreCentralRecords()); ++entry) {
        auto record = std::make_unique<TZipHeaderInfo>();
        TStream* stream = archive_.get();
        if (!record->ReadCentralRecord(stream, next)) {
            if (scannedLocalHeaders_) return;
            FailNotValid();
        }
        if (NeedsZip64(*record)) FailZip64();
        if (IsMultiVolume() && record->HasComment() && stream == archive_.get()) LoadCommentFrom(*stream, *record);
        if (scannedLocalHeaders_) {
            MergeScannedRecord(std::move(record));
            continue;
        }
        int32_t at = 0;
        if (directory_->Find(record.get(), at)) FailSharedHeader(*directory_->Item(at), *record);
        directory_->Add(record.get());
        record.release();
    }
}

// A central record completes the scanned member at its offset only when it
// names the same file: stale offsets (data put in front of the archive) may
// lead a record to another member's header.
void TUnZipper::MergeScannedRecord(std::unique_ptr<TZipHeaderInfo> central) {
    int32_t index = 0;
    if (!directory_->Find(central.get(), index)) return;
    TZipHeaderInfo& scanned = *directory_->Item(index);
    if (scanned.FullName() != central->FullName()) return;
    const uint32_t localHeaderOffset = scanned.LocalHeaderOffset;
    scanned.Assign(*central);
    scanned.LocalHeaderOffset = localHeaderOffset;
}

void TUnZipper::PollScan() {
    if (!doProcessMessages_) return;
    ProcessMessages();
    if (cancelRequested_) {
        cancelRequested_ = false;
        throw EUserCanceled("User Aborted Operation");
    }
}

bool TUnZipper::ScanLocalHeaders() {
    scannedLocalHeaders_ = true;
    FreeDirectory();
    const std::string extension = RightPart(zipName_, 4);
    archive_->Seek(extension == ".EXE" ? kExeScanStart : 0, soFromBeginning);
    static const uint8_t signature[4] = {'P', 'K', 3, 4};
    int matched = 0;
    int32_t sinceLastPoll = 0;
    while (matched < 4) {
        uint8_t b = 0;
        if (archive_->Read(&b, 1) != 1) return false;
        if (b == signature[matched]) {
            ++matched;
        } else {
            matched = b == 'P' ? 1 : 0;
        }
        if (b != 'P' && ++sinceLastPoll == kScanPollInterval) {
            sinceLastPoll = 0;
            PollScan();
        }
    }
    archive_->Seek(-4, soFromCurrent);
    NewDirectory();
    int32_t found = 0;
    for (;;) {
        auto record = std::make_unique<TZipHeaderInfo>();
        if (!record->ReadLocalHeader(*archive_)) break;
        const int64_t headerAt = record->LocalHeaderOffset;
        int64_t next = 0;
        if (record->HasDataDescriptor() && record->CompressedSize == 0 && record->CRC32 == 0) {
            archive_->Seek(record->ExtraFieldLength, soFromCurrent);
            next = ReadDataDescriptor(*record);
        } else {
            int64_t step = static_cast<int64_t>(record->CompressedSize) + record->ExtraFieldLength;
            if (record->HasDataDescriptor()) step += 16;
            next = archive_->Position() + step;
        }
        TZipHeaderInfo* added = record.get();
        int32_t at = 0;
        if (directory_->Find(added, at)) break;
        directory_->Add(added);
        record.release();
        ++found;
        // A size that would lead back to or before this header (a damaged or
        // huge size) cannot lead to the next one: the scan ends here.
        if (next <= headerAt || next > INT32_MAX) break;
        archive_->Seek(static_cast<int32_t>(next), soFromBeginning);
    }
    endCentral_.ThisDiskNumber = 0;
    currentDisk_ = 0;
    endCentral_.CentralDirOffset = static_cast<uint32_t>(archive_->Position());
    endCentral_.TotalEntries = static_cast<uint16_t>(found);
    return true;
}

int64_t TUnZipper::ReadDataDescriptor(TZipHeaderInfo& record) {
    const int32_t dataStart = archive_->Position();
    static const uint8_t signature[4] = {'P', 'K', 7, 8};
    int matched = 0;
    int32_t sinceLastPoll = 0;
    uint8_t b = 0;
    while (archive_->Read(&b, 1) == 1) {
        matched = b == signature[matched] ? matched + 1 : (b == 'P' ? 1 : 0);
        if (++sinceLastPoll == kScanPollInterval) {
            sinceLastPoll = 0;
            PollScan();
        }
        if (matched < 4) continue;
        matched = 0;
        const int32_t at = archive_->Position() - 4;
        uint8_t fields[12];
        if (archive_->Read(fields, 12) != 12) return -1;
        if (static_cast<int64_t>(GetLE32(fields + 4)) == at - dataStart) {
            record.CRC32 = GetLE32(fields);
            record.CompressedSize = static_cast<int32_t>(GetLE32(fields + 4));
            record.UncompressedSize = static_cast<int32_t>(GetLE32(fields + 8));
            record.SizesFromDescriptor = true;
            return at + 16;
        }
        archive_->Seek(at + 4, soFromBeginning);  // the signature was part of the data
    }
    return -1;
}

std::string TUnZipper::ReadCommentAt(TStream& stream, int32_t position, int32_t length) {
    std::string text(static_cast<size_t>(length), '\0');
    stream.Seek(position, soFromBeginning);
    const int32_t got = length > 0 ? stream.Read(text.data(), length) : 0;
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

void TUnZipper::LoadCommentFrom(TStream& stream, TZipHeaderInfo& record) {
    const int32_t resumeAt = stream.Position();
    stream.Seek(static_cast<int32_t>(record.CentralRecordOffset), soFromBeginning);
    uint8_t fixed[kCentralRecordSize];
    std::optional<std::string> comment;
    if (stream.Read(fixed, kCentralRecordSize) == kCentralRecordSize && GetLE32(fixed) == kCentralRecordSignature) {
        stream.Seek(GetLE16(fixed + 28) + GetLE16(fixed + 30), soFromCurrent);
        comment = ReadCommentAt(stream, stream.Position(), record.FileCommentLength);
    }
    const uint16_t length = record.FileCommentLength;
    record.SetFileComment(comment);
    record.FileCommentLength = length;  // the stored length, also when the text came out short
    stream.Seek(resumeAt, soFromBeginning);
}

void TUnZipper::LoadMemberComment(TZipHeaderInfo& record) {
    struct Closer {
        TUnZipper& z;
        ~Closer() { z.CloseArchive(); }
    } closer{*this};
    OpenArchive();
    LoadCommentFrom(*archive_, record);
}

}  // namespace qz
