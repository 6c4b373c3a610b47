// Any bytes offered as a Protocol file, read with and without id translation and written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/xmltree.h"
#include "protocol/protocolfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The reader takes the text as it goes by; it must agree with a whole parse on what a
    // Protocol file is.
    qv::XmlDocument document;
    const bool protocolDocument = qv::parseXml(bytes, document) && document.root().name == "Protocol";
    if (qv::xmltodata(bytes, nullptr).has_value() != protocolDocument)
        std::abort();
    if (!protocolDocument)
        return 0;
    static const std::vector<int> spreadid{101, 102, 103, 104, 105, 106, 107, 108};
    static const std::vector<int> switchaddresses{1, 2, 3, 33, 34, 35, 64, 65};
    if (const auto translated = qv::xmltodata(bytes, &spreadid))
        qv::protocolspreadtest(qv::datasetElectrodeIds(translated->dataset), spreadid);
    const auto content = qv::xmltodata(bytes, nullptr);
    if (!content)
        return 0;
    const std::string written = qv::protocolFileText({content->name.value_or(""),
                                                      content->description.value_or(""),
                                                      content->spreadfiles,
                                                      content->arraycode.value_or(-1),
                                                      &content->dataset,
                                                      &content->channelorder,
                                                      switchaddresses});
    if (!qv::xmltodata(written, nullptr))
        std::abort();  // what the program writes it must read
    return 0;
}
