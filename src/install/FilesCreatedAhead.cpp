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
        helper_ = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
        files_.clear();  // no thread to be had: the reader creates every file itself
    }
}

// Creates the files in their order, then closes the files given back until
// stopped. Files given back before the creating is done wait for it: the
// reader may be waiting for a create, not for a close.
void TFilesCreatedAhead::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (size_t next = 0; !stopping_;) {
        if (next < files_.size()) {
            lock.unlock();
            CreateOne(next++);
            lock.lock();
        } else if (!toClose_.empty()) {
            std::vector<std::unique_ptr<TFileStream>> closing = std::move(toClose_);
            toClose_.clear();
            lock.unlock();
            closing.clear();
            lock.lock();
        } else {
            helperWaits_ = true;
            work_.wait(lock);
            helperWaits_ = false;
        }
    }
}

void TFilesCreatedAhead::CreateOne(size_t index) {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = files_[index].path;
    }
    std::unique_ptr<TFileStream> file;
    try {
        file = std::make_unique<TFileStream>(path, fmCreate | fmExclusive);
    } catch (...) {
        // Not given: the reader creates it itself and meets the failure there.
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        files_[index].file = std::move(file);
        files_[index].done = true;
    }
    created_.notify_all();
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

void TFilesCreatedAhead::Close(std::unique_ptr<TFileStream> file) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!helper_.joinable()) {
        lock.unlock();
        file.reset();
        return;
    }
    toClose_.push_back(std::move(file));
    if (helperWaits_ && toClose_.size() >= kClosesPerWakeUp) work_.notify_one();
}

void TFilesCreatedAhead::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    created_.notify_all();
    work_.notify_all();
    if (helper_.joinable()) helper_.join();
    toClose_.clear();
    for (TAheadFile& ahead : files_) {
        if (!ahead.file) continue;
        ahead.file.reset();
        (void)DeleteFileAt(ahead.path);
    }
    files_.clear();
    nextToTake_ = 0;
}

}  // namespace qz
