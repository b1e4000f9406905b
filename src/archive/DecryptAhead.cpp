/*
 * Decrypts a member in chunks with two buffers that trade places. Launch reads a chunk into next_
 * and sets pending_, Work decrypts it on the helper thread and clears pending_, and Take swaps it
 * into ready_ and copies from there. While pending_ is true, next_ belongs to the helper, so the
 * caller goes through WaitForHelper before it touches that buffer or its size.
 */
#include "archive/DecryptAhead.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qz {

// helper_ is the last member declared, so the thread starts after everything Work uses has been
// constructed.
TDecryptAhead::TDecryptAhead(TDecryptor decrypt)
    : decrypt_(std::move(decrypt)), ready_(kChunk), next_(kChunk), helper_([this] { Work(); }) {}

TDecryptAhead::~TDecryptAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    helper_.join();
}

void TDecryptAhead::Start(TReader read, int64_t size) {
    Stop();
    read_ = std::move(read);
    unread_ = size;
    readySize_ = readyPos_ = 0;
    if (unread_ > 0) Launch();
}

void TDecryptAhead::Stop() {
    WaitForHelper();
    unread_ = 0;
    readySize_ = readyPos_ = nextSize_ = 0;
}

int32_t TDecryptAhead::Take(uint8_t* to, int32_t count) {
    int32_t given = 0;
    while (given < count) {
        if (readyPos_ == readySize_) {
            WaitForHelper();
            if (nextSize_ == 0) break;  // the member's end
            std::swap(ready_, next_);
            readySize_ = std::exchange(nextSize_, 0);
            readyPos_ = 0;
            // Launching before the copy below lets the helper decrypt the following chunk while
            // the caller uses this one.
            if (unread_ > 0) Launch();
        }
        const int32_t piece = std::min(count - given, readySize_ - readyPos_);
        std::memcpy(to + given, ready_.data() + readyPos_, static_cast<size_t>(piece));
        readyPos_ += piece;
        given += piece;
    }
    return given;
}

// Reads the next chunk on the caller's thread and hands it to the helper.
void TDecryptAhead::Launch() {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(unread_, kChunk));
    // A throw here leaves pending_ false, so a later WaitForHelper returns instead of hanging.
    read_(next_.data(), n);
    unread_ -= n;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        nextSize_ = n;
        pending_ = true;
    }
    wake_.notify_one();
}

void TDecryptAhead::WaitForHelper() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !pending_; });
}

void TDecryptAhead::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || quit_; });
        if (quit_) return;
        uint8_t* const chunk = next_.data();
        const int32_t size = nextSize_;
        lock.unlock();
        decrypt_(chunk, size);
        lock.lock();
        pending_ = false;
        done_.notify_one();
    }
}

}  // namespace qz
