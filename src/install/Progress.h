// The arithmetic of the run's progress: 100 steps per archive volume
// and 5 per shortcut.
#pragma once

namespace qz {

struct SetupDefinition;

constexpr int kStepsPerVolume = 100;
constexpr int kStepsPerShortcut = 5;

// ArchiveCount x 100 + LinkCount x 5.
int ProgressMax(const SetupDefinition& definition);
// (volume - 1) x 100 + percent: the position while volume is extracted.
inline int VolumePosition(int volume, int percent) { return (volume - 1) * kStepsPerVolume + percent; }

}  // namespace qz
