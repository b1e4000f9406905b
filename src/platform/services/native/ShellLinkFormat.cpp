#include "platform/services/native/ShellLinkFormat.h"

#include "platform/services/CodePage.h"

namespace qz {
namespace {

// LinkFlags bits.
constexpr uint32_t kHasLinkInfo = 0x02;
constexpr uint32_t kHasRelativePath = 0x08;
constexpr uint32_t kHasWorkingDir = 0x10;
constexpr uint32_t kHasArguments = 0x20;
constexpr uint32_t kIsUnicode = 0x80;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x01;  // LinkInfoFlags
constexpr uint32_t kShowNormal = 1;

// The shell link class {00021401-0000-0000-C000-000000000046} as stored.
constexpr uint8_t kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

class Writer {
public:
    void U16(uint32_t value) { Put(value, 2); }
    void U32(uint32_t value) { Put(value, 4); }
    void U64(uint64_t value) { Put(value, 8); }
    void Bytes(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
    void AnsiZ(const std::string& text) {
        Bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1);
    }
    // StringData: a count of characters and the UTF-16 characters, no terminator.
    void StringData(const std::u16string& text) {
        U16(static_cast<uint32_t>(text.size()));
        for (char16_t c : text) U16(c);
    }
    size_t Size() const { return bytes_.size(); }
    void PatchU32(size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    void Put(uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    std::vector<uint8_t> bytes_;
};

void WriteHeader(Writer& out, const ShellLinkFields& fields, uint32_t flags) {
    out.U32(0x4C);
    out.Bytes(kLinkClsid, sizeof kLinkClsid);
    out.U32(flags);
    out.U32(fields.fileAttributes);
    out.U64(fields.creationTime);
    out.U64(fields.accessTime);
    out.U64(fields.writeTime);
    out.U32(fields.fileSize);
    out.U32(0);  // IconIndex
    out.U32(kShowNormal);
    out.U16(0);  // HotKey
    out.U16(0);  // Reserved1..3
    out.U32(0);
    out.U32(0);
}

// LinkInfo with a VolumeID and the local base path; no network part.
void WriteLinkInfo(Writer& out, const ShellLinkFields& fields) {
    constexpr uint32_t kHeaderSize = 0x1C;
    const size_t start = out.Size();
    const uint32_t volumeIdSize = 0x10 + static_cast<uint32_t>(fields.volumeLabel.size()) + 1;
    const uint32_t basePathOffset = kHeaderSize + volumeIdSize;
    const uint32_t suffixOffset = basePathOffset + static_cast<uint32_t>(fields.localBasePath.size()) + 1;
    out.U32(0);  // LinkInfoSize, patched below
    out.U32(kHeaderSize);
    out.U32(kVolumeIdAndLocalBasePath);
    out.U32(kHeaderSize);  // VolumeIDOffset
    out.U32(basePathOffset);
    out.U32(0);  // CommonNetworkRelativeLinkOffset
    out.U32(suffixOffset);
    out.U32(volumeIdSize);
    out.U32(fields.driveType);
    out.U32(fields.driveSerialNumber);
    out.U32(0x10);  // VolumeLabelOffset
    out.AnsiZ(fields.volumeLabel);
    out.AnsiZ(fields.localBasePath);
    out.AnsiZ("");  // CommonPathSuffix
    out.PatchU32(start, static_cast<uint32_t>(out.Size() - start));
}

std::string UpperDrive(const std::string& path) { return AnsiUpperCase(path.substr(0, 2)); }

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::vector<uint8_t> EncodeShellLink(const ShellLinkFields& fields) {
    uint32_t flags = kHasLinkInfo | kIsUnicode;
    if (!fields.relativePath.empty()) flags |= kHasRelativePath;
    if (!fields.workingDirectory.empty()) flags |= kHasWorkingDir;
    if (!fields.arguments.empty()) flags |= kHasArguments;
    Writer out;
    WriteHeader(out, fields, flags);
    WriteLinkInfo(out, fields);
    if (flags & kHasRelativePath) out.StringData(fields.relativePath);
    if (flags & kHasWorkingDir) out.StringData(fields.workingDirectory);
    if (flags & kHasArguments) out.StringData(fields.arguments);
    out.U32(0);  // TerminalBlock of the (empty) extra data
    return out.Take();
}

std::string RelativeLinkPath(const std::string& linkFile, const std::string& target) {
    if (linkFile.size() < 2 || target.size() < 2 || linkFile[1] != ':' || UpperDrive(linkFile) != UpperDrive(target)) {
        return {};
    }
    std::vector<std::string> from = Components(linkFile.substr(2));
    if (!from.empty()) from.pop_back();  // the link's own name
    const std::vector<std::string> to = Components(target.substr(2));
    size_t common = 0;
    while (common < from.size() && common + 1 < to.size() && SameTextIgnoreCase(from[common], to[common])) ++common;
    std::string relative = common == from.size() ? "." : "";
    for (size_t i = common; i < from.size(); ++i) relative += relative.empty() ? ".." : "\\..";
    for (size_t i = common; i < to.size(); ++i) relative += "\\" + to[i];
    return relative;
}

}  // namespace qz
