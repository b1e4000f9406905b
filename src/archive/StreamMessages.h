// String table resources of the archive reader: lists of numbered 8-bit texts
// built into the program (the "S_Stream" table of the buffered stream's messages).
#pragma once
#include <cstdint>
#include <string>

namespace qz {

// Numbers of the "S_Stream" entries.
enum StreamMessage : uint16_t {
    SSeekError = 1,
    SInvalidSeekOrigin = 2,
    SPutbackOverflow = 3,
    SCannotFindResource = 4,
    SCannotAccessResource = 5,
    SSeekPastEnd = 6,
    SCannotWriteResource = 7,
};

// One loaded string table. The table's bytes are a list of entries: a 16-bit
// little-endian number, a length byte n and n bytes of text; number 0 ends it.
class TS_StringResource {
public:
    // Loads the named table when a name is given.
    explicit TS_StringResource(const std::string& name = std::string());
    virtual ~TS_StringResource();
    TS_StringResource(const TS_StringResource&) = delete;
    TS_StringResource& operator=(const TS_StringResource&) = delete;

    // Raises Exception "No such string resource: %s" for an unknown name.
    virtual void Load(const std::string& name);
    virtual void Unload();
    // Makes the data addressable; EOutOfResources "Cannot lock string resource".
    virtual void Lock();
    virtual void Unlock();
    // The text of an entry; the empty text for a number not in the table.
    virtual std::string FindEntry(uint16_t number);

protected:
    // The entry after the one at offset; the offset of the next entry.
    virtual size_t NextEntry(size_t offset) const;

private:
    const uint8_t* resource_ = nullptr;  // the table as built into the program
    size_t resourceSize_ = 0;
    const uint8_t* data_ = nullptr;  // set while locked
    int lockCount_ = 0;
};

// The text of entry number of the named table (names compared without regard
// to case), looked up in the table built into the program; Exception "No such
// string resource: %s" for an unknown name.
std::string LoadStreamMessage(const std::string& resourceName, uint16_t number);

}  // namespace qz
