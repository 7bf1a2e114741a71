/*
 * Builds the node tree in one pass over the tokens of a QXmlStreamReader. A stack of open nodes,
 * with the document root at the bottom, decides where each token lands: an element is appended to
 * the top node and pushed, its end pops it, and other nodes are appended as leaves. On an error
 * the partial tree is dropped.
 */
#include "platform/foundation/CFXMLTree.h"

#include <QXmlStreamReader>

namespace {

void addText(CFXMLTree& parent, const QXmlStreamReader& reader, bool skipWhitespace)
{
    const CFXMLNodeTypeCode type = reader.isCDATA() ? kCFXMLNodeTypeCDATASection : kCFXMLNodeTypeText;
    // White space inside a CDATA section is kept even when skipping is on.
    if (type == kCFXMLNodeTypeText && skipWhitespace && reader.isWhitespace())
        return;
    // Text split around entity references is one node.
    if (!parent.children.empty() && type == kCFXMLNodeTypeText && parent.children.back().node.type == type) {
        parent.children.back().node.string += reader.text();
        return;
    }
    parent.children.push_back({{type, reader.text().toString(), {}}, {}});
}

CFXMLNode elementNode(const QXmlStreamReader& reader)
{
    CFXMLNode node{kCFXMLNodeTypeElement, reader.qualifiedName().toString(), {}};
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        node.attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
    return node;
}

} // namespace

CFXMLTreeRef CFXMLTreeCreateFromData(const QByteArray& xml, const QUrl&, unsigned options, long)
{
    if (xml.isEmpty())
        return nullptr;
    const bool skipWhitespace = options & kCFXMLParserSkipWhitespace;
    auto root = std::make_shared<CFXMLTree>();
    std::vector<CFXMLTree*> open{root.get()};
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The stack also holds the root, so 256 nested elements are accepted and the 257th is
            // refused.
            if (static_cast<int>(open.size()) > kCFXMLTreeMaxDepth)
                return nullptr;
            open.back()->children.push_back({elementNode(reader), {}});
            // Pointers into the child vectors stay valid because only the innermost open node
            // gains children; a vector that reallocates holds closed elements only.
            open.push_back(&open.back()->children.back());
            break;
        case QXmlStreamReader::EndElement: open.pop_back(); break;
        case QXmlStreamReader::Characters: addText(*open.back(), reader, skipWhitespace); break;
        case QXmlStreamReader::Comment:
            open.back()->children.push_back({{kCFXMLNodeTypeComment, reader.text().toString(), {}}, {}});
            break;
        case QXmlStreamReader::ProcessingInstruction:
            open.back()->children.push_back(
                {{kCFXMLNodeTypeProcessingInstruction, reader.processingInstructionTarget().toString(), {}}, {}});
            break;
        default: break;
        }
    }
    // An error also ends the loop, so it has to be told apart from a proper end here.
    if (reader.hasError())
        return nullptr;
    return root;
}
