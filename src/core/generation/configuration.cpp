#include "generation/configuration.h"

#include <bit>
#include <cstdint>

namespace qv {

namespace {

template <std::size_t N>
std::size_t hashValues(const std::array<double, N>& values)
{
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
    for (double value : values) {
        // Adding 0.0 turns -0.0 into 0.0, which compares equal to it.
        hash ^= std::bit_cast<std::uint64_t>(value + 0.0);
        hash *= 0xff51afd7ed558ccdULL;
        hash ^= hash >> 33;
    }
    return static_cast<std::size_t>(hash);
}

}  // namespace

bool hasCoincidingElectrodes(const Configuration& configuration)
{
    Configuration normal = configuration;
    bringToNormalForm(normal);
    // In normal form a remote C1 or P2 means that both electrodes of the pair are remote.
    if (isRemote(normal[C1]) || isRemote(normal[P2]))
        return true;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (!isRemote(normal[i]) && normal[i] == normal[j])
                return true;
    return false;
}

std::size_t ConfigurationHash::operator()(const Configuration& configuration) const
{
    return hashValues(configuration);
}

std::size_t EarthCoordinateHash::operator()(const EarthCoordinate& coordinate) const
{
    return hashValues(coordinate);
}

}  // namespace qv
