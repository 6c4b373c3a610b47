/*
 * Opens Spread and Protocol files the way the File menu does, without a window. Each opener
 * returns a one-line problem or nullopt. A spread is read as bytes, parsed as XML, handed to
 * `openSpreadDocument`, and then its redraw rules run. A protocol is read with `readProtocolFile`,
 * then checked by `readProtocolAgainstSpread`, which asks `notProtocolProblem` for the reason when
 * the text is refused. `protocolViewModel` builds the design view's model from the state.
 */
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
    // Problems start in lower case because they follow the file's name.
    if (!readWholeFile(path, bytes, error))
        return "cannot be read: " + error;
    if (!parseXml(bytes, document, &error))
        return std::string("is not a valid ") + kind + " file: " + error;
    return std::nullopt;
}

namespace {

std::optional<std::string> openSpreadBytes(GUIdata& data,
                                           const std::string& path,
                                           std::string_view bytes)
{
    XmlDocument document;
    std::string error;
    if (!parseXml(bytes, document, &error))
        return "is not a valid spread file: " + error;
    if (!data.openSpreadDocument(document, path, &error))
        return "is not a valid spread file: " + error;
    // The redraw rules run only after the document has been taken.
    data.spread.redrawrules(true);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> openSpreadFile(GUIdata& data, const std::string& path)
{
    std::string bytes;
    std::string error;
    if (!readWholeFile(path, bytes, error))
        return "cannot be read: " + error;
    return openSpreadBytes(data, path, bytes);
}

std::optional<std::string> openLinkedSpreadFile(GUIdata& data, const std::string& path)
{
    std::string bytes;
    std::string error;
    if (!readLinkedFile(path, linkedSpreadFileLimit, bytes, error))
        return error.starts_with("is ") ? error : "cannot be read: " + error;
    return openSpreadBytes(data, path, bytes);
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
    // The translation pointer may be null, in which case the file's ids are read as they stand.
    std::optional<ProtocolFileContent> read = xmltodata(text, data.protocolTranslation());
    if (!read)
        return notProtocolProblem(text);
    if (!data.protocolMatchesSpread(*read))
        return "does not match the spread: it uses electrodes the spread does not have";
    content = std::move(*read);
    return std::nullopt;
}

std::unique_ptr<VisualModel> protocolViewModel(const GUIdata& data, ViewNeeds needs)
{
    auto view = std::make_unique<VisualModel>(data.spread);
    view->rebuildElectrodeLists(data.spread);
    // Without a dataset only the electrode lists are built, whatever `needs` asks for.
    if (needs == ViewNeeds::ElectrodeLists || !data.dataset)
        return view;
    // `Measurements` files the dataset into the views, and `Factors` computes the spear
    // configurations from it.
    if (needs == ViewNeeds::Measurements)
        view->fileDataset(*data.dataset);
    else
        view->computespearconfigs(*data.dataset);
    return view;
}

}  // namespace qv
