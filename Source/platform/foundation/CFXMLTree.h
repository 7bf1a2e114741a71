#pragma once
// XML documents as trees of nodes, built from a byte buffer. The root is the
// document node; elements carry their name and attributes, text and CDATA
// nodes their text, comments their text, processing instructions their target.
// The XML declaration and the document type make no nodes. Entities are
// resolved; external ones are never fetched. A document nested deeper than
// kCFXMLTreeMaxDepth levels is refused like a malformed one.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

enum CFXMLNodeTypeCode {
    kCFXMLNodeTypeDocument = 1,
    kCFXMLNodeTypeElement = 2,
    kCFXMLNodeTypeProcessingInstruction = 5,
    kCFXMLNodeTypeComment = 6,
    kCFXMLNodeTypeText = 7,
    kCFXMLNodeTypeCDATASection = 8,
};

inline constexpr unsigned kCFXMLParserSkipWhitespace = 8;
inline constexpr int kCFXMLTreeMaxDepth = 256;

struct CFXMLNode {
    CFXMLNodeTypeCode type = kCFXMLNodeTypeDocument;
    QString string;
    QMap<QString, QString> attributes; // elements only
};

struct CFXMLTree {
    CFXMLNode node;
    std::vector<CFXMLTree> children;
};

using CFXMLTreeRef = std::shared_ptr<const CFXMLTree>;

// Null for malformed XML. The base URL and node version are accepted for the
// callers' sake and change nothing; options: kCFXMLParserSkipWhitespace drops
// text nodes that hold only white space.
CFXMLTreeRef CFXMLTreeCreateFromData(const QByteArray& xml, const QUrl& base, unsigned options, long version);
