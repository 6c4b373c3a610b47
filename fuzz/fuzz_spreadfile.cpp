// Any bytes offered as a Spread file: the reader either refuses them or builds a spread that
// writes and reads back again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/xmltree.h"
#include "spread/spreadfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qv::XmlDocument document;
    if (!qv::parseXml(bytes, document))
        return 0;
    std::vector<int> ids;
    qv::spreadDocumentIds(document, ids);
    qv::Spread spread;
    if (!qv::readSpreadDocument(document, spread))
        return 0;
    const std::string written = qv::spreadFileText(spread);
    qv::XmlDocument again;
    qv::Spread reread;
    if (!qv::parseXml(written, again) || !qv::readSpreadDocument(again, reread))
        std::abort();  // what the program writes it must read
    return 0;
}
