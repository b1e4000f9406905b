/*
 * Lets the user pick a directory by typing a name or by walking through lists. Browse sets the
 * current directory and refills the lists, and the list handlers then copy it into the name field.
 * The OK button goes through Accept, which judges the typed name, not the list selection, and sets
 * the modal result only when the name is accepted. SelectDirectory runs the form and hands the
 * chosen directory back to its caller.
 */
#include "platform/ui/SelectDirForm.h"

#include <algorithm>

#include "platform/ui/Dialogs.h"
#include "platform/services/FileSystem.h"
#include "platform/ui/ReplaceableTexts.h"
#include "platform/ui/DialogModel.h"
#include "platform/ui/TextHelpers.h"

namespace qz {
namespace {

TFont DialogFont() {
    TFont font;
    font.name = "Tahoma";
    font.height = 11;
    font.cyrillic = true;
    return font;
}

// Up to three characters stay as they are, so the root "C:\" keeps its backslash while "C:\Temp\"
// becomes "C:\Temp".
std::string WithoutTrailingBackslash(std::string path) {
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

// A root already ends in a backslash, so "C:\" and "Temp" give "C:\Temp" without doubling it.
std::string Join(const std::string& directory, const std::string& name) {
    return directory + (!directory.empty() && directory.back() == '\\' ? "" : "\\") + name;
}

// For "C:\Temp" the last backslash is at index 2, so the first three characters, the root "C:\",
// are kept. "C:\Temp\Sub" has it at 7 and gives "C:\Temp". A root is its own parent.
std::string ParentOf(const std::string& directory) {
    const size_t slash = directory.find_last_of('\\');
    if (slash == std::string::npos) return directory;
    return slash <= 2 ? directory.substr(0, 3) : directory.substr(0, slash);
}

TLabel& AddLabel(TForm& form, const char* name, int left, int top, PlatformText text) {
    auto& label = form.Add<TLabel>(name, left, top);
    label.SetCaption(GetPlatformText(text));
    return label;
}

std::vector<std::string> DriveRoots() {
    std::vector<std::string> roots;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root = std::string(1, letter) + ":\\";
        const DriveType type = DriveTypeOf(root);
        if (type != DriveType::NoRootDir && type != DriveType::Unknown) roots.push_back(root);
    }
    return roots;
}

}  // namespace

TSelectDirForm::TSelectDirForm(const std::string& start, unsigned options)
    : TForm("SelectDirForm"),
      nameEdit(Add<TEdit>("DirEdit", 8, 24, 408, 21)),
      pathLabel(Add<TLabel>("PathLabel", 8, 70, 200, 14)),
      directoryList(Add<TListBox>("DirList", 8, 88, 200, 124)),
      fileList(Add<TListBox>("FileList", 216, 88, 200, 124)),
      driveList(Add<TListBox>("DriveList", 8, 236, 200, 56)),
      network(Add<TButton>("NetworkButton", 216, 236, 96, 25)),
      ok(Add<TButton>("OK", 260, 267, 75, 25)),
      cancel(Add<TButton>("Cancel", 341, 267, 75, 25)),
      start_(start),
      options_(options) {
    SetCaption(GetPlatformText(PlatformText::DirCaption));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetFont(DialogFont());
    SetClientSize(424, 300);
    AddLabel(*this, "NameLabel", 8, 8, PlatformText::DirNameLabel);
    AddLabel(*this, "DirectoriesLabel", 8, 54, PlatformText::DirectoriesLabel);
    AddLabel(*this, "FilesLabel", 216, 54, PlatformText::FilesLabel);
    AddLabel(*this, "DrivesLabel", 8, 220, PlatformText::DrivesLabel);
    pathLabel.SetAutoSize(false);
    fileList.SetEnabled(false);
    network.SetCaption(GetPlatformText(PlatformText::NetworkButton));
    network.SetEnabled(false);  // network connections are made outside this program
    ok.SetCaption("OK");
    ok.SetDefault(true);
    cancel.SetCaption(GetPlatformText(PlatformText::CancelButton));
    cancel.SetCancel(true);
    cancel.SetModalResult(mrCancel);
    driveList.SetItems(DriveRoots());

    nameEdit.SetText(start);
    Browse(DirectoryIsThere(start) ? start : std::string("C:\\"));
    SetActiveControl(&nameEdit);

    directoryList.OnDblClick = [this] {
        const int index = directoryList.ItemIndex();
        if (index < 0) return;
        const std::string& item = directoryList.Items()[index];
        // Both results are new strings, so they stay valid while Browse replaces current_ and the
        // list that item refers to.
        Browse(item == ".." ? ParentOf(current_) : Join(current_, item));
        nameEdit.SetText(current_);
    };
    driveList.OnClick = [this] {
        const int index = driveList.ItemIndex();
        if (index < 0) return;
        Browse(driveList.Items()[index]);
        nameEdit.SetText(current_);
    };
    // Unlike Cancel, OK gets no modal result of its own, because Accept may refuse the name and
    // leave the dialog open.
    ok.OnClick = [this] { Accept(); };
    cancel.OnClick = [this] { answer = StripAccessKey(cancel.Caption()); };
}

std::vector<std::string> TSelectDirForm::TranscriptButtons() const { return {ok.Caption(), cancel.Caption()}; }

// Afterwards current_ ends in a backslash only if it is a root, which Join and the ".." test below
// count on.
void TSelectDirForm::Browse(const std::string& directory) {
    current_ = WithoutTrailingBackslash(directory);
    std::vector<std::string> directories, files;
    for (const DirectoryEntry& entry : ListDirectory(current_))
        (entry.attributes & faDirectory ? directories : files).push_back(entry.name);
    // The order is by character code, so "Zeta" comes before "alpha".
    std::sort(directories.begin(), directories.end());
    std::sort(files.begin(), files.end());
    // Added after sorting so that it stays first; a root such as "C:\" has three characters and
    // gets no parent entry.
    if (current_.size() > 3) directories.insert(directories.begin(), "..");
    directoryList.SetItems(std::move(directories));
    fileList.SetItems(std::move(files));
    pathLabel.SetCaption(current_);
}

// An existing directory is accepted at once. A missing one needs sdAllowCreate, and with sdPrompt
// also a Yes; it is created only with sdPerformCreate. An empty name field stands for the current
// directory.
void TSelectDirForm::Accept() {
    const std::string typed = WithoutTrailingBackslash(nameEdit.Text().empty() ? current_ : nameEdit.Text());
    bool accepted = DirectoryIsThere(typed);
    if (!accepted && (options_ & sdAllowCreate)) {
        accepted = !(options_ & sdPrompt) || ShowDialogModel(BuildCreateDirectoryQuestion()) == mrYes;
        if (accepted && (options_ & sdPerformCreate)) EnsureDirectory(typed);
    }
    // No modal result is set on this path, so the user can correct the name or cancel.
    if (!accepted) return;
    chosen_ = typed;
    answer = "OK " + typed;
    SetModalResult(mrOk);
}

bool SelectDirectory(std::string& directory) {
    return SelectDirectory(directory, sdAllowCreate | sdPerformCreate | sdPrompt);
}

// The argument is both the start directory and the result; it changes only when the dialog ends
// with OK.
bool SelectDirectory(std::string& directory, unsigned options) {
    TSelectDirForm dialog(directory, options);
    if (dialog.ShowModal() != mrOk) return false;
    directory = dialog.Chosen();
    return true;
}

}  // namespace qz
