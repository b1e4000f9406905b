// TUnattendedRetry: the unattended answer to the question about a file in
// use. With no one to close the program that holds the file, the placement
// tries again a bounded number of times, a pause apart, and then goes on
// without the file (which the final message and the setup log then name).
#pragma once
#include <chrono>
#include <string>

namespace qz {

class TUnattendedRetry {
public:
    static constexpr int kTries = 5;
    static constexpr std::chrono::milliseconds kPause{1000};

    explicit TUnattendedRetry(int tries = kTries, std::chrono::milliseconds pause = kPause)
        : tries_(tries), pause_(pause) {}

    // The answer to one asking of question: true (after the pause) while
    // fewer than the bounded tries were made for it, then false. A different
    // question starts a new count.
    bool TryAgain(const std::string& question);

private:
    int tries_;
    std::chrono::milliseconds pause_;
    std::string question_;
    int asked_ = 0;
};

}  // namespace qz
