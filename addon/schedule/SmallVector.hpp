// A short array of plain values, kept inside its owner while it holds no
// more than InPlace of them and in one block of the host's memory when it
// holds more. A bar's arrays mostly hold a handful of values, and a first
// run over a large building reads a record per bar: kept in place, reading
// a record (or copying it as a group's own key) takes no block per array.
//
// What always holds: the values are Data()[0 .. Size()); a block is held
// exactly when Size() > InPlace, and it holds Size() values. A copy has
// values and block of its own; a move hands the block over and leaves the
// source empty. A call that cannot get its block throws std::bad_alloc and
// leaves the values as they were.
#pragma once
#include "platform/gs/Memory.hpp"
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

template <typename T, size_t InPlace> class SmallVector {
    static_assert(std::is_trivially_copyable<T>::value, "the values are copied as bytes");
    static_assert(InPlace > 0, "a small vector keeps some values in place");

public:
    SmallVector() = default;
    SmallVector(const SmallVector& other) { Assign(other.Data(), other.Data() + other.count); }
    SmallVector& operator=(const SmallVector& other)
    {
        if (this != &other)
            Assign(other.Data(), other.Data() + other.count);
        return *this;
    }
    SmallVector(SmallVector&& other) noexcept { Take(other); }
    SmallVector& operator=(SmallVector&& other) noexcept
    {
        if (this != &other) {
            FreeBlock();
            Take(other);
        }
        return *this;
    }
    ~SmallVector() { FreeBlock(); }

    size_t Size() const { return count; }
    bool IsEmpty() const { return count == 0; }
    const T* Data() const { return block != nullptr ? block : inPlace; }
    T* Data() { return block != nullptr ? block : inPlace; }
    const T& operator[](size_t i) const { return Data()[i]; }
    T& operator[](size_t i) { return Data()[i]; }

    void Clear() { Resize(0); }
    // `n` values: those kept (up to the old size) unchanged, new ones zero.
    void Resize(size_t n)
    {
        if (n == count)
            return;
        const size_t kept = std::min(n, count);
        if (n <= InPlace) {
            if (block != nullptr) {
                Copy(inPlace, block, kept);
                FreeBlock();
            }
            std::fill(inPlace + kept, inPlace + n, T{});
        } else {
            T* grown = NewBlock(n);  // zeroed
            Copy(grown, Data(), kept);
            FreeBlock();
            block = grown;
        }
        count = n;
    }
    // The values of [first, last) in place of the present ones; they may be
    // this vector's own.
    void Assign(const T* first, const T* last)
    {
        const size_t n = static_cast<size_t>(last - first);
        if (n <= InPlace) {
            Copy(inPlace, first, n);  // before the block they may lie in goes
            FreeBlock();
        } else {
            T* copied = NewBlock(n);
            Copy(copied, first, n);
            FreeBlock();
            block = copied;
        }
        count = n;
    }
    // The values of [first, last) after the present ones; they may be this
    // vector's own.
    void Append(const T* first, const T* last)
    {
        const size_t added = static_cast<size_t>(last - first);
        const size_t n = count + added;
        if (n <= InPlace) {
            Copy(inPlace + count, first, added);
        } else {
            T* grown = NewBlock(n);
            Copy(grown, Data(), count);
            Copy(grown + count, first, added);
            FreeBlock();
            block = grown;
        }
        count = n;
    }
    void Push(T value) { Append(&value, &value + 1); }

    bool operator==(const SmallVector& other) const
    {
        return count == other.count && std::equal(Data(), Data() + count, other.Data());
    }
    bool operator!=(const SmallVector& other) const { return !(*this == other); }

private:
    static T* NewBlock(size_t n)
    {
        void* p = GS_calloc(static_cast<USize>(n), sizeof(T));
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    // Copies n values; the ranges may overlap.
    static void Copy(T* to, const T* from, size_t n)
    {
        if (n > 0)
            std::memmove(static_cast<void*>(to), static_cast<const void*>(from), n * sizeof(T));
    }
    void FreeBlock()
    {
        GS_free(block);
        block = nullptr;
    }
    void Take(SmallVector& other) noexcept
    {
        if (other.block == nullptr)
            Copy(inPlace, other.inPlace, other.count);
        block = other.block;
        count = other.count;
        other.block = nullptr;
        other.count = 0;
    }

    size_t count = 0;
    T* block = nullptr;  // the values when there are more than InPlace
    T inPlace[InPlace] = {};
};
