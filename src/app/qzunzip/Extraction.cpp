/*
 * Extracts or tests the chosen members of one archive, printing as it goes and turning the result
 * into an exit status. ExtractArchive creates the unzipper and a RunReport, ConnectEvents attaches
 * handlers that write into that report, and the settings follow before UnZip starts the run.
 * During the run control comes back through the handlers, which print and count; afterwards the
 * count UnZip returns is compared with what they gathered. The handlers hold a reference to the
 * report, so it must stay alive while events can arrive.
 */
#include "app/qzunzip/Extraction.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/qzunzip/Listing.h"

namespace qz::qzunzip {

namespace {

// A reason the switch does not name falls through to the plain word after it, so the result is
// never null and can go straight into printf.
const char* ReasonText(TSkipReason reason) {
    switch (reason) {
        case TSkipReason::srBadPassword: return "wrong password";
        case TSkipReason::srNoOverwrite: return "file exists, not replaced";
        case TSkipReason::srFileOpenError: return "output file cannot be opened";
        case TSkipReason::srUnsafeName: return "unsafe name";
        case TSkipReason::srUnknownSize: return "sizes unknown: the archive's directory is damaged";
        case TSkipReason::srUnsupportedMethod: return "unsupported compression method";
        case TSkipReason::srDataError: return "damaged data";
        case TSkipReason::srOverlapping: return "overlapping members";
        case TSkipReason::srUnrepresentableName: return "name cannot be written in the system's code page";
    }
    return "skipped";
}

// Asks on the console whether an existing file may be replaced; no answer is no.
bool AskOverwrite(const std::string& path) {
    std::printf("replace %s? [y/N] ", ConsoleText(path).c_str());
    // The prompt has no line end, so without the flush a buffered stdout could hold it back while
    // the program already waits for input.
    std::fflush(stdout);
    std::string answer;
    // At the end of input nobody has ended the prompt's line, so a newline is printed before the
    // file is kept.
    if (!std::getline(std::cin, answer)) {
        std::printf("\n");
        return false;
    }
    // Only the first character counts: "yes" and "Y" replace the file, while an empty line or a
    // "y" after a blank does not.
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// Counts what the run reports, for the summary and the exit status.
struct RunReport {
    int selected = 0;
    int succeeded = 0;
    int problems = 0;
    std::string damage;  // what decoding found wrong with the member just decoded
};

void ConnectEvents(TUnZipper& zip, const Options& options, RunReport& report) {
    const char* verb = options.test ? "testing" : "extracting";
    zip.OnStartUnZipInfo = [&report](TUnZipper&, int numFiles, int64_t, bool&) { report.selected = numFiles; };
    zip.OnStartUnZip = [verb](TUnZipper& z, int index, const std::string&, bool&) {
        std::printf("  %s: %s\n", verb, ConsoleText(z.FullName(index)).c_str());
    };
    zip.OnEndUnZip = [&report](TUnZipper&, int, const std::string&) { ++report.succeeded; };
    zip.OnSkippingFile = [&report](TUnZipper& z, TSkipReason reason, const std::string& name, int) {
        ++report.problems;
        const std::string detail = z.SkipDetail().empty() ? std::string() : ": " + z.SkipDetail();
        std::printf("  skipped: %s (%s%s)\n", ConsoleText(name).c_str(), ReasonText(reason),
                    ConsoleText(detail).c_str());
    };
    zip.OnMemberOutcome = [&report](TUnZipper&, int, TMemberOutcome outcome, const std::string& reason) {
        report.damage = outcome == TMemberOutcome::moGood ? std::string()
                                                          : std::string(OutcomeName(outcome)) + ": " + reason;
    };
    // Prints the damage text that OnMemberOutcome left, so that event must come first for the text
    // to belong to this member. A good outcome empties it, and the line then ends after the two
    // CRC values.
    zip.OnBadCRC = [&report](TUnZipper& z, uint32_t computed, uint32_t stored, int index) {
        ++report.problems;
        std::printf("  bad CRC: %s (computed %08x, stored %08x)%s%s\n", ConsoleText(z.FullName(index)).c_str(),
                    computed, stored, report.damage.empty() ? "" : "; ", ConsoleText(report.damage).c_str());
    };
    if (options.overwrite == TUZOverwriteMode::Prompt)
        zip.OnPromptForOverwrite = [](TUnZipper&, bool& overwrite, int, std::string& path) {
            overwrite = AskOverwrite(path);
        };
}

// Works on a copy, so the options keep the patterns as typed. With none given "*" is used, so the
// list handed to the unzipper is never empty.
std::vector<std::string> PatternsOf(const Options& options) {
    std::vector<std::string> patterns = options.patterns;
    for (std::string& p : patterns) SlashesToBackslashes(p);
    if (patterns.empty()) patterns.push_back("*");
    return patterns;
}

}  // namespace

int ExtractArchive(const Options& options) {
    TUnZipper zip;
    RunReport report;
    ConnectEvents(zip, options, report);
    try {
        zip.SetZipName(options.archive);
        zip.SetPassword(options.password);
        zip.SetFilesList(PatternsOf(options));
        zip.SetDoAll(false);
        zip.SetRecreateDirs(!options.junkPaths);
        zip.SetOverwriteMode(options.overwrite);
        zip.SetTestOnly(options.test);
        if (!options.test) zip.SetDestDir(options.destDir.empty() ? CurrentDirectory() : options.destDir);
        std::printf("Archive: %s\n", ConsoleText(options.archive).c_str());
        const int count = zip.UnZip();
        // Both tests are needed: 4 of 5 members gives status 1 even if no problem was counted, and
        // 5 of 5 with one counted problem gives 1 too.
        const bool allGood = count == report.selected && report.problems == 0;
        std::printf("%d of %d member%s %s%s\n", count, report.selected, report.selected == 1 ? "" : "s",
                    options.test ? "tested OK" : "extracted", allGood ? "" : "; some were skipped or failed");
        return allGood ? 0 : 1;
    } catch (const Exception& e) {
        std::fprintf(stderr, "qzunzip: %s: %s\n", ConsoleText(options.archive).c_str(),
                     ConsoleText(e.Message()).c_str());
        return 2;
    }
}

}  // namespace qz::qzunzip
