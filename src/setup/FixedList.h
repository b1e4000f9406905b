// A list of fixed capacity whose count of entries in effect is kept apart, as
// the lists of the setup definition are. Every index is checked against the
// capacity; an index outside it raises EListError.
#pragma once
#include <array>
#include <string>

#include "platform/services/Exceptions.h"

namespace qz {

template <typename T, int Capacity>
class TFixedList {
public:
    static constexpr int kCapacity = Capacity;

    T& operator[](int index) { return items_[Checked(index)]; }
    const T& operator[](int index) const { return items_[Checked(index)]; }

    // Empties every slot.
    void Clear() { items_.fill(T{}); }

private:
    static size_t Checked(int index) {
        if (index < 0 || index >= Capacity)
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        return static_cast<size_t>(index);
    }

    std::array<T, Capacity> items_{};
};

}  // namespace qz
