// XML property lists are read with QXmlStreamReader, whose depth we bound
// while descending: libplist's own XML reader has no limit on nesting.

#include "platform/foundation/PropertyList.h"

#include <QXmlStreamReader>

namespace propertylist {
namespace {

class XmlReader {
public:
    explicit XmlReader(const QByteArray& data) : xml_(data) {}

    ReadResult run()
    {
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("plist") || !xml_.readNextStartElement())
            return fail(QStringLiteral("the file is not a property list"));
        PlistRef root = value(1);
        if (root && xml_.readNextStartElement())
            return fail(QStringLiteral("the property list holds more than one root"));
        if (xml_.hasError() || !error_.isEmpty() || !root)
            return fail(error_.isEmpty() ? QStringLiteral("the property list is not well-formed XML") : error_);
        return {std::move(root), {}};
    }

private:
    ReadResult fail(const QString& message) { return {nullptr, error_.isEmpty() ? message : error_}; }

    PlistRef bad(const QString& message)
    {
        if (error_.isEmpty())
            error_ = message;
        return nullptr;
    }

    // The element the reader stands on; the reader is left on its end.
    PlistRef value(int depth)
    {
        if (depth > kMaxDepth)
            return bad(QStringLiteral("the property list is nested too deeply"));
        if (++nodes_ > kMaxNodes)
            return bad(QStringLiteral("the property list holds too many objects"));
        const QString name = xml_.name().toString();
        if (name == QLatin1String("dict"))
            return dict(depth);
        if (name == QLatin1String("array"))
            return array(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const bool truth = name == QLatin1String("true");
            xml_.skipCurrentElement();
            return PlistRef(plist_new_bool(truth));
        }
        const QString text = xml_.readElementText();
        if (name == QLatin1String("string"))
            return PlistRef(plist_new_string(text.toUtf8().constData()));
        if (name == QLatin1String("integer"))
            return integer(text);
        if (name == QLatin1String("real")) {
            bool ok = false;
            const double real = text.trimmed().toDouble(&ok);
            return ok ? PlistRef(plist_new_real(real)) : bad(QStringLiteral("the property list holds a bad real number"));
        }
        if (name == QLatin1String("data")) {
            const auto decoded = QByteArray::fromBase64Encoding(text.simplified().remove(QLatin1Char(' ')).toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? PlistRef(plist_new_data(decoded.decoded.constData(), std::uint64_t(decoded.decoded.size())))
                           : bad(QStringLiteral("the property list holds bad data"));
        }
        return bad(QStringLiteral("the property list holds an unknown element"));
    }

    PlistRef integer(const QString& text)
    {
        bool ok = false;
        const qint64 signedValue = text.trimmed().toLongLong(&ok);
        if (ok)
            return PlistRef(plist_new_uint(std::uint64_t(signedValue)));
        const quint64 unsignedValue = text.trimmed().toULongLong(&ok);
        return ok ? PlistRef(plist_new_uint(unsignedValue)) : bad(QStringLiteral("the property list holds a bad integer"));
    }

    PlistRef array(int depth)
    {
        PlistRef array(plist_new_array());
        while (xml_.readNextStartElement()) {
            PlistRef item = value(depth + 1);
            if (!item)
                return nullptr;
            plist_array_append_item(array.get(), item.release());
        }
        return array;
    }

    PlistRef dict(int depth)
    {
        PlistRef dict(plist_new_dict());
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("key"))
                return bad(QStringLiteral("the property list holds a dictionary without keys"));
            const QByteArray key = xml_.readElementText().toUtf8();
            if (!xml_.readNextStartElement())
                return bad(QStringLiteral("the property list holds a key without a value"));
            PlistRef item = value(depth + 1);
            if (!item)
                return nullptr;
            plist_dict_set_item(dict.get(), key.constData(), item.release());
        }
        return asUid(std::move(dict));
    }

    // The XML form writes a reference as a dictionary with the one key "CF$UID".
    static PlistRef asUid(PlistRef dict)
    {
        plist_t uid = plist_dict_get_item(dict.get(), "CF$UID");
        if (plist_dict_get_size(dict.get()) != 1 || !PLIST_IS_UINT(uid))
            return dict;
        std::uint64_t value = 0;
        plist_get_uint_val(uid, &value);
        return PlistRef(plist_new_uid(value));
    }

    QXmlStreamReader xml_;
    QString error_;
    std::uint64_t nodes_ = 0;
};

} // namespace

ReadResult readXml(const QByteArray& data)
{
    return XmlReader(data).run();
}

} // namespace propertylist
