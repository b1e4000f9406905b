// The string tables built into the reader, and their lookup.
#include "archive/StreamMessages.h"

#include <initializer_list>
#include <vector>

#include "platform/services/Exceptions.h"
#include "platform/services/AsciiText.h"

namespace qz {
namespace {

// Builds the bytes of a table from (number, text) pairs.
std::basic_string<uint8_t> BuildTable(std::initializer_list<std::pair<uint16_t, const char*>> entries) {
    std::basic_string<uint8_t> bytes;
    for (const auto& [number, text] : entries) {
        const std::string s(text);
        bytes.push_back(static_cast<uint8_t>(number & 0xFF));
        bytes.push_back(static_cast<uint8_t>(number >> 8));
        bytes.push_back(static_cast<uint8_t>(s.size()));
        bytes.append(s.begin(), s.end());
    }
    bytes.append({0, 0, 0});
    return bytes;
}

struct BuiltInTable {
    const char* name;  // stored in upper case, as resource names are
    std::basic_string<uint8_t> bytes;
};

// The tables, built on first use and constant from then on.
const std::vector<BuiltInTable>& BuiltInTables() {
    static const std::vector<BuiltInTable> tables = {
        {"S_STREAM", BuildTable({{SSeekError, "Seek error"},
                                 {SInvalidSeekOrigin, "Invalid seek origin (%d)"},
                                 {SPutbackOverflow, "Putback overflow"},
                                 {SCannotFindResource, "Cannot find resource"},
                                 {SCannotAccessResource, "Cannot access resource"},
                                 {SSeekPastEnd, "Seek past end of resource stream"},
                                 {SCannotWriteResource, "Cannot write to a resource stream"}})},
    };
    return tables;
}

}  // namespace

TS_StringResource::TS_StringResource(const std::string& name) {
    if (!name.empty()) Load(name);
}

TS_StringResource::~TS_StringResource() { Unload(); }

void TS_StringResource::Load(const std::string& name) {
    Unload();
    const std::string key = UpperAscii(name);
    for (const BuiltInTable& table : BuiltInTables()) {
        if (key == table.name) {
            resource_ = table.bytes.data();
            resourceSize_ = table.bytes.size();
            return;
        }
    }
    throw Exception("No such string resource: " + name);
}

void TS_StringResource::Unload() {
    while (lockCount_ > 0) Unlock();
    resource_ = nullptr;
    resourceSize_ = 0;
}

void TS_StringResource::Lock() {
    if (resource_ == nullptr) throw EOutOfResources("Cannot lock string resource");
    data_ = resource_;
    ++lockCount_;
}

void TS_StringResource::Unlock() {
    if (lockCount_ > 0 && --lockCount_ == 0) data_ = nullptr;
}

size_t TS_StringResource::NextEntry(size_t offset) const { return offset + 3 + data_[offset + 2]; }

std::string TS_StringResource::FindEntry(uint16_t number) {
    Lock();
    std::string text;
    for (size_t at = 0; at + 3 <= resourceSize_;) {
        const uint16_t n = static_cast<uint16_t>(data_[at] | (data_[at + 1] << 8));
        if (n == 0) break;
        if (n == number) {
            const size_t length = data_[at + 2];
            if (at + 3 + length <= resourceSize_)
                text.assign(reinterpret_cast<const char*>(data_ + at + 3), length);
            break;
        }
        at = NextEntry(at);
    }
    Unlock();
    return text;
}

std::string LoadStreamMessage(const std::string& resourceName, uint16_t number) {
    // Loading only points at the constant table: nothing to keep between calls.
    return TS_StringResource(resourceName).FindEntry(number);
}

}  // namespace qz
