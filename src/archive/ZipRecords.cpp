#include "archive/ZipRecords.h"

#include <vector>

#include "archive/LfnFileStream.h"
#include "platform/services/CodePage.h"

namespace qz {

uint16_t GetLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t GetLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string ConvertStoredName(std::string raw) {
    SlashesToBackslashes(raw);
    OemToAnsi(raw);
    return raw;
}

std::string ConvertStoredName(std::string raw, uint16_t flags, bool* representable) {
    if (representable) *representable = true;
    if ((flags & kUtf8NameFlag) == 0) return ConvertStoredName(std::move(raw));
    SlashesToBackslashes(raw);
    std::string ansi = Utf8ToAnsi(raw);
    if (representable) *representable = AnsiToUtf8(ansi) == raw;
    return ansi;
}

namespace {

// Reads count bytes; when next is given and the volume ends first, the rest
// comes from the following volume(s). Gives the number of bytes read.
int32_t ReadSpanning(TStream*& stream, uint8_t* buffer, int32_t count, const NextVolumeStep& next) {
    int32_t done = stream->Read(buffer, count);
    while (done < count && next) {
        TStream* following = next();
        if (following == nullptr) break;
        stream = following;
        const int32_t n = stream->Read(buffer + done, count - done);
        if (n <= 0) break;
        done += n;
    }
    return done;
}

// Steps forward over count bytes, onto the following volume(s) when given.
void SkipSpanning(TStream*& stream, int32_t count, const NextVolumeStep& next) {
    while (next && count > 0) {
        const int32_t here = stream->Position();
        const int32_t left = stream->Size() - here;
        if (count <= left) break;
        TStream* following = next();
        if (following == nullptr) break;
        stream = following;
        count -= left;
    }
    if (count > 0) stream->Seek(count, soFromCurrent);
}

// Whether the short read of a central record's fixed part may continue on the
// next volume: nothing read, or a beginning that agrees with the signature.
bool MayContinueOnNextVolume(const uint8_t* bytes, int32_t count) {
    static const uint8_t signature[4] = {0x50, 0x4b, 0x01, 0x02};
    if (count >= kCentralRecordSize) return false;
    for (int32_t i = 0; i < count && i < 4; ++i)
        if (bytes[i] != signature[i]) return false;
    return true;
}

}  // namespace

void TZipHeaderInfo::Clear() {
    VersionMadeBy = 20;
    VersionNeeded = 20;
    Flags = 0;
    CompressionMethod = 8;
    DateTime = 0;
    CRC32 = 0xFFFFFFFFu;
    CompressedSize = 0;
    UncompressedSize = 0;
    FileNameLength = 0;
    ExtraFieldLength = 0;
    FileCommentLength = 0;
    DiskNumberStart = 0;
    InternalAttributes = 1;
    ExternalAttributes = 0x20;
    LocalHeaderOffset = 0;
    CentralRecordOffset = 0;
    fileName_.clear();
    directory_.clear();
    fileComment_.reset();
    Selected = false;
}

void TZipHeaderInfo::Assign(const TPersistent& source) {
    if (const auto* other = dynamic_cast<const TZipHeaderInfo*>(&source)) {
        other->AssignTo(*this);
        return;
    }
    TPersistent::Assign(source);
}

void TZipHeaderInfo::AssignTo(TPersistent& destination) const {
    auto* d = dynamic_cast<TZipHeaderInfo*>(&destination);
    if (d == nullptr) {
        TPersistent::AssignTo(destination);
        return;
    }
    if (d == this) return;
    d->VersionMadeBy = VersionMadeBy;
    d->VersionNeeded = VersionNeeded;
    d->Flags = Flags;
    d->CompressionMethod = CompressionMethod;
    d->DateTime = DateTime;
    d->CRC32 = CRC32;
    d->CompressedSize = CompressedSize;
    d->UncompressedSize = UncompressedSize;
    d->FileNameLength = FileNameLength;
    d->ExtraFieldLength = ExtraFieldLength;
    d->FileCommentLength = FileCommentLength;
    d->DiskNumberStart = DiskNumberStart;
    d->InternalAttributes = InternalAttributes;
    d->ExternalAttributes = ExternalAttributes;
    d->LocalHeaderOffset = LocalHeaderOffset;
    d->CentralRecordOffset = CentralRecordOffset;
    d->fileName_ = fileName_;
    d->directory_ = directory_;
    d->fileComment_ = fileComment_;
    d->Selected = Selected;
    d->SizesFromDescriptor = SizesFromDescriptor;
    d->NameUnrepresentable = NameUnrepresentable;
}

void TZipHeaderInfo::SetFileName(const std::string& value) {
    if (value == fileName_) return;
    fileName_ = value;
    FileNameLength = static_cast<uint16_t>(directory_.size() + fileName_.size());
}

void TZipHeaderInfo::SetDirectory(const std::string& value) {
    if (value == directory_) return;
    directory_ = value;
    FileNameLength = static_cast<uint16_t>(directory_.size() + fileName_.size());
}

void TZipHeaderInfo::SetName(const std::string& convertedName) {
    const size_t split = convertedName.find_last_of("\\:");
    std::string directory = split == std::string::npos ? std::string() : convertedName.substr(0, split + 1);
    if (!directory.empty() && directory.back() != '\\') directory += '\\';
    SetDirectory(directory);
    SetFileName(split == std::string::npos ? convertedName : convertedName.substr(split + 1));
}

void TZipHeaderInfo::SetFileComment(const std::optional<std::string>& comment) {
    fileComment_ = comment;
    FileCommentLength = static_cast<uint16_t>(comment ? comment->size() : 0);
}

void TZipHeaderInfo::SetFromCentral(const uint8_t* f, const std::string& name) {
    VersionMadeBy = GetLE16(f + 4);
    VersionNeeded = GetLE16(f + 6);
    Flags = GetLE16(f + 8);
    CompressionMethod = GetLE16(f + 10);
    DateTime = RepairDosDateTime(GetLE16(f + 12) | (static_cast<uint32_t>(GetLE16(f + 14)) << 16));
    CRC32 = GetLE32(f + 16);
    CompressedSize = static_cast<int32_t>(GetLE32(f + 20));
    UncompressedSize = static_cast<int32_t>(GetLE32(f + 24));
    FileNameLength = GetLE16(f + 28);
    ExtraFieldLength = GetLE16(f + 30);
    FileCommentLength = GetLE16(f + 32);
    DiskNumberStart = GetLE16(f + 34);
    InternalAttributes = GetLE16(f + 36);
    ExternalAttributes = GetLE32(f + 38);
    LocalHeaderOffset = GetLE32(f + 42);
    CentralRecordOffset = 0;
    SetName(name);
    fileComment_.reset();
    Selected = false;
}

void TZipHeaderInfo::SetFromLocal(const uint8_t* f, const std::string& name) {
    VersionMadeBy = 0;
    VersionNeeded = GetLE16(f + 4);
    Flags = GetLE16(f + 6);
    CompressionMethod = GetLE16(f + 8);
    DateTime = RepairDosDateTime(GetLE16(f + 10) | (static_cast<uint32_t>(GetLE16(f + 12)) << 16));
    CRC32 = GetLE32(f + 14);
    CompressedSize = static_cast<int32_t>(GetLE32(f + 18));
    UncompressedSize = static_cast<int32_t>(GetLE32(f + 22));
    FileNameLength = GetLE16(f + 26);
    ExtraFieldLength = GetLE16(f + 28);
    FileCommentLength = 0;
    DiskNumberStart = 0;
    InternalAttributes = 0;
    ExternalAttributes = 0;
    LocalHeaderOffset = 0;
    CentralRecordOffset = 0;
    SetName(name);
    fileComment_.reset();
    Selected = false;
}

bool TZipHeaderInfo::ReadCentralRecord(TStream*& stream, const NextVolumeStep& next) {
    const int32_t start = stream->Position();
    TStream* const startStream = stream;
    bool switched = false;
    const NextVolumeStep step = next ? NextVolumeStep([&]() -> TStream* {
        switched = true;
        return next();
    }) : NextVolumeStep();
    auto fail = [&] {
        if (!switched) startStream->Seek(start, soFromBeginning);
        return false;
    };
    uint8_t fixed[kCentralRecordSize];
    int32_t got = stream->Read(fixed, kCentralRecordSize);
    if (got < kCentralRecordSize && step && MayContinueOnNextVolume(fixed, got)) {
        TStream* following = step();
        if (following != nullptr) {
            stream = following;
            const int32_t n = stream->Read(fixed + got, kCentralRecordSize - got);
            if (n > 0) got += n;
        }
    }
    if (got != kCentralRecordSize || GetLE32(fixed) != kCentralRecordSignature) return fail();
    const int32_t nameLength = GetLE16(fixed + 28);
    std::string name(static_cast<size_t>(nameLength), '\0');
    if (nameLength > 0 &&
        ReadSpanning(stream, reinterpret_cast<uint8_t*>(name.data()), nameLength, step) != nameLength)
        return fail();
    SkipSpanning(stream, GetLE16(fixed + 30) + GetLE16(fixed + 32), step);
    bool representable = true;
    SetFromCentral(fixed, ConvertStoredName(std::move(name), GetLE16(fixed + 8), &representable));
    NameUnrepresentable = !representable;
    CentralRecordOffset = static_cast<uint32_t>(start);
    return true;
}

bool TZipHeaderInfo::ReadLocalHeader(TStream& stream) {
    const int32_t start = stream.Position();
    uint8_t fixed[kLocalHeaderSize];
    if (stream.Read(fixed, kLocalHeaderSize) != kLocalHeaderSize || GetLE32(fixed) != kLocalHeaderSignature) {
        stream.Seek(start, soFromBeginning);
        return false;
    }
    const int32_t nameLength = GetLE16(fixed + 26);
    std::string name(static_cast<size_t>(nameLength), '\0');
    if (nameLength > 0 && stream.Read(name.data(), nameLength) != nameLength) {
        stream.Seek(start, soFromBeginning);
        return false;
    }
    bool representable = true;
    SetFromLocal(fixed, ConvertStoredName(std::move(name), GetLE16(fixed + 6), &representable));
    NameUnrepresentable = !representable;
    LocalHeaderOffset = static_cast<uint32_t>(start);
    return true;
}

void TEndCentral::Clear() {
    Signature = kEndRecordSignature;
    ThisDiskNumber = 0;
    CentralDirDisk = 0;
    EntriesThisDisk = 0;
    TotalEntries = 0;
    CentralDirSize = 0;
    CentralDirOffset = 0;
    ZipCommentLength = 0;
    comment_.reset();
    ZipCommentPosition = 0;
    CommentChanged = false;
    EndRecordPosition = 0;
    Zip64 = false;
}

void TEndCentral::Assign(const TPersistent& source) {
    if (const auto* other = dynamic_cast<const TEndCentral*>(&source)) {
        other->AssignTo(*this);
        return;
    }
    TPersistent::Assign(source);
}

void TEndCentral::AssignTo(TPersistent& destination) const {
    auto* d = dynamic_cast<TEndCentral*>(&destination);
    if (d == nullptr) {
        TPersistent::AssignTo(destination);
        return;
    }
    if (d == this) return;
    d->Signature = Signature;
    d->ThisDiskNumber = ThisDiskNumber;
    d->CentralDirDisk = CentralDirDisk;
    d->EntriesThisDisk = EntriesThisDisk;
    d->TotalEntries = TotalEntries;
    d->CentralDirSize = CentralDirSize;
    d->EndRecordPosition = EndRecordPosition;
    d->Zip64 = Zip64;
    d->CentralDirOffset = CentralDirOffset;
    d->ZipCommentLength = ZipCommentLength;
    if (comment_) d->comment_ = comment_;
    d->ZipCommentPosition = ZipCommentPosition;
}

bool TEndCentral::FindEndRecord(TStream& stream) {
    const int32_t size = stream.Size();
    if (size < kEndRecordSize) return false;
    const int32_t window = size < kEndRecordWindow ? size : kEndRecordWindow;
    std::vector<uint8_t> buffer(static_cast<size_t>(window));
    stream.Seek(size - window, soFromBeginning);
    if (stream.Read(buffer.data(), window) != window) return false;
    for (int32_t at = window - kEndRecordSize; at >= 0; --at) {
        const uint8_t* p = buffer.data() + at;
        if (GetLE32(p) != kEndRecordSignature) continue;
        ThisDiskNumber = GetLE16(p + 4);
        CentralDirDisk = GetLE16(p + 6);
        EntriesThisDisk = GetLE16(p + 8);
        TotalEntries = GetLE16(p + 10);
        CentralDirSize = GetLE32(p + 12);
        CentralDirOffset = GetLE32(p + 16);
        ZipCommentLength = GetLE16(p + 20);
        // The comment follows the record; bytes after it are not the comment.
        EndRecordPosition = size - window + at;
        ZipCommentPosition = EndRecordPosition + kEndRecordSize;
        if (ZipCommentLength > size - ZipCommentPosition)
            ZipCommentLength = static_cast<uint16_t>(size - ZipCommentPosition);
        constexpr int32_t kLocatorSize = 20;
        // The marks that send a reader to the ZIP64 end record; a count of
        // 65535 is one only when the ZIP64 locator stands before the record.
        const bool locator = at >= kLocatorSize && GetLE32(p - kLocatorSize) == kZip64LocatorSignature;
        Zip64 = ThisDiskNumber == 0xFFFF || CentralDirDisk == 0xFFFF || CentralDirSize == 0xFFFFFFFFu ||
                CentralDirOffset == 0xFFFFFFFFu || (locator && (TotalEntries == 0xFFFF || EntriesThisDisk == 0xFFFF));
        return true;
    }
    return false;
}

}  // namespace qz
