#include "install/UnattendedRetry.h"

#include <thread>

namespace qz {

bool TUnattendedRetry::TryAgain(const std::string& question) {
    if (question != question_) {
        question_ = question;
        asked_ = 0;
    }
    if (++asked_ > tries_) return false;
    if (pause_.count() > 0) std::this_thread::sleep_for(pause_);
    return true;
}

}  // namespace qz
