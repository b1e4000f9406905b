// The records of a ZIP archive's directory: TZipHeaderInfo (one member, from
// its central record or its local header) and TEndCentral (the end record).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "archive/Persistent.h"
#include "platform/services/Stream.h"

namespace qz {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralRecordSignature = 0x02014b50;
constexpr uint32_t kEndRecordSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr int32_t kLocalHeaderSize = 30;
constexpr int32_t kCentralRecordSize = 46;
constexpr int32_t kEndRecordSize = 22;
constexpr int32_t kEndRecordWindow = 65528;  // bytes searched from the end for the end record

// Closes the open volume, opens the next one and gives its stream (nullptr
// when there is none).
using NextVolumeStep = std::function<TStream*()>;

// A stored name as the reader uses it: every '/' made a '\', converted from
// the OEM to the ANSI code page.
std::string ConvertStoredName(std::string raw);
// The same for a name whose record has flags: with bit 11 (the name is UTF-8)
// it is decoded as UTF-8 and converted to the system code page instead of
// from OEM. representable (when given) is false when the code page lacks one
// of its characters (or it is not UTF-8); they then come out as '?'.
std::string ConvertStoredName(std::string raw, uint16_t flags, bool* representable = nullptr);
constexpr uint16_t kUtf8NameFlag = 0x0800;

// Little-endian numbers at an offset of a byte buffer.
uint16_t GetLE16(const uint8_t* p);
uint32_t GetLE32(const uint8_t* p);

class TZipHeaderInfo : public TPersistent {
public:
    TZipHeaderInfo() { Clear(); }
    TZipHeaderInfo(const TZipHeaderInfo& other) : TPersistent() { Assign(other); }
    TZipHeaderInfo& operator=(const TZipHeaderInfo& other) {
        Assign(other);
        return *this;
    }

    void Assign(const TPersistent& source) override;

    // Reads the central record at the stream's position. With next given, a
    // record whose fixed part is cut by the end of a volume continues on the
    // next one. On failure the stream is back where it was and the record
    // unchanged.
    bool ReadCentralRecord(TStream*& stream, const NextVolumeStep& next = nullptr);
    // Reads the local header at the stream's position; the stream then stands
    // after the name. On failure it is back where it was.
    bool ReadLocalHeader(TStream& stream);

    void SetFromCentral(const uint8_t* fixed, const std::string& name);
    void SetFromLocal(const uint8_t* fixed, const std::string& name);
    void Clear();

    bool Encrypted() const { return (Flags & 0x0001) != 0; }
    bool HasDataDescriptor() const { return (Flags & 0x0008) != 0; }
    bool HasComment() const { return FileCommentLength != 0; }

    const std::string& FileName() const { return fileName_; }
    const std::string& Directory() const { return directory_; }
    void SetFileName(const std::string& value);
    void SetDirectory(const std::string& value);
    // Splits a converted name at its last '\' or ':' into Directory and FileName.
    void SetName(const std::string& convertedName);
    std::string FullName() const { return directory_ + fileName_; }

    // The member's comment once loaded; none until then.
    const std::optional<std::string>& FileComment() const { return fileComment_; }
    void SetFileComment(const std::optional<std::string>& comment);

    uint16_t VersionMadeBy;
    uint16_t VersionNeeded;
    uint16_t Flags;
    uint16_t CompressionMethod;
    uint32_t DateTime;
    uint32_t CRC32;
    int32_t CompressedSize;
    int32_t UncompressedSize;
    uint16_t FileNameLength;
    uint16_t ExtraFieldLength;
    uint16_t FileCommentLength;
    uint16_t DiskNumberStart;
    uint16_t InternalAttributes;
    uint32_t ExternalAttributes;
    uint32_t LocalHeaderOffset;
    uint32_t CentralRecordOffset;
    bool Selected;
    // A record made by scanning local headers whose CRC and sizes were taken
    // from the data descriptor after its data (its local header had zeros).
    bool SizesFromDescriptor = false;
    // A name flagged UTF-8 with a character the system code page lacks: it
    // cannot be written under its own name.
    bool NameUnrepresentable = false;

protected:
    void AssignTo(TPersistent& destination) const override;
    std::string ClassName() const override { return "TZipHeaderInfo"; }

private:
    std::string fileName_;
    std::string directory_;
    std::optional<std::string> fileComment_;
};

class TEndCentral : public TPersistent {
public:
    TEndCentral() { Clear(); }

    void Assign(const TPersistent& source) override;

    // Finds the end record in the last 65528 bytes of the stream, the one
    // nearest the end of the file, and takes its fields.
    bool FindEndRecord(TStream& stream);
    void Clear();
    bool HasComment() const { return ZipCommentLength != 0; }

    const std::optional<std::string>& ZipComment() const { return comment_; }
    void SetZipComment(const std::optional<std::string>& comment) { comment_ = comment; }

    uint32_t Signature;
    uint16_t ThisDiskNumber;
    uint16_t CentralDirDisk;
    uint16_t EntriesThisDisk;
    uint16_t TotalEntries;
    uint32_t CentralDirSize;
    uint32_t CentralDirOffset;
    uint16_t ZipCommentLength;
    int32_t ZipCommentPosition;
    bool CommentChanged;
    // Where the end record was found (kept with the other fields; not a field
    // of the record on disk).
    int32_t EndRecordPosition;
    // Whether the end record holds the marks (0xFFFF, 0xFFFFFFFF) that send a
    // reader to ZIP64 records for its values. An archive with ZIP64 records
    // whose values all fit in the classic ones is read as it is.
    bool Zip64 = false;

protected:
    void AssignTo(TPersistent& destination) const override;
    std::string ClassName() const override { return "TEndCentral"; }

private:
    std::optional<std::string> comment_;
};

}  // namespace qz
