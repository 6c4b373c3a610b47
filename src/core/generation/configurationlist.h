#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "common/numbermap.h"
#include "generation/configuration.h"

namespace qv {

// The configurations of a view, held compactly: a view has at most a few thousand distinct
// electrode positions, so each position of a configuration is kept as a two-byte code into the
// list's table of the values met (an eighth of four doubles). Values come back bit for bit.
// Should a list meet more distinct values than two-byte codes can name, it goes over to keeping
// the configurations themselves.
//
// Reading gives configurations by value; an element is changed through `set` or by assigning to
// `list[n]`.
class ConfigurationList {
public:
    using value_type = Configuration;
    using size_type = std::size_t;

    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = Configuration;
        using difference_type = std::ptrdiff_t;
        using reference = const Configuration;

        const_iterator() = default;
        const_iterator(const ConfigurationList* list, std::size_t at) : list_(list), at_(at) {}

        const Configuration operator*() const { return (*list_)[at_]; }
        const Configuration operator[](difference_type n) const { return (*list_)[at_ + n]; }
        const_iterator& operator++()
        {
            ++at_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        const_iterator& operator--()
        {
            --at_;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --at_;
            return was;
        }
        const_iterator& operator+=(difference_type n)
        {
            at_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            at_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.at_ == b.at_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b)
        {
            return a.at_ <=> b.at_;
        }

    private:
        const ConfigurationList* list_ = nullptr;
        std::size_t at_ = 0;
    };
    using iterator = const_iterator;

    // Element n as an assignable place: `list[n] = configuration`.
    class Place {
    public:
        Place(ConfigurationList& list, std::size_t at) : list_(list), at_(at) {}
        operator Configuration() const { return std::as_const(list_)[at_]; }
        Place& operator=(const Configuration& configuration)
        {
            list_.set(at_, configuration);
            return *this;
        }
        Place& operator=(const Place& other) { return *this = Configuration(other); }
        friend bool operator==(const Place& place, const Configuration& configuration)
        {
            return Configuration(place) == configuration;
        }

    private:
        ConfigurationList& list_;
        std::size_t at_;
    };

    ConfigurationList() = default;
    ConfigurationList(std::initializer_list<Configuration> configurations);
    explicit ConfigurationList(const std::vector<Configuration>& configurations);
    ConfigurationList& operator=(const std::vector<Configuration>& configurations);
    ConfigurationList& operator=(std::initializer_list<Configuration> configurations)
    {
        return *this = ConfigurationList(configurations);
    }

    std::size_t size() const { return plain_ ? configurations_.size() : codes_.size(); }
    bool empty() const { return size() == 0; }

    // Read-only copies: assigning to one would change nothing, so it does not compile.
    const Configuration operator[](std::size_t n) const
    {
        if (plain_)
            return configurations_[n];
        const std::array<std::uint16_t, 4>& codes = codes_[n];
        return {values_[codes[0]], values_[codes[1]], values_[codes[2]], values_[codes[3]]};
    }
    Place operator[](std::size_t n) { return Place(*this, n); }
    // Element n; throws std::out_of_range past the end.
    const Configuration at(std::size_t n) const;
    const Configuration front() const { return (*this)[0]; }
    const Configuration back() const { return (*this)[size() - 1]; }
    Place front() { return Place(*this, 0); }
    Place back() { return Place(*this, size() - 1); }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(const Configuration& configuration);
    void set(std::size_t n, const Configuration& configuration);
    // Brings configuration n into normal form where it is kept, and gives it.
    Configuration inNormalForm(std::size_t n);
    // Shortens the list to `count` elements, or lengthens it with all-zero configurations.
    void resize(std::size_t count);
    // Room for at least `count` configurations; a large list is backed by huge pages.
    void reserve(std::size_t count);
    void clear();
    // Removes the configurations from `first` up to `last`; the ones after them move up.
    void erase(const_iterator first, const_iterator last);
    void erase(const_iterator at) { erase(at, at + 1); }
    // The configurations the list has room for without growing.
    std::size_t capacity() const { return plain_ ? configurations_.capacity() : codes_.capacity(); }

    std::vector<Configuration> toVector() const { return {begin(), end()}; }
    // The bytes the list holds.
    std::size_t memorySize() const;

    // Equal element by element, as lists of configurations compare.
    friend bool operator==(const ConfigurationList& a, const ConfigurationList& b);
    friend bool operator==(const ConfigurationList& a, const std::vector<Configuration>& b);

private:
    static constexpr std::size_t codeCount = std::size_t{1} << 16;

    // The code of a value, added to the table when new; false when the table is full.
    bool encode(double value, std::uint16_t& code);
    void becomePlain();
    // The codes of the configuration's positions; none once the list keeps configurations
    // themselves, which a value beyond the codes makes it do.
    std::optional<std::array<std::uint16_t, 4>> codesOf(const Configuration& configuration);

    bool plain_ = false;
    std::vector<std::array<std::uint16_t, 4>> codes_;
    std::vector<double> values_;                 // by code
    NumberMap<std::uint16_t> codeOfValue_;       // the value's bits -> its code
    std::vector<Configuration> configurations_;  // once plain
};

}  // namespace qv
