// TUnZipper: creation, properties and their setters, the directory accessors
// and what the decoders see of the component.
#include "archive/UnZipper.h"

#include "platform/services/CodePage.h"

namespace qz {

TUnZipper::TUnZipper() { OnGetNextDisk = OwnNextDiskHandler(); }

TUnZipper::~TUnZipper() { ClearArchive(); }

void TUnZipper::Loaded() {
    if (!OnGetNextDisk) OnGetNextDisk = OwnNextDiskHandler();
}

bool TUnZipper::UsingOwnNextDiskHandler() const {
    return OnGetNextDisk.target<OwnNextDiskHandler>() != nullptr;
}

namespace {

// The directory part of a path, up to and including its last '\' or ':'.
std::string DirectoryWithSeparator(const std::string& path) {
    const size_t split = path.find_last_of("\\/:");
    return split == std::string::npos ? std::string() : path.substr(0, split + 1);
}

void RemoveTrailingBackslash(std::string& path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
}

}  // namespace

void TUnZipper::SetZipName(const std::string& value) {
    if (SameTextIgnoreCase(value, zipName_)) return;
    std::string name = value;
    if (!name.empty() && name.back() == '?') {
        std::string initialDir = DirectoryWithSeparator(name.substr(0, name.size() - 1));
        if (initialDir.empty() || !DirectoryIsThere(initialDir)) initialDir = "C:\\";
        std::string chosen;
        if (!OnAskZipName || !OnAskZipName(*this, initialDir, chosen))
            throw EUserCanceled("User canceled setting zip file name.");
        name = chosen;
    }
    zipName_ = name;
    FreeDirectory();
    archiveDate_ = 0;
    endCentral_.Clear();
    archive_.reset();
    givenArchive_.reset();
    scannedLocalHeaders_ = false;
}

void TUnZipper::OpenArchiveStream(std::unique_ptr<TStream> stream, const std::string& name) {
    FreeDirectory();
    archiveDate_ = 0;
    endCentral_.Clear();
    archive_.reset();
    scannedLocalHeaders_ = false;
    zipName_ = name;
    givenArchive_ = std::move(stream);
}

TLFNFileStream* TUnZipper::ArchiveFile() const {
    return givenArchive_ ? nullptr : static_cast<TLFNFileStream*>(archive_.get());
}

int32_t TUnZipper::ArchiveDate() const {
    TLFNFileStream* file = ArchiveFile();
    return file ? file->File().GetDosDateTime() : 0;
}

void TUnZipper::SetDestDir(const std::string& value) {
    std::string dir = value;
    if (value == "?") {
        dir = !destDir_.empty() && DirectoryIsThere(destDir_) ? destDir_ : CurrentDirectory();
        if (!OnAskDestDir || !OnAskDestDir(*this, dir)) throw EUserCanceled("User canceled Set Desination Directory");
    }
    RemoveTrailingBackslash(dir);
    destDir_ = dir;
}

void TUnZipper::SetRootDir(const std::string& value) {
    rootDir_ = value;
    if (!rootDir_.empty() && rootDir_.back() != '\\') rootDir_ += '\\';
}

int TUnZipper::Count() const { return directory_ ? directory_->Count() : 0; }

void TUnZipper::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("Index " + std::to_string(index) + " is out of range");
}

TZipHeaderInfo& TUnZipper::ViewItem(int index) const {
    CheckIndex(index);
    const TSortedZip& view = sortedView_ ? *sortedView_ : *directory_;
    return *view.Item(index);
}

const TZipHeaderInfo& TUnZipper::Member(int index) const { return ViewItem(index); }
std::string TUnZipper::FileName(int index) const { return ViewItem(index).FileName(); }
std::string TUnZipper::FullName(int index) const { return ViewItem(index).FullName(); }

std::string TUnZipper::FileComment(int index) {
    TZipHeaderInfo& record = ViewItem(index);
    if (record.FileCommentLength == 0) return std::string();
    if (!record.FileComment()) LoadMemberComment(record);
    return record.FileComment().value_or(std::string());
}

void TUnZipper::SetFileComment(int index, const std::string& comment) {
    ViewItem(index).SetFileComment(comment);
    endCentral_.CommentChanged = true;
}

std::string TUnZipper::ZipComment() {
    if (endCentral_.ZipCommentLength == 0) return std::string();
    if (!endCentral_.ZipComment()) {
        struct Closer {
            TUnZipper& z;
            ~Closer() { z.CloseArchive(); }
        } closer{*this};
        OpenArchive();
        endCentral_.SetZipComment(
            ReadCommentAt(*archive_, endCentral_.ZipCommentPosition, endCentral_.ZipCommentLength));
    }
    return endCentral_.ZipComment().value_or(std::string());
}

void TUnZipper::SetZipComment(const std::string& comment) {
    endCentral_.SetZipComment(comment);
    endCentral_.ZipCommentLength = static_cast<uint16_t>(comment.size());
    endCentral_.CommentChanged = true;
}

void TUnZipper::ProcessMessages() {
    if (OnProcessMessages) OnProcessMessages(*this);
}

void TUnZipper::SetBusy(bool busy) {
    if (OnBusy) OnBusy(*this, busy);
}

bool TUnZipper::CanContinueOnNextVolume() { return IsMultiVolume() && static_cast<bool>(OnGetNextDisk); }

TStream* TUnZipper::OpenNextVolume() {
    OpenVolume(currentDisk_ + 2);
    return archive_.get();
}

void TUnZipper::FilePercentDone(int percent) {
    if (OnFilePercentDone) OnFilePercentDone(*this, percent);
}

void TUnZipper::TotalPercentDone(int percent) {
    if (OnTotalPercentDone) OnTotalPercentDone(*this, percent);
}

void TUnZipper::ShowMessage(const std::string& text, const std::string& caption) {
    if (OnShowNotice) OnShowNotice(*this, text, caption);
}

}  // namespace qz
