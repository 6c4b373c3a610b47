#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

// A list with the meaning of a value whose copies share one buffer until one of them is changed:
// a protocol is held as its dataset, its start and end part, its unstarred entries and the
// snapshots of undo, all copies of the same entries, and copying an entry must not copy its
// million Rx pairs. Reading never copies and never writes the list, so a copy may be read on
// another thread while this one changes. Every change goes through a member that first takes a
// buffer of its own when the buffer is shared; elements are changed in place only through
// `edit()`, which does the same, so reading through a list that is not const costs nothing.
template <class T>
class SharedList {
public:
    using value_type = T;
    using size_type = std::size_t;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;  // elements change through `edit()`

    SharedList() = default;
    SharedList(std::vector<T> items)
    {
        if (items.capacity() > 0)
            buffer_ = std::make_shared<std::vector<T>>(std::move(items));
    }
    SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

    const std::vector<T>& list() const { return buffer_ ? *buffer_ : none(); }
    operator const std::vector<T>&() const { return list(); }

    std::size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    std::size_t capacity() const { return list().capacity(); }
    const T* data() const { return list().data(); }
    const_iterator begin() const { return list().begin(); }
    const_iterator end() const { return list().end(); }
    const T& operator[](std::size_t i) const { return list()[i]; }
    const T& front() const { return list().front(); }
    const T& back() const { return list().back(); }

    // True when this list and `other` hold one buffer.
    bool sharesWith(const SharedList& other) const
    {
        return buffer_ != nullptr && buffer_ == other.buffer_;
    }

    // The elements to change in place, in a buffer of this list's own.
    std::vector<T>& edit()
    {
        if (!buffer_)
            buffer_ = std::make_shared<std::vector<T>>();
        else if (buffer_.use_count() > 1)
            buffer_ = std::make_shared<std::vector<T>>(*buffer_);
        else
            // The other holders, on whatever thread, are done with the buffer: their last reads
            // happen before the writes that follow.
            std::atomic_thread_fence(std::memory_order_acquire);
        return *buffer_;
    }

    void push_back(const T& item) { edit().push_back(item); }
    void pop_back() { edit().pop_back(); }
    void reserve(std::size_t count) { edit().reserve(count); }
    void resize(std::size_t count) { edit().resize(count); }
    template <class Iterator>
    void assign(Iterator first, Iterator last)
    {
        *this = SharedList(std::vector<T>(first, last));
    }

    friend bool operator==(const SharedList& a, const SharedList& b)
    {
        return a.buffer_ == b.buffer_ || a.list() == b.list();
    }
    friend bool operator==(const SharedList& a, const std::vector<T>& b) { return a.list() == b; }
    friend auto operator<=>(const SharedList& a, const SharedList& b)
    {
        return a.list() <=> b.list();
    }

private:
    static const std::vector<T>& none()
    {
        static const std::vector<T> empty;
        return empty;
    }

    std::shared_ptr<std::vector<T>> buffer_;
};

}  // namespace qv
