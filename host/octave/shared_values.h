// Octave values for millions of fields: made once and shared where they
// repeat, and put in place without the copies Octave's own containers make.
#ifndef TARNSPLIT_HOST_OCTAVE_SHARED_VALUES_H
#define TARNSPLIT_HOST_OCTAVE_SHARED_VALUES_H

#include "huge_pages.h"

#include <octave/oct.h>
#include <octave/Cell.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

// Equal texts share one Octave value: a column of codes holds few distinct
// ones, and a value made once is far cheaper than one made per row. The
// last text seen at each slot is kept (direct-mapped, as numbers below), so
// that a column of distinct texts (numbers' own, names) costs a hash and a
// compare more than making each, never a table of them all.
class SharedTexts {
public:
    SharedTexts() : slots_(kSlots) {}
    // text must outlive this: it is kept to compare with the next.
    const octave_value& of(std::string_view text) {
        Slot& slot = slots_[std::hash<std::string_view>()(text) & (kSlots - 1)];
        if (!slot.value.is_defined() || slot.text != text) {
            slot.text = text;
            slot.value = octave_value(std::string(text));
        }
        return slot.value;
    }

private:
    static constexpr std::size_t kSlots = std::size_t{1} << 14;
    struct Slot {
        std::string_view text;
        octave_value value;
    };
    std::vector<Slot> slots_;
};

// Numbers as Octave values, the last ones seen shared: a table's counts,
// codes and NaN repeat, and each value made is an allocation and, in a
// large cell array, fresh memory. Direct-mapped, so a column of distinct
// numbers costs a compare a field more than making each.
class SharedNumbers {
public:
    SharedNumbers() : slots_(kSlots) {}
    const octave_value& of(double number) {
        std::uint64_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        Slot& slot = slots_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
        if (slot.bits != bits || !slot.value.is_defined()) {
            slot.bits = bits;
            slot.value = octave_value(number);
        }
        return slot.value;
    }

private:
    static constexpr unsigned kBits = 12;
    static constexpr std::size_t kSlots = std::size_t{1} << kBits;
    struct Slot {
        std::uint64_t bits = 0;
        octave_value value;
    };
    std::vector<Slot> slots_;
};

// A cell array made element after element in column order, each element
// constructed once in place: Octave's Cell (r, c) first fills every element
// with an empty value that each assignment then drops, two atomic reference
// counts more an element, and a table's cell array has millions.
class CellBuilder {
public:
    CellBuilder(octave_idx_type rows, octave_idx_type cols)
        : dims_(rows, cols), count_(dims_.safe_numel()), data_(allocator_.allocate(static_cast<std::size_t>(count_))) {
        preferHugePages(data_, static_cast<std::size_t>(count_) * sizeof(octave_value));
    }
    CellBuilder(const CellBuilder&) = delete;
    CellBuilder& operator=(const CellBuilder&) = delete;
    ~CellBuilder() {
        if (!data_) return;
        for (octave_idx_type k = 0; k < made_; ++k) data_[k].~octave_value();
        allocator_.deallocate(data_, static_cast<std::size_t>(count_));
    }

    void push(const octave_value& value) { new (data_ + made_++) octave_value(value); }

    // Every element pushed: the array takes the memory over.
    Cell finish() {
        octave_value* const data = data_;
        data_ = nullptr;
        return Cell(Array<octave_value>(data, dims_));
    }

private:
    std::allocator<octave_value> allocator_;  // the one the array frees with
    dim_vector dims_;
    octave_idx_type count_;
    octave_value* data_;
    octave_idx_type made_ = 0;
};

#endif
