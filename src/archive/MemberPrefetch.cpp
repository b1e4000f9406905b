#include "archive/MemberPrefetch.h"

#include <utility>

#include "archive/ZipRecords.h"

namespace qz {

TMemberPrefetch::TMemberPrefetch(std::unique_ptr<TStream> archive, const std::string& password,
                                 std::vector<TMember> members)
    : archive_(std::move(archive)),
      password_(password),
      startKeys_(CipherKeysOf(password)),
      members_(std::move(members)),
      helper_([this] { Work(); }) {}

TMemberPrefetch::~TMemberPrefetch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    helper_.join();
}

bool TMemberPrefetch::Take(int index, const std::string& password, std::vector<uint8_t>& data) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        while (!ready_.empty() && ready_.front().index < index) PopFront();
        if (!ready_.empty()) {
            if (ready_.front().index != index) return false;
            const bool complete = ready_.front().complete;
            std::vector<uint8_t> taken = PopFront();
            if (!complete || password != password_) return false;
            data = std::move(taken);
            return true;
        }
        if (HelperIsPast(index)) return false;
        takerWaits_ = true;
        changed_.wait(lock);
        takerWaits_ = false;
    }
}

std::vector<uint8_t> TMemberPrefetch::PopFront() {
    std::vector<uint8_t> data = std::move(ready_.front().data);
    ready_.pop_front();
    readyBytes_ -= data.size();
    if (helperWaits_ && readyBytes_ < kBudget) changed_.notify_all();
    return data;
}

bool TMemberPrefetch::HelperIsPast(int index) const {
    return done_ == members_.size() || members_[done_].index > index;
}

void TMemberPrefetch::WaitForRoom() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (readyBytes_ >= kBudget && !quit_) {
        helperWaits_ = true;
        changed_.wait(lock);
        helperWaits_ = false;
    }
}

// A member that cannot be read whole is handed over incomplete: the caller
// then reads it itself and meets whatever is wrong with it there.
void TMemberPrefetch::Work() {
    for (const TMember& member : members_) {
        WaitForRoom();
        TReady ready{member.index, false, {}};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (quit_) return;
        }
        try {
            ready.complete = Read(member, ready.data);
        } catch (const std::exception&) {
            ready.complete = false;
        }
        if (!ready.complete) ready.data.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        readyBytes_ += ready.data.size();
        ready_.push_back(std::move(ready));
        ++done_;
        if (takerWaits_) changed_.notify_all();
    }
}

bool TMemberPrefetch::Read(const TMember& member, std::vector<uint8_t>& data) {
    uint8_t local[kLocalHeaderSize];
    archive_->Seek(static_cast<int32_t>(member.localHeaderOffset), soFromBeginning);
    if (archive_->Read(local, kLocalHeaderSize) != kLocalHeaderSize || GetLE32(local) != kLocalHeaderSignature)
        return false;
    archive_->Seek(GetLE16(local + 26) + GetLE16(local + 28), soFromCurrent);
    uint8_t header[12];
    if (member.compressedSize < 12 || archive_->Read(header, sizeof header) != sizeof header) return false;
    TCipherKeys keys = startKeys_;
    DecryptBytes(keys, header, sizeof header);
    data.resize(static_cast<size_t>(member.compressedSize - 12));
    const int32_t size = static_cast<int32_t>(data.size());
    if (size > 0 && archive_->Read(data.data(), size) != size) return false;
    DecryptBytes(keys, data.data(), size);
    return true;
}

}  // namespace qz
