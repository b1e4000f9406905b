// A client of the installation run that shows nothing: it writes down every
// report, question and message as one line ("kind: text") in the order the
// run makes them, answers the file-in-use questions from a list, and keeps
// the outcome.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "install/InstallationClient.h"

namespace qz::test {

class RecordingClient : public TInstallationClient {
public:
    // Answers of the file-in-use questions in turn (true: retry); none left: go on.
    explicit RecordingClient(std::deque<bool> retries = {}) : retries_(std::move(retries)) {}

    void ConfigureExtraction(TUnZipper&) override { Record("configure", ""); }
    void SetProgressMax(int max) override { Record("max", std::to_string(max)); }
    void SetProgressPosition(int position) override { Record("position", std::to_string(position)); }
    void ShowStage(const std::string& text) override { Record("stage", text); }
    void ProcessPendingMessages() override { Record("pending", ""); }
    bool AskRetryFileInUse(const std::string& question) override {
        Record("question", question);
        if (retries_.empty()) return false;
        const bool retry = retries_.front();
        retries_.pop_front();
        return retry;
    }
    void ShowDataCopyError(const std::string& text) override { Record("error", text); }
    void CloseProgress() override { Record("close", ""); }
    void ShowFinalMessage(const std::string& text) override { Record("final", text); }
    void RunEnded(const TRunOutcome& outcome) override {
        Record("ended", outcome.finished ? "finished" : "aborted: " + outcome.abortReason);
    }

    // Every line so far.
    const std::vector<std::string>& Lines() const { return lines_; }
    // The texts of the lines of one kind, in order.
    std::vector<std::string> Of(const std::string& kind) const {
        std::vector<std::string> texts;
        for (const std::string& line : lines_)
            if (line.rfind(kind + ":", 0) == 0) texts.push_back(line.substr(kind.size() + 2));
        return texts;
    }
    // Every line but those of one kind.
    std::vector<std::string> Without(const std::string& kind) const {
        std::vector<std::string> lines;
        for (const std::string& line : lines_)
            if (line.rfind(kind + ":", 0) != 0) lines.push_back(line);
        return lines;
    }

private:
    void Record(const std::string& kind, const std::string& text) { lines_.push_back(kind + ": " + text); }

    std::deque<bool> retries_;
    std::vector<std::string> lines_;
};

}  // namespace qz::test
