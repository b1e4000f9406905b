// TUnZipper: the extraction component. It reads a ZIP archive's directory
// (also by scanning local headers, also across numbered volumes), lists its
// members in a chosen order and extracts the selected ones into a directory,
// reporting through its events. It shows no window itself: its questions and
// notices are events too, whose dialogs a program with a user interface
// installs (InstallReaderDialogs in src/gui).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/DecodeResult.h"
#include "archive/ExtractState.h"
#include "archive/ZipErrors.h"
#include "archive/LfnFileStream.h"
#include "archive/MemberLists.h"
#include "archive/MemberPrefetch.h"
#include "archive/ZipRecords.h"

namespace qz {

enum class TUZOverwriteMode { Prompt, Always, Never };
enum class TIncompleteZipMode { izAssumeMulti, izAssumeBad };
// srFileOpenError: the output file (or its folder) cannot be created, or it
// could not take all of its bytes.
// srUnsafeName: the stored directory climbs out of the destination (".."),
// or the name holds one Windows does not create as given (a device name such
// as CON or LPT1, also with an extension; a name ending in a dot or a space),
// or its way down passes a link (symbolic link, junction) already in the
// destination.
// srUnknownSize: a member found only by scanning local headers whose sizes and
// CRC follow its data (a data descriptor): what to read is not known.
// srUnsupportedMethod: a compression method (or encryption) the reader does
// not decode; nothing is written.
// srDataError: the member's data cannot be read (its local header is missing
// or cut off, the archive ends inside it) or decodes to another size than its
// record says; its output is removed.
// srOverlapping: the member's data runs into another member's local header or
// into the central directory (members sharing data: a zip bomb).
// srUnrepresentableName: a name flagged UTF-8 with characters the system's
// code page lacks.
enum class TSkipReason {
    srBadPassword,
    srNoOverwrite,
    srFileOpenError,
    srUnsafeName,
    srUnknownSize,
    srUnsupportedMethod,
    srDataError,
    srOverlapping,
    srUnrepresentableName,
};
enum class TVolumeMode { vmNone, vmRemovableDisks, vmNumberedFiles };

// Refuses an archive file the reader cannot read: over 2 GB (its positions are
// 32-bit), or over the 4 GB of the ZIP format without ZIP64 records
// (EBadZipFile naming the file, its size and the limit).
void CheckArchiveSize(const std::string& name);

class TUnZipper : private TExtractHost {
public:
    static constexpr int kThisVersion = 217;

    // The events. Every handler receives the component as Sender; a reference
    // parameter carries the answer (its value on entry is the default answer).
    using TStartUnzipInfo = std::function<void(TUnZipper& Sender, int NumFiles, int64_t TotalBytes, bool& StopNow)>;
    using TFilePercentDone = std::function<void(TUnZipper& Sender, int Percent)>;
    using TTotalPercentDone = std::function<void(TUnZipper& Sender, int Percent)>;
    using TStartUnZipEvent = std::function<void(TUnZipper& Sender, int FileIndex, const std::string& FName, bool& Skip)>;
    using TEndUnZipEvent = std::function<void(TUnZipper& Sender, int FileIndex, const std::string& FName)>;
    using TPromptForOverwrite =
        std::function<void(TUnZipper& Sender, bool& OverWriteIt, int FileIndex, std::string& FName)>;
    using TSkippingFile =
        std::function<void(TUnZipper& Sender, TSkipReason Reason, const std::string& FName, int FileIndex)>;
    using TBadPassword = std::function<void(TUnZipper& Sender, int FileIndex, std::string& NewPassword)>;
    using TBadCRC = std::function<void(TUnZipper& Sender, uint32_t CalcCRC, uint32_t StoredCRC, int FileIndex)>;
    using TIncompleteZip = std::function<void(TUnZipper& Sender, TIncompleteZipMode& IncompleteMode)>;
    using TGetNextDisk = std::function<void(TUnZipper& Sender, int NextDisk, std::string& FName)>;
    // After a member was decoded, before its CRC is compared: what decoding
    // came to (see TMemberOutcome) and, unless moGood, a short English text
    // saying what was found. Also before a member is skipped because its
    // local header is missing or cut off (a data error, srDataError) or its
    // method is unknown (srUnsupportedMethod). A damaged member normally also
    // fails its CRC (OnBadCRC, or OnBadPassword for an encrypted one); one
    // that passes it but has not its record's size is skipped (srDataError).
    using TMemberOutcomeEvent =
        std::function<void(TUnZipper& Sender, int FileIndex, TMemberOutcome Outcome, const std::string& Reason)>;
    // Where a file member is about to be written, before its links are
    // checked and its folder is made: FName comes as the component's own path
    // below DestDir. A handler may give a path of its own instead, whose
    // folder it has made and answers for: the component then neither looks
    // for links on its way nor makes folders for it, and the later events
    // (OnStartUnZip, OnEndUnZip, OnPromptForOverwrite) name that path. When
    // no file can be created there, the member is extracted once more to the
    // component's own path, the handler not asked again.
    using TRedirectOutputEvent = std::function<void(TUnZipper& Sender, int FileIndex, std::string& FName)>;
    // For a path a handler of OnRedirectOutput gave: the file already
    // created there (empty, open for writing), which the component writes
    // and closes; null for the component to create it itself.
    using TTakeCreatedOutput =
        std::function<std::unique_ptr<TFileStream>(TUnZipper& Sender, int FileIndex, const std::string& FName)>;
    // For a file OnTakeCreatedOutput gave, once the member came out whole
    // (its data written, CRC and size right, date and attributes set): the
    // file is given back open, before OnEndUnZip, for the handler to close
    // when it likes (on another thread, for example). Without a handler, and
    // for a member that failed (whose output is removed), the component
    // closes the file itself.
    using TGiveBackWrittenOutput =
        std::function<void(TUnZipper& Sender, int FileIndex, std::unique_ptr<TFileStream> File)>;

    // The questions and notices of the component. Without a handler each gets
    // the answer a user gives with Cancel or No, and a notice is not shown:
    // what a console program wants.
    // A ZipName ending in "?": the archive to open, the choice starting in
    // InitialDir. True with FName set; false or no handler raise EUserCanceled.
    using TAskZipName = std::function<bool(TUnZipper& Sender, const std::string& InitialDir, std::string& FName)>;
    // DestDir "?": the destination, the choice starting at Dir. True with Dir
    // set; false or no handler raise EUserCanceled.
    using TAskDestDir = std::function<bool(TUnZipper& Sender, std::string& Dir)>;
    // OverwriteMode Prompt without an OnPromptForOverwrite handler: whether the
    // existing file of member FileIndex (FName its file name in the archive)
    // may be replaced. No handler: it is not.
    using TAskOverwrite = std::function<bool(TUnZipper& Sender, int FileIndex, const std::string& FName)>;
    // The component's own OnGetNextDisk handler on removable disks: true when
    // disk NextDisk (from 1) is in the drive. False or no handler cancel the
    // request (EUserCanceled "User canceled loading new disk.").
    using TAskForDisk = std::function<bool(TUnZipper& Sender, int NextDisk)>;
    // A notice with one OK button: "Unknown Compression Method" (caption "Zip
    // Error"), the decoding tables' "*** inflate out of memory ***" ("Error").
    using TShowNotice = std::function<void(TUnZipper& Sender, const std::string& Text, const std::string& Caption)>;
    // Busy true when the component starts scanning an archive for its local
    // headers and false when it ends; around a disk question the other way round.
    using TBusyEvent = std::function<void(TUnZipper& Sender, bool Busy)>;
    // While the component works (once per input block, every 10 KB of a scan)
    // when DoProcessMessages is set: the program handles its pending input,
    // so that a Cancel button can set CancelRequested.
    using TProcessMessagesEvent = std::function<void(TUnZipper& Sender)>;

    TUnZipper();
    ~TUnZipper() override;
    TUnZipper(const TUnZipper&) = delete;
    TUnZipper& operator=(const TUnZipper&) = delete;

    // After the owner has set the properties: makes sure a next-disk handler is present.
    void Loaded();

    // --- published properties -------------------------------------------
    int ThisVersion() const { return kThisVersion; }
    const std::string& ZipName() const { return zipName_; }
    // A new name (letter case ignored) drops the directory and an archive
    // given as a stream; a name ending in "?" asks for the archive through
    // OnAskZipName (EUserCanceled "User canceled setting zip file name.").
    virtual void SetZipName(const std::string& value);
    // The archive is read from stream instead of a file: the directory is
    // dropped, and name becomes ZipName (it only names the archive; a name
    // ending in ".EXE" makes a scan for local headers start at 14000 as for a
    // file). The component owns the stream and reads it through its own
    // buffer, from any position; it stays open until ClearArchive or another
    // ZipName, also without KeepZipOpen. Such an archive has no further
    // volumes: a set that asks for one ends with EIncompleteZip naming the
    // missing volume, without OnGetNextDisk.
    void OpenArchiveStream(std::unique_ptr<TStream> stream, const std::string& name = std::string());
    bool ReadsFromStream() const { return static_cast<bool>(givenArchive_); }
    const std::string& DestDir() const { return destDir_; }
    // "?" asks for the directory through OnAskDestDir (EUserCanceled "User
    // canceled Set Desination Directory"); one trailing backslash is removed.
    void SetDestDir(const std::string& value);
    const std::string& RootDir() const { return rootDir_; }
    void SetRootDir(const std::string& value);
    TZipSortMode SortMode() const { return sortMode_; }
    void SetSortMode(TZipSortMode value) { sortMode_ = value; }
    bool RecreateDirs() const { return recreateDirs_; }
    void SetRecreateDirs(bool value) { recreateDirs_ = value; }
    TUZOverwriteMode OverwriteMode() const { return overwriteMode_; }
    void SetOverwriteMode(TUZOverwriteMode value) { overwriteMode_ = value; }
    const std::vector<std::string>& FilesList() const { return filesList_; }
    void SetFilesList(const std::vector<std::string>& value) { filesList_ = value; }
    bool DoAll() const { return doAll_; }
    void SetDoAll(bool value) { doAll_ = value; }
    TIncompleteZipMode IncompleteZipMode() const { return incompleteZipMode_; }
    void SetIncompleteZipMode(TIncompleteZipMode value) { incompleteZipMode_ = value; }
    bool KeepZipOpen() const { return keepZipOpen_; }
    void SetKeepZipOpen(bool value) { keepZipOpen_ = value; }
    bool DoProcessMessages() override { return doProcessMessages_; }
    void SetDoProcessMessages(bool value) { doProcessMessages_ = value; }
    bool RetainAttributes() const { return retainAttributes_; }
    void SetRetainAttributes(bool value) { retainAttributes_ = value; }

    TStartUnzipInfo OnStartUnZipInfo;
    TFilePercentDone OnFilePercentDone;
    TTotalPercentDone OnTotalPercentDone;
    TStartUnZipEvent OnStartUnZip;
    TEndUnZipEvent OnEndUnZip;
    TPromptForOverwrite OnPromptForOverwrite;
    TSkippingFile OnSkippingFile;
    TBadPassword OnBadPassword;
    TBadCRC OnBadCRC;
    TIncompleteZip OnInCompleteZip;
    TGetNextDisk OnGetNextDisk;  // the component's own handler unless replaced
    TMemberOutcomeEvent OnMemberOutcome;
    TRedirectOutputEvent OnRedirectOutput;
    TTakeCreatedOutput OnTakeCreatedOutput;
    TGiveBackWrittenOutput OnGiveBackWrittenOutput;

    TAskZipName OnAskZipName;
    TAskDestDir OnAskDestDir;
    TAskOverwrite OnAskOverwrite;
    TAskForDisk OnAskForDisk;
    TShowNotice OnShowNotice;
    TBusyEvent OnBusy;
    TProcessMessagesEvent OnProcessMessages;

    // --- public properties ----------------------------------------------
    const std::string& Password() const { return password_; }
    void SetPassword(const std::string& value) { password_ = value; }
    bool& CancelRequested() override { return cancelRequested_; }
    void SetCancelRequested(bool value) { cancelRequested_ = value; }
    virtual bool CheckVolumeLabels() const { return checkVolumeLabels_; }
    virtual void SetCheckVolumeLabels(bool value) { checkVolumeLabels_ = value; }
    // Decode and check the members without creating output files (the
    // overwrite rules, attributes and dates then do not apply).
    bool TestOnly() const { return testOnly_; }
    void SetTestOnly(bool value) { testOnly_ = value; }
    virtual TVolumeMode VolumeMode() const { return volumeMode_; }
    virtual void SetVolumeMode(TVolumeMode value) { volumeMode_ = value; }
    // While OnSkippingFile runs: what was found, in English, beyond the
    // reason (the system's error for an output file, the damage found in the
    // data); empty when the reason says it all.
    const std::string& SkipDetail() const { return skipDetail_; }

    // Extracts the selected members of ZipName into DestDir; gives the number
    // of members extracted (see the count rules of the run).
    int UnZip();

    // --- the directory ---------------------------------------------------
    int Count() const;
    // Of the member at index of the view; EListError "Index %d is out of range".
    std::string FileName(int index) const;
    std::string FullName(int index) const;
    std::string FileComment(int index);
    void SetFileComment(int index, const std::string& comment);
    std::string ZipComment();
    void SetZipComment(const std::string& comment);
    // The whole record of the member at index of the view.
    const TZipHeaderInfo& Member(int index) const;
    const TEndCentral& EndCentral() const { return endCentral_; }
    bool ScannedLocalHeaders() const { return scannedLocalHeaders_; }
    int CurrentDisk() const { return currentDisk_; }

    // Opens ZipName (or the stream given) unless open, and reads its directory
    // when there is none or the file's date changed.
    void OpenArchive();
    void ReadDirectory();
    bool ScanLocalHeaders();
    // Closes the archive file unless KeepZipOpen.
    void CloseArchive();
    // Closes the file (drops the stream), drops the directory and empties ZipName.
    void ClearArchive();
    void ApplySortMode(TZipSortMode mode);
    // Opens volume number (from 1) of a multi-volume set through OnGetNextDisk.
    void OpenVolume(int number);

private:
    // TExtractHost: what the decoders see of the member and the run.
    uint16_t MemberFlags() override { return member_.Flags; }
    uint16_t MemberCompressionMethod() override { return member_.CompressionMethod; }
    int32_t& MemberCompressedSize() override { return member_.CompressedSize; }
    int32_t MemberUncompressedSize() override { return member_.UncompressedSize; }
    uint32_t MemberCrc32() override { return member_.CRC32; }
    uint32_t MemberDateTime() override { return member_.DateTime; }
    uint32_t& RunningCrc() override { return runningCrc_; }
    int64_t& TotalDone() override { return totalDone_; }
    int64_t TotalBytes() override { return totalBytes_; }
    TCipherKeys& CipherKeys() override { return keys_; }
    bool TakeDecryptedAhead(std::vector<uint8_t>& data) override {
        return prefetch_ && prefetch_->Take(memberIndex_, password_, data);
    }
    void ProcessMessages() override;
    bool CanContinueOnNextVolume() override;
    TStream* OpenNextVolume() override;
    bool HasFilePercentDone() override { return static_cast<bool>(OnFilePercentDone); }
    void FilePercentDone(int percent) override;
    bool HasTotalPercentDone() override { return static_cast<bool>(OnTotalPercentDone); }
    void TotalPercentDone(int percent) override;
    void ShowMessage(const std::string& text, const std::string& caption) override;

    // The open archive as a file; nullptr for an archive given as a stream.
    TLFNFileStream* ArchiveFile() const;
    // The DOS date-time of the archive file; 0 for a stream, which does not change.
    int32_t ArchiveDate() const;
    void SetBusy(bool busy);
    void ReportOutcome(int index, const TDecodeResult& result);

    // The component's own OnGetNextDisk handler (a type of its own, so that
    // the component can tell it from a handler of the host).
    struct OwnNextDiskHandler {
        void operator()(TUnZipper& sender, int nextDisk, std::string& fileName) const;
    };
    bool UsingOwnNextDiskHandler() const;
    bool VolumeLabelMatches(int number) const;

    // Directory internals.
    void FreeDirectory();
    void NewDirectory();
    void CheckIndex(int index) const;
    TZipHeaderInfo& ViewItem(int index) const;
    [[noreturn]] void FailNotValid();
    [[noreturn]] void FailZip64();
    [[noreturn]] void FailSharedHeader(const TZipHeaderInfo& first, const TZipHeaderInfo& second);
    bool MoreCentralRecords();
    void ReadCentralDirectory();
    void MergeScannedRecord(std::unique_ptr<TZipHeaderInfo> central);
    std::string ReadCommentAt(TStream& stream, int32_t position, int32_t length);
    void LoadMemberComment(TZipHeaderInfo& record);
    void LoadCommentFrom(TStream& stream, TZipHeaderInfo& record);
    void PollScan();
    // With the archive at the data of a member whose local header defers its
    // sizes to a data descriptor: finds the descriptor whose compressed size
    // is the distance from the data, takes CRC and sizes from it and gives
    // the position after it; -1 when there is none.
    int64_t ReadDataDescriptor(TZipHeaderInfo& record);
    bool IsMultiVolume() const { return endCentral_.ThisDiskNumber > 0; }
    NextVolumeStep NextVolume();

    // Extraction internals.
    int SelectMembers();
    int RunExtraction();
    // The helper that decrypts the encrypted members of a single
    // archive file ahead, through a handle of its own; nullptr when there is
    // nothing for it to do or no such handle.
    std::unique_ptr<TMemberPrefetch> StartMemberPrefetch();
    // Extracts member index of the view; false when it does not count.
    bool ExtractMember(int index, bool& retry);
    bool OutputDirectoryFor(std::string& directory);
    // Creates the output directory (and its parents); false with the reason
    // in skipDetail_ when it cannot be made.
    bool MakeOutputDirectory(const std::string& directory);
    // Whether the way down to path passes no link already in the
    // destination; else skips the member and gives false.
    bool AvoidsLinks(int index, const std::string& directory, const std::string& path);
    bool ExtractFolderEntry(int index, const std::string& directory);
    bool PassesPasswordCheck(int index);
    bool MayWrite(int index, std::string& path);
    // The local header of the member at the archive's position, with the
    // archive then at the member's data; a data error when it is cut off or
    // lacks its signature.
    TDecodeResult SkipLocalHeader();
    // Creates the output file; false with the system's reason in skipDetail_.
    bool OpenOutput(const std::string& path, std::unique_ptr<TLFNFileStream>& output);
    // Decodes the member into output (nullptr: test only), which stays open.
    TDecodeResult WriteMember(TLFNFileStream* output, const std::string& path);
    // Closes the output, or gives its file back to OnGiveBackWrittenOutput
    // when the component was given it and the member came out whole.
    void CloseOrGiveBack(int index, std::unique_ptr<TLFNFileStream> output, const TDecodeResult& decoded);
    bool DecodeAndCheck(int index, const std::string& directory, const std::string& path, bool& retry);
    // With the archive at the member's data (single archives only): whether
    // its data lies inside the archive and clear of the other members' local
    // headers and of the central directory; else skips it and gives false.
    bool DataInItsOwnPlace(int index);
    void CollectHeaderOffsets();
    bool CrcMatches() const;
    bool CheckCrc(int index, const std::string& path, bool& retry);
    // Why the output is not the member's stored size; empty when it is.
    std::string SizeProblem(const TDecodeResult& decoded) const;
    // After a good CRC: a member whose output is not its stored size fails.
    bool CheckSize(int index, const std::string& path, const TDecodeResult& decoded);
    void RemoveOutput(const std::string& path);
    void Skipping(TSkipReason reason, int index);
    // Skipping with detail; false, the member does not count.
    bool Skip(TSkipReason reason, int index, const std::string& detail);

    std::string zipName_;
    std::string destDir_;
    std::string rootDir_;
    TZipSortMode sortMode_ = TZipSortMode::ByNone;
    bool recreateDirs_ = false;
    TUZOverwriteMode overwriteMode_ = TUZOverwriteMode::Prompt;
    std::vector<std::string> filesList_;
    bool doAll_ = false;
    TIncompleteZipMode incompleteZipMode_ = TIncompleteZipMode::izAssumeMulti;
    bool keepZipOpen_ = false;
    bool doProcessMessages_ = true;
    bool retainAttributes_ = true;
    std::string password_;
    bool cancelRequested_ = false;
    bool checkVolumeLabels_ = true;
    bool testOnly_ = false;
    TVolumeMode volumeMode_ = TVolumeMode::vmNone;

    std::unique_ptr<TSortedZip> directory_;  // physical order, owns the records
    std::unique_ptr<TSortedZip> sortedView_;  // the view when SortMode is not ByNone
    TEndCentral endCentral_;
    std::unique_ptr<TStream> givenArchive_;  // the archive given as a stream
    // The open archive: the archive file (a TLFNFileStream), or a buffer over
    // givenArchive_.
    std::unique_ptr<TS_BufferStream> archive_;
    int32_t archiveDate_ = 0;  // DOS date-time of the archive file when its directory was read
    bool scannedLocalHeaders_ = false;
    int currentDisk_ = 0;
    // Output directories of this extraction known to exist with no link on
    // the way: each is looked at once, not once for every member in it. True
    // for a directory this extraction made, where nothing but its own output
    // can be.
    std::unordered_map<std::string, bool> checkedFolders_;
    // Whether the member being extracted goes to a path OnRedirectOutput
    // gave, and the member whose redirected output could not be created
    // (it is written to the component's own path instead).
    bool redirected_ = false;
    int ownPathOnly_ = -1;
    // Whether the open output is a file OnTakeCreatedOutput gave.
    bool outputTaken_ = false;
    // The member being extracted, and the helper decrypting the next ones.
    int memberIndex_ = -1;
    std::unique_ptr<TMemberPrefetch> prefetch_;

    TZipHeaderInfo member_;  // working copy of the member being extracted
    uint32_t runningCrc_ = 0xFFFFFFFFu;
    TCipherKeys keys_;
    int64_t totalBytes_ = 0;
    int64_t totalDone_ = 0;
    std::unique_ptr<TExtractState> state_;  // during UnZip
    std::string skipDetail_;  // see SkipDetail
    std::vector<uint32_t> headerOffsets_;  // during UnZip: every local header's offset, ascending
};

}  // namespace qz
