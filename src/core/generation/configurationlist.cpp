/*
 * Implements the coded storage behind ConfigurationList. `codesOf` runs every slot through
 * `encode`, which keeps `values_` and `codeOfValue_` in step. The first value that finds the table
 * full makes `becomePlain` decode all elements into `configurations_` and drop the tables. From
 * then on `codesOf` gives nothing, so `push_back` and `set` write configurations directly. Every
 * other operation branches on `plain_`, and only `clear` or assignment, which build a fresh list,
 * bring a plain list back to codes.
 */
#include "generation/configurationlist.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <stdexcept>
#include <utility>

#include "common/hugepages.h"

namespace qv {

ConfigurationList::ConfigurationList(std::initializer_list<Configuration> configurations)
{
    reserve(configurations.size());
    for (const Configuration& configuration : configurations)
        push_back(configuration);
}

ConfigurationList::ConfigurationList(const std::vector<Configuration>& configurations)
{
    reserve(configurations.size());
    for (const Configuration& configuration : configurations)
        push_back(configuration);
}

ConfigurationList& ConfigurationList::operator=(const std::vector<Configuration>& configurations)
{
    return *this = ConfigurationList(configurations);
}

const Configuration ConfigurationList::at(std::size_t n) const
{
    if (n >= size())
        throw std::out_of_range("ConfigurationList::at");
    return (*this)[n];
}

bool ConfigurationList::encode(double value, std::uint16_t& code)
{
    // Keyed by bit pattern, so 0.0 and -0.0 get separate codes and each value decodes exactly as
    // stored.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    if (const std::uint16_t* known = codeOfValue_.find(bits)) {
        code = *known;
        return true;
    }
    // Codes run from 0 to 65535; the 65537th distinct value is refused.
    if (values_.size() == codeCount)
        return false;
    code = static_cast<std::uint16_t>(values_.size());
    values_.push_back(value);
    codeOfValue_.insert(bits, code);
    return true;
}

void ConfigurationList::becomePlain()
{
    std::vector<Configuration> configurations;
    // One spare slot lets the `push_back` that triggered the switch add its configuration without
    // reallocating.
    configurations.reserve(std::max(codes_.capacity(), codes_.size() + 1));
    for (std::size_t n = 0; n < codes_.size(); ++n)
        configurations.push_back((*this)[n]);
    configurations_ = std::move(configurations);
    plain_ = true;
    codes_ = {};
    values_ = {};
    codeOfValue_.clear();
}

std::optional<std::array<std::uint16_t, 4>> ConfigurationList::codesOf(
    const Configuration& configuration)
{
    if (plain_)
        return std::nullopt;
    std::array<std::uint16_t, 4> codes{};
    for (std::size_t i = 0; i < 4; ++i)
        if (!encode(configuration[i], codes[i])) {
            // Values already entered for earlier slots of this configuration are discarded along
            // with the table.
            becomePlain();
            return std::nullopt;
        }
    return codes;
}

void ConfigurationList::push_back(const Configuration& configuration)
{
    if (const auto codes = codesOf(configuration))
        codes_.push_back(*codes);
    else
        configurations_.push_back(configuration);
}

void ConfigurationList::set(std::size_t n, const Configuration& configuration)
{
    if (const auto codes = codesOf(configuration))
        codes_[n] = *codes;
    else
        configurations_[n] = configuration;
}

Configuration ConfigurationList::inNormalForm(std::size_t n)
{
    // Read through the const overload to get a value rather than a Place. Normal form only swaps
    // slots, so its values are already coded and `set` adds nothing to the table.
    const Configuration kept = std::as_const(*this)[n];
    Configuration normal = kept;
    bringToNormalForm(normal);
    if (normal != kept)
        set(n, normal);
    return normal;
}

void ConfigurationList::resize(std::size_t count)
{
    if (plain_) {
        configurations_.resize(count);
        return;
    }
    if (count <= codes_.size()) {
        codes_.resize(count);
        return;
    }
    // Lengthening needs a code for 0.0; a full table that lacks it switches the list to plain
    // storage.
    std::uint16_t zero = 0;
    if (!encode(0.0, zero)) {
        becomePlain();
        configurations_.resize(count);
        return;
    }
    codes_.resize(count, {zero, zero, zero, zero});
}

void ConfigurationList::reserve(std::size_t count)
{
    // Room asked for again and again as points are added grows the list as pushing would, by
    // at least half, so that adding a point now and then copies it only now and then.
    const auto grow = [count](auto& list) {
        // Example: capacity 1000 and count 1001 reserve 1500; an empty list gets exactly count.
        if (count > list.capacity())
            reserveHuge(list, list.empty() ? count : std::max(count, list.capacity() * 3 / 2));
    };
    if (plain_)
        grow(configurations_);
    else
        grow(codes_);
}

void ConfigurationList::clear()
{
    *this = ConfigurationList();
}

void ConfigurationList::erase(const_iterator first, const_iterator last)
{
    // The indices apply to whichever storage is in use; the value table is left as it is.
    const std::size_t from = static_cast<std::size_t>(first - begin());
    const std::size_t to = static_cast<std::size_t>(last - begin());
    if (plain_)
        configurations_.erase(configurations_.begin() + static_cast<std::ptrdiff_t>(from),
                              configurations_.begin() + static_cast<std::ptrdiff_t>(to));
    else
        codes_.erase(codes_.begin() + static_cast<std::ptrdiff_t>(from),
                     codes_.begin() + static_cast<std::ptrdiff_t>(to));
}

std::size_t ConfigurationList::memorySize() const
{
    // The table of values with its look-up, about four slots of the map per value.
    return codes_.capacity() * sizeof(codes_[0]) + values_.capacity() * (sizeof(double) + 64)
           + configurations_.capacity() * sizeof(Configuration);
}

bool operator==(const ConfigurationList& a, const ConfigurationList& b)
{
    // Compares decoded elements, so a coded list and a plain list holding the same configurations
    // are equal.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const ConfigurationList& a, const std::vector<Configuration>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace qv
