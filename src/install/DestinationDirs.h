// TDestinationDirs: the destination directories an installation run knows to
// exist, because it looked them up or is about to create them, so that each
// is looked up once per run rather than once for every file placed in it; and
// the files planned in those the run creates, where nothing else can be, so
// that a new file there is not looked up at all. Letter case is ignored, as
// Windows ignores it. Nothing of the run removes a destination directory
// while it places files.
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qz {

class TDestinationDirs {
public:
    // The missing directories on the way to dir, outermost first (empty when
    // dir exists); those found to exist are remembered.
    std::vector<std::string> MissingOnTheWay(const std::string& dir);
    // The directories are about to be created: taken to exist from now on.
    void WillExist(const std::vector<std::string>& dirs);
    // A directory that could not be created after all.
    void Forget(const std::string& dir);
    // Whether no file can be at path yet: it lies in a directory the run
    // creates and no file of its name was planned before. Every path asked
    // about counts as planned from then on.
    bool FreshName(const std::string& path);

private:
    bool Known(const std::string& dir) const;

    std::unordered_map<std::string, bool> known_;  // true: created by the run
    std::unordered_set<std::string> planned_;
};

}  // namespace qz
