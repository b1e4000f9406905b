#include "archive/MemberPrefetch.h"

#include <algorithm>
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
    // The helper, once the budget stopped it, goes on when half of it is
    // free: a wake-up is a call to the system under Wine, not one per member.
    if (helperWaits_ && readyBytes_ <= kBudget / 2) changed_.notify_all();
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
// then reads it itself and meets whatever is wrong with it there. Up to
// kDecryptLanes members are decrypted side by side; they are handed over in
// their order as each is done.
void TMemberPrefetch::Work() {
    std::deque<TInProgress> inProgress;
    size_t next = 0;
    while (next < members_.size() || !inProgress.empty()) {
        while (next < members_.size() && Decrypting(inProgress) < kDecryptLanes) {
            WaitForRoom();
            if (Quitting()) return;
            inProgress.push_back(Start(members_[next++]));
        }
        DecryptUntilOneIsDone(inProgress);
        while (!inProgress.empty() && inProgress.front().lane.left == 0) {
            Publish(std::move(inProgress.front().ready));
            inProgress.pop_front();
        }
    }
}

TMemberPrefetch::TInProgress TMemberPrefetch::Start(const TMember& member) {
    TInProgress started;
    started.ready.index = member.index;
    try {
        started.ready.complete = Read(member, started.ready.data, started.lane.keys);
    } catch (const std::exception&) {
        started.ready.complete = false;
    }
    if (!started.ready.complete) started.ready.data.clear();
    started.lane.next = started.ready.data.data();
    started.lane.left = started.ready.data.size();
    return started;
}

int TMemberPrefetch::Decrypting(const std::deque<TInProgress>& inProgress) {
    int count = 0;
    for (const TInProgress& member : inProgress) count += member.lane.left > 0 ? 1 : 0;
    return count;
}

// Runs the members that still have bytes to go side by side until the first
// of them is done.
void TMemberPrefetch::DecryptUntilOneIsDone(std::deque<TInProgress>& inProgress) {
    TDecryptLane lanes[kDecryptLanes];
    TInProgress* owners[kDecryptLanes];
    int count = 0;
    size_t step = 0;
    for (TInProgress& member : inProgress) {
        if (member.lane.left == 0) continue;
        step = count == 0 ? member.lane.left : std::min(step, member.lane.left);
        owners[count] = &member;
        lanes[count++] = member.lane;
    }
    if (count == 0) return;
    DecryptInterleaved(lanes, count, step);
    for (int i = 0; i < count; ++i) owners[i]->lane = lanes[i];
}

bool TMemberPrefetch::Quitting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return quit_;
}

void TMemberPrefetch::Publish(TReady ready) {
    std::lock_guard<std::mutex> lock(mutex_);
    readyBytes_ += ready.data.size();
    ready_.push_back(std::move(ready));
    ++done_;
    if (takerWaits_) changed_.notify_all();
}

// Reads the member's data and leaves keys where its decryption starts.
bool TMemberPrefetch::Read(const TMember& member, std::vector<uint8_t>& data, TCipherKeys& keys) {
    uint8_t local[kLocalHeaderSize];
    archive_->Seek(static_cast<int32_t>(member.localHeaderOffset), soFromBeginning);
    if (archive_->Read(local, kLocalHeaderSize) != kLocalHeaderSize || GetLE32(local) != kLocalHeaderSignature)
        return false;
    archive_->Seek(GetLE16(local + 26) + GetLE16(local + 28), soFromCurrent);
    uint8_t header[12];
    if (member.compressedSize < 12 || archive_->Read(header, sizeof header) != sizeof header) return false;
    keys = startKeys_;
    DecryptBytes(keys, header, sizeof header);
    data.resize(static_cast<size_t>(member.compressedSize - 12));
    const int32_t size = static_cast<int32_t>(data.size());
    return size == 0 || archive_->Read(data.data(), size) == size;
}

}  // namespace qz
