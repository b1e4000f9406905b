// The exit codes of the setup program, the same for every run, attended or
// not, so that a deployment tool can tell what happened from the code alone.
#pragma once

namespace qz {

enum TSetupExitCode : int {
    ecInstalled = 0,              // installed with no problem
    ecCannotStart = 1,            // a data archive is missing, or a bad switch
    ecCancelled = 2,              // the user left before the run (Exit, or No to a question)
    ecDestinationRefused = 3,     // the destination was refused by its checks
    ecRolledBack = 4,             // the run failed and what it placed was removed again
    ecInstalledWithProblems = 5,  // installed, but files, shortcuts or the group had problems
    ecRecovered = 6,              // an interrupted earlier run was recovered, and this run then failed
};

// The code of a run that recovered an interrupted earlier run (recovered) or
// not: a recovery followed by no installation (codes 2 to 4) gives
// ecRecovered; an installation after it keeps its own code.
constexpr TSetupExitCode AfterRecovery(bool recovered, TSetupExitCode code) {
    return recovered && code >= ecCancelled && code <= ecRolledBack ? ecRecovered : code;
}

}  // namespace qz
