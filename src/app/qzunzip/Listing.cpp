/*
 * Prints an archive's members as a table with totals and the archive comment, and provides the
 * text escaping that the extraction output shares. ListArchive opens the archive and passes each
 * index to PrintMember, which formats one row with the help of MethodText and DateTimeText. Names,
 * comments and error messages go through ConsoleText before they reach the terminal.
 */
#include "app/qzunzip/Listing.h"

#include <cstdio>

#include "platform/services/CodePage.h"

namespace qz::qzunzip {

namespace {

void AppendEscaped(std::string& out, const char* prefix, unsigned code) {
    static const char digits[] = "0123456789abcdef";
    out += prefix;
    out += digits[(code >> 4) & 0xF];
    out += digits[code & 0xF];
}

}  // namespace

// The console and pipes take UTF-8.
std::string ConsoleText(const std::string& ansi, bool multiLine) {
    const std::string utf8 = AnsiToUtf8(ansi);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A CR counts as part of a line break only directly before an LF; a lone CR is escaped as
        // \x0d even in multi-line text, since it would send the cursor back over the line.
        const bool lineBreak = multiLine && (c == '\n' || (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n'));
        if (lineBreak) {
            if (c == '\n') out += '\n';
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscaped(out, "\\x", c);
        } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            AppendEscaped(out, "\\u00", static_cast<unsigned char>(utf8[++i]));  // a C1 control character
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {

const char* MethodName(uint16_t method) {
    switch (method) {
        case 0: return "Stored";
        case 1: return "Shrunk";
        case 2: return "Reduce1";
        case 3: return "Reduce2";
        case 4: return "Reduce3";
        case 5: return "Reduce4";
        case 6: return "Implode";
        case 8: return "Defl";
        default: return nullptr;
    }
}

// A method without a name is shown by its number, so 12 prints as "Unk:12".
std::string MethodText(uint16_t method) {
    const char* name = MethodName(method);
    return name ? name : "Unk:" + std::to_string(method);
}

// Unpacks the DOS date and time, whose seconds are stored halved: 0x586F6DAF gives 2024-03-15
// 13:45:30, the last field being 15. Nothing is range-checked, so a zero value prints as
// 1980-00-00 00:00:00.
std::string DateTimeText(uint32_t dos) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", ((dos >> 25) & 0x7F) + 1980,
                  (dos >> 21) & 0x0F, (dos >> 16) & 0x1F, (dos >> 11) & 0x1F, (dos >> 5) & 0x3F, (dos & 0x1F) * 2);
    return text;
}

void PrintMember(TUnZipper& zip, int index) {
    const TZipHeaderInfo& m = zip.Member(index);
    std::printf("%10d %10d %-7s %08x %s %c %s\n", m.UncompressedSize, m.CompressedSize,
                MethodText(m.CompressionMethod).c_str(), m.CRC32, DateTimeText(m.DateTime).c_str(),
                m.Encrypted() ? '*' : ' ', ConsoleText(m.FullName()).c_str());
    if (m.HasComment()) std::printf("%48s comment: %s\n", "", ConsoleText(zip.FileComment(index)).c_str());
}

}  // namespace

int ListArchive(const Options& options) {
    TUnZipper zip;
    zip.SetKeepZipOpen(true);
    zip.SetSortMode(options.sortMode);
    try {
        zip.SetZipName(options.archive);
        zip.OpenArchive();
        std::printf("Archive: %s\n", ConsoleText(options.archive).c_str());
        std::printf("    Length       Size Method  CRC-32   Date       Time       Name\n");
        // The sums are 64-bit because member sizes are plain ints: three members of 1,000,000,000
        // bytes already exceed what an int holds.
        int64_t totalLength = 0;
        int64_t totalSize = 0;
        for (int i = 0; i < zip.Count(); ++i) {
            PrintMember(zip, i);
            totalLength += zip.Member(i).UncompressedSize;
            totalSize += zip.Member(i).CompressedSize;
        }
        std::printf("%10lld %10lld %d member%s%s\n", static_cast<long long>(totalLength),
                    static_cast<long long>(totalSize), zip.Count(), zip.Count() == 1 ? "" : "s",
                    zip.ScannedLocalHeaders() ? " (directory rebuilt from local headers)" : "");
        if (zip.EndCentral().HasComment())
            std::printf("Archive comment:\n%s\n", ConsoleText(zip.ZipComment(), true).c_str());
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "qzunzip: %s: %s\n", ConsoleText(options.archive).c_str(),
                     ConsoleText(e.Message()).c_str());
        return 2;
    }
}

}  // namespace qz::qzunzip
