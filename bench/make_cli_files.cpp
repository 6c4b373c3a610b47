// Writes the files the command line is timed on: a Spread file of 64 electrodes on two cables and
// a Protocol file of about two million Rx pairs over it (992 Rx pairs on each of the 2016 current
// pairs, as many as All Combinations gives on that spread).
//   make_cli_files <folder>
#include <cstdio>
#include <string>

#include "common/filebytes.h"
#include "protocol/protocolfile.h"
#include "spread/spread.h"
#include "spread/spreadfile.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cli_files <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];

    qv::Spread spread;
    spread.electrodes = 32;
    spread.insertnewcable({.rightofQV = false});
    spread.insertnewcable({.rightofQV = true});
    spread.spreadname = "Line of 64";
    spread.spreaddescription = "two cables of 32 electrodes";

    qv::Dataset dataset;
    qv::ChannelOrder channels;
    for (int c1 = 1; c1 <= 64; ++c1)
        for (int c2 = c1 + 1; c2 <= 64; ++c2) {
            qv::DatasetEntry entry{{c1, c2}, {}, {}};
            qv::ChannelOrderItem item{{c1, c2}, {}};
            for (int p1 = 1; p1 <= 64 && entry.rxpairs.size() < 992; ++p1)
                for (int p2 = p1 + 1; p2 <= 64 && entry.rxpairs.size() < 992; ++p2) {
                    if (p1 == c1 || p1 == c2 || p2 == c1 || p2 == c2)
                        continue;
                    entry.rxpairs.push_back({p1, p2});
                    item.channels.push_back(static_cast<int>(entry.rxpairs.size() % 12) + 1);
                }
            for (int id = 1; id <= 64; ++id)
                if (id != c1 && id != c2)
                    entry.rxset.push_back(id);
            dataset.push_back(std::move(entry));
            channels.push_back(std::move(item));
        }

    qv::ProtocolFileInput input{"All combinations",
                                "64 electrodes",
                                {"line64.xml"},
                                11,
                                &dataset,
                                &channels,
                                qv::switchAddressTable(spread)};
    std::string error;
    if (!qv::writeFileAtomically(folder + "/line64.xml", qv::spreadFileText(spread), error)
        || !qv::writeFileAtomically(folder + "/large.xml", qv::protocolFileText(input), error)) {
        std::fprintf(stderr, "make_cli_files: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
