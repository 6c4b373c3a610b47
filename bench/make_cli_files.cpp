// Writes the files the command line is timed on: a Spread file of 64 electrodes on two cables and
// a Protocol file of about two million Rx pairs over it (992 Rx pairs on each of the 2016 current
// pairs, as many as All Combinations gives on that spread).
//   make_cli_files <folder>
#include <cstdio>
#include <string>

#include "benchdatasets.h"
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

    const benchdatasets::ChannelledProtocol protocol = benchdatasets::twoMillionRx();

    qv::ProtocolFileInput input{"All combinations",
                                "64 electrodes",
                                {"line64.xml"},
                                11,
                                &protocol.dataset,
                                &protocol.channels,
                                qv::switchAddressTable(spread)};
    std::string error;
    if (!qv::writeFile(folder + "/line64.xml", qv::spreadFileText(spread), error)
        || !qv::writeFile(folder + "/large.xml", qv::protocolFileText(input), error)) {
        std::fprintf(stderr, "make_cli_files: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
