#include "install/FilesCreatedAhead.h"

#include <system_error>

#include "platform/services/FileSystem.h"

namespace qz {

TFilesCreatedAhead::~TFilesCreatedAhead() { Stop(); }

void TFilesCreatedAhead::Start(std::vector<std::string> paths) {
    Stop();
    if (paths.empty()) return;
    files_.reserve(paths.size());
    for (std::string& path : paths) files_.push_back({std::move(path), nullptr});
    stopping_ = false;
    try {
        helper_ = std::thread([this] { CreateAll(); });
    } catch (const std::system_error&) {
        files_.clear();  // no thread to be had: the reader creates every file itself
    }
}

void TFilesCreatedAhead::CreateAll() {
    for (size_t i = 0;; ++i) {
        std::string path;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_ || i == files_.size()) return;
            path = files_[i].path;
        }
        std::unique_ptr<TFileStream> file;
        try {
            file = std::make_unique<TFileStream>(path, fmCreate | fmExclusive);
        } catch (...) {
            // Not given: the reader creates it itself and meets the failure there.
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            files_[i].file = std::move(file);
            files_[i].done = true;
        }
        created_.notify_all();
    }
}

// The files are taken in their order, so the search starts after the last
// one taken.
std::unique_ptr<TFileStream> TFilesCreatedAhead::Take(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (size_t n = 0; n < files_.size(); ++n) {
        const size_t i = (nextToTake_ + n) % files_.size();
        TAheadFile& ahead = files_[i];
        if (ahead.taken || ahead.path != path) continue;
        created_.wait(lock, [&] { return ahead.done || stopping_; });
        ahead.taken = true;
        nextToTake_ = i + 1;
        return std::move(ahead.file);
    }
    return nullptr;
}

void TFilesCreatedAhead::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    created_.notify_all();
    if (helper_.joinable()) helper_.join();
    for (TAheadFile& ahead : files_) {
        if (!ahead.file) continue;
        ahead.file.reset();
        (void)DeleteFileAt(ahead.path);
    }
    files_.clear();
    nextToTake_ = 0;
}

}  // namespace qz
