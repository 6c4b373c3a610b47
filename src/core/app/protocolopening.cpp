#include "app/protocolopening.h"

#include "common/filebytes.h"
#include "spread/spreadfile.h"
#include "view/visualmodel.h"

namespace qv {

std::optional<std::string> parseXmlFile(const std::string& path,
                                        const char* kind,
                                        XmlDocument& document)
{
    std::string bytes;
    std::string error;
    if (!readWholeFile(path, bytes, error))
        return "cannot be read: " + error;
    if (!parseXml(bytes, document, &error))
        return std::string("is not a valid ") + kind + " file: " + error;
    return std::nullopt;
}

std::optional<std::string> openSpreadFile(GUIdata& data, const std::string& path)
{
    XmlDocument document;
    if (auto problem = parseXmlFile(path, "spread", document))
        return problem;
    std::string error;
    if (!data.openSpreadDocument(document, path, &error))
        return "is not a valid spread file: " + error;
    data.spread.redrawrules(true);
    return std::nullopt;
}

std::optional<std::string> readProtocolFile(const std::string& path, std::string& text)
{
    std::string error;
    if (!readWholeFile(path, text, error))
        return "cannot be read: " + error;
    return std::nullopt;
}

std::string notProtocolProblem(std::string_view text)
{
    // Only a refused file is parsed a second time, for the reason.
    XmlDocument document;
    std::string error;
    if (!parseXml(text, document, &error))
        return "is not a valid protocol file: " + error;
    return "is not a valid protocol file: the root element is not Protocol";
}

std::optional<std::string> readProtocolAgainstSpread(const GUIdata& data,
                                                     std::string_view text,
                                                     ProtocolFileContent& content)
{
    std::optional<ProtocolFileContent> read = xmltodata(text, data.protocolTranslation());
    if (!read)
        return notProtocolProblem(text);
    if (!data.protocolMatchesSpread(*read))
        return "does not match the spread: it uses electrodes the spread does not have";
    content = std::move(*read);
    return std::nullopt;
}

std::unique_ptr<VisualModel> protocolViewModel(const GUIdata& data)
{
    auto view = std::make_unique<VisualModel>(data.spread);
    view->rebuildElectrodeLists(data.spread);
    if (data.dataset)
        view->computespearconfigs(*data.dataset);
    return view;
}

}  // namespace qv
