// The registry values the programs read and write: text and DWORD values under
// HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT. Key paths are relative to the root
// (a leading backslash is allowed). Natively the registry is the REGEDIT4 file
// ROOT/registry.reg of the machine root, which `wine regedit` can import.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qz {

enum class RegistryRoot { ClassesRoot, LocalMachine };

bool RegistryKeyExists(RegistryRoot root, const std::string& key);

// Opens the key read-only (never creating it), reads a text value (an empty
// name reads the default value) and closes it. nullopt when the key or value
// is missing or the value is not text.
std::optional<std::string> ReadRegistryString(RegistryRoot root, const std::string& key, const std::string& name);

// Reads a DWORD value as ReadRegistryString reads text: nullopt when the key
// or value is missing or the value is no DWORD.
std::optional<uint32_t> ReadRegistryDword(RegistryRoot root, const std::string& key, const std::string& name);

// Sets a text value (an empty name sets the default value), creating missing
// keys. Raises ERegistryException naming the key and the reason on failure.
void WriteRegistryString(RegistryRoot root, const std::string& key, const std::string& name,
                         const std::string& value);

// Sets a DWORD value, creating missing keys; raises ERegistryException as above.
void WriteRegistryDword(RegistryRoot root, const std::string& key, const std::string& name, uint32_t value);

// Deletes the key with every key and value below it. True when it is gone
// afterwards (also when it was never there).
bool DeleteRegistryKey(RegistryRoot root, const std::string& key);

// Deletes one value (an empty name: the default value). True when it is gone
// afterwards (also when it or its key was never there).
bool DeleteRegistryValue(RegistryRoot root, const std::string& key, const std::string& name);

}  // namespace qz
