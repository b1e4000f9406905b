#include "archive/TransferStream.h"

#include <algorithm>
#include <cstring>

namespace qz {

TTransferStream::~TTransferStream() { (void)WritePending(); }

bool TTransferStream::WritePending() {
    if (pendingCount_ == 0) return true;
    inner_->Seek(static_cast<int32_t>(pendingStart_), soFromBeginning);
    const bool written = inner_->Write(pending_.get(), pendingCount_) == pendingCount_;
    pendingCount_ = 0;
    if (!written) lostOutput_ = true;
    return written;
}

bool TTransferStream::Flush() { return WritePending() && !lostOutput_; }

bool TTransferStream::FillAhead() {
    if (!ahead_) ahead_ = std::make_unique_for_overwrite<uint8_t[]>(kTransferSize);
    inner_->Seek(static_cast<int32_t>(position_), soFromBeginning);
    const int32_t got = std::max(inner_->Read(ahead_.get(), kTransferSize), 0);
    if (got < kTransferSize) endSeen_ = position_ + got;
    if (got == 0) return false;  // nothing was read over the read-ahead: it stays
    aheadStart_ = position_;
    aheadCount_ = got;
    return true;
}

void TTransferStream::ForgetReadAhead() {
    aheadCount_ = 0;
    endSeen_ = -1;
}

int32_t TTransferStream::Read(void* buffer, int32_t count) {
    (void)WritePending();  // a failure shows in Flush; the reader gets what the file holds
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const bool inAhead = position_ >= aheadStart_ && position_ < aheadStart_ + aheadCount_;
        const bool atEnd = endSeen_ >= 0 && position_ >= endSeen_;
        if (!inAhead && (atEnd || !FillAhead())) break;
        const auto offset = static_cast<size_t>(position_ - aheadStart_);
        const int32_t n = std::min(static_cast<int32_t>(aheadCount_ - offset), count - done);
        std::memcpy(out + done, ahead_.get() + offset, static_cast<size_t>(n));
        position_ += n;
        done += n;
    }
    return done;
}

int32_t TTransferStream::Write(const void* buffer, int32_t count) {
    if (count <= 0 || lostOutput_) return 0;
    ForgetReadAhead();  // it may hold what is overwritten now, and the end moves
    if (pendingCount_ > 0 && position_ != pendingStart_ + pendingCount_ && !WritePending()) return 0;
    if (pendingCount_ == 0) pendingStart_ = position_;
    if (!pending_) pending_ = std::make_unique_for_overwrite<uint8_t[]>(kTransferSize);
    const auto* in = static_cast<const uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const int32_t n = std::min(kTransferSize - pendingCount_, count - done);
        std::memcpy(pending_.get() + pendingCount_, in + done, static_cast<size_t>(n));
        pendingCount_ += n;
        position_ += n;
        done += n;
        if (pendingCount_ == kTransferSize) {
            if (!WritePending()) return 0;
            pendingStart_ = position_;
        }
    }
    return done;
}

int64_t TTransferStream::LogicalSize() {
    const int64_t innerSize = inner_->Seek(0, soFromEnd);
    return std::max(innerSize, pendingCount_ > 0 ? pendingStart_ + pendingCount_ : 0);
}

int32_t TTransferStream::Seek(int32_t offset, int origin) {
    int64_t target = 0;
    switch (origin) {
        case soFromBeginning: target = offset; break;
        case soFromCurrent: target = position_ + offset; break;
        case soFromEnd: target = LogicalSize() + offset; break;
        default: return -1;
    }
    if (target < 0 || target > INT32_MAX) return -1;
    position_ = target;
    return static_cast<int32_t>(position_);
}

void TTransferStream::SetSize(int32_t newSize) {
    (void)WritePending();
    ForgetReadAhead();
    inner_->Seek(static_cast<int32_t>(position_), soFromBeginning);
    inner_->SetSize(newSize);
    position_ = inner_->Seek(0, soFromCurrent);
}

}  // namespace qz
