// A scratch folder on the host for one test (ScratchFolder::OnHost): the
// programs see it through its host path, natively on drive Z:.
#pragma once
#include "ScratchFolder.h"

namespace qz::test {

class TempDir : public ScratchFolder {
public:
    TempDir() : ScratchFolder(OnHost) {}
};

}  // namespace qz::test
