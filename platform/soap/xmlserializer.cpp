/*
 * Writes a data object as XML and reads XML into a new object, both by walking the property
 * bindings the registry holds for its class. Writing recurses in writeElement; reading recurses
 * between readObject and readItems, which pass the level down to keep the depth bounded. The
 * reader is a shared cursor: whatever consumes an element begins at its start and must leave the
 * cursor on its end, since nextElement takes the next end it meets for the owner's. Malformed XML
 * merely stops the loops, and the hasError tests after them turn it into a SoapError.
 */
#include "platform/soap/xmlserializer.h"

#include "platform/soap/remotabletyperegistry.h"
#include "platform/soap/soaperror.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <typeinfo>

namespace korva::soap {

static constexpr QLatin1String schemaInstance("http://www.w3.org/2001/XMLSchema-instance");

// The reference points into the registry, so the type must stay registered while it is in use.
static const ClassInfo &registeredClass(const RemotableTypeRegistry &registry, std::type_index type)
{
    const ClassInfo *info = registry.findClass(type);
    if (!info)
        throw SoapError(QStringLiteral("Classe %1 não registrada").arg(QLatin1String(type.name())));
    return *info;
}

static void writeNil(QXmlStreamWriter &writer, const QString &nameSpace, const QString &name)
{
    writer.writeStartElement(nameSpace, name);
    writer.writeAttribute(schemaInstance, QStringLiteral("nil"), QStringLiteral("true"));
    writer.writeEndElement();
}

// A carriage return written as it is reaches the reader as a line feed, XML
// normalising line ends; a character reference keeps it.
static void writeText(QXmlStreamWriter &writer, const QString &nameSpace, const QString &name, const QString &text)
{
    writer.writeStartElement(nameSpace, name);
    // "a\rb" splits into "a" and "b" and comes out as a&#13;b. An empty string still gives one
    // empty piece, hence an empty element, which reads back as empty text and not as nil.
    const QStringList lines = text.split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            writer.writeEntityReference(QStringLiteral("#13"));
        writer.writeCharacters(lines[i]);
    }
    writer.writeEndElement();
}

static bool isNil(const QXmlStreamReader &reader)
{
    return reader.attributes().value(schemaInstance, QStringLiteral("nil")) == QLatin1String("true");
}

// Only a reference to the registry is kept, so it must outlive the serializer.
XmlSerializer::XmlSerializer(const RemotableTypeRegistry &registry, ElementForm form)
    : m_registry(registry), m_form(form)
{
}

QString XmlSerializer::memberNamespace(const QString &classNamespace) const
{
    return m_form == ElementForm::Qualified ? classNamespace : QString();
}

QString XmlSerializer::toXml(const Remotable &object, const QString &elementName) const
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    write(writer, object, elementName);
    return xml;
}

void XmlSerializer::write(QXmlStreamWriter &writer, const Remotable &object, const QString &elementName) const
{
    // Remotable is polymorphic, so typeid gives the object's actual class. The outermost element
    // takes the class namespace directly, not through memberNamespace, and so stays qualified in
    // both forms.
    writeElement(writer, object, registeredClass(m_registry, typeid(object)).nameSpace, elementName);
}

// A member's element is in its owner's namespace, the members inside it in
// the namespace of its own class.
void XmlSerializer::writeElement(QXmlStreamWriter &writer, const Remotable &object, const QString &elementNamespace,
                                 const QString &elementName) const
{
    const std::type_index type = typeid(object);
    const ClassInfo &info = registeredClass(m_registry, type);
    writer.writeStartElement(elementNamespace, elementName);
    const QString nameSpace = memberNamespace(info.nameSpace);
    for (const PropertyBinding &property : info.properties) {
        // A member failing this test leaves no element at all, while a stored one without a value
        // is written as nil.
        if (!property.isStored(object))
            continue;
        switch (property.kind) {
        case PropertyBinding::Kind::Scalar:
            if (const std::optional<QString> text = property.readText(object))
                writeText(writer, nameSpace, property.name, *text);
            else
                writeNil(writer, nameSpace, property.name);
            break;
        case PropertyBinding::Kind::Object:
            if (const Remotable *nested = property.readObject(object))
                writeElement(writer, *nested, nameSpace, property.name);
            else
                writeNil(writer, nameSpace, property.name);
            break;
        case PropertyBinding::Kind::ObjectArray: {
            const QString itemName = m_registry.itemName(type, property);
            if (itemName.isEmpty())
                throw SoapError(QStringLiteral("Itens de %1 sem nome de elemento").arg(property.name));
            // Items go in the namespace of their own class, not of the array's owner. As this and
            // the name are looked up before the loop, an unregistered item class throws even when
            // the array is empty.
            const QString itemNamespace = memberNamespace(registeredClass(m_registry, property.valueType).nameSpace);
            writer.writeStartElement(nameSpace, property.name);
            for (const Remotable *item : property.readItems(object)) {
                if (item)
                    writeElement(writer, *item, itemNamespace, itemName);
                else
                    writeNil(writer, itemNamespace, itemName);
            }
            writer.writeEndElement();
            break;
        }
        }
    }
    writer.writeEndElement();
}

static const PropertyBinding *propertyNamed(const ClassInfo &info, QStringView name)
{
    for (const PropertyBinding &each : info.properties)
        if (each.name == name)
            return &each;
    return nullptr;
}

static SoapError tooDeep()
{
    return SoapError(QStringLiteral("XML com mais de %1 níveis de elementos").arg(XmlSerializer::maxDepth));
}

// Skips the element the reader stands on, at level depth, still bounding the
// levels below it.
static void skipElement(QXmlStreamReader &reader, int depth)
{
    // Counts the elements still open, the skipped one included. From depth 63 a child is level 64
    // and passes; its own child gives 63 + 2 = 65 and throws. A counter instead of recursion keeps
    // the stack flat.
    int open = 1;
    while (open > 0 && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth + open > XmlSerializer::maxDepth)
                throw tooDeep();
            ++open;
            break;
        case QXmlStreamReader::EndElement:
            --open;
            break;
        default:
            break;
        }
    }
}

// Moves to the next element inside owner, the element being read; false at
// owner's end. Between an object's members only blank text may stand: other
// text would be read as nothing.
static bool nextElement(QXmlStreamReader &reader, const QString &owner)
{
    // Comments and processing instructions are passed over. False also comes back when the XML
    // breaks off or is malformed, so callers cannot take it as proof that owner was closed.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                throw SoapError(QStringLiteral("Texto \"%1\" no lugar de elementos em %2")
                                    .arg(reader.text().trimmed().left(40).toString(), owner));
            break;
        default:
            break;
        }
    }
    return false;
}

std::unique_ptr<Remotable> XmlSerializer::read(QXmlStreamReader &reader, std::type_index type) const
{
    return readObject(reader, type, 0);
}

// depth is the level of the element the reader stands on.
std::unique_ptr<Remotable> XmlSerializer::readObject(QXmlStreamReader &reader, std::type_index type, int depth) const
{
    const ClassInfo &info = registeredClass(m_registry, type);
    // Copied now, because the reader's name changes as soon as it moves on to the members.
    const QString element = reader.name().toString();
    std::unique_ptr<Remotable> object(info.create());
    // A second element for a member would silently replace the first.
    std::vector<const PropertyBinding *> seen;
    while (nextElement(reader, element)) {
        // The element found is one level below depth. At depth 64 text is still accepted but no
        // child element, known or unknown.
        if (depth >= maxDepth)
            throw tooDeep();
        const PropertyBinding *property = propertyNamed(info, reader.name());
        if (!property) {
            skipElement(reader, depth + 1);
            continue;
        }
        if (std::find(seen.begin(), seen.end(), property) != seen.end())
            throw SoapError(QStringLiteral("Elemento %1 repetido em %2").arg(property->name, element));
        seen.push_back(property);
        switch (property->kind) {
        case PropertyBinding::Kind::Scalar:
            // Nil has to be tested while the reader is on the start element, where the attributes
            // are; skipping then brings it to the end, as reading the text would.
            if (isNil(reader)) {
                skipElement(reader, depth + 1);
                property->writeText(*object, std::nullopt);
            } else {
                // A child element inside a scalar makes the reader raise an error, which ends the
                // loop and is left to the hasError test below.
                property->writeText(*object, reader.readElementText());
            }
            break;
        case PropertyBinding::Kind::Object:
            if (isNil(reader)) {
                skipElement(reader, depth + 1);
                property->writeObject(*object, nullptr);
            } else {
                // The nested object is released to the setter only once it has been read whole; a
                // failure inside it frees it on the way out.
                property->writeObject(*object, readObject(reader, property->valueType, depth + 1).release());
            }
            break;
        // A wrapper marked nil needs no case of its own: having no items, it gives an empty array.
        case PropertyBinding::Kind::ObjectArray: {
            // Owned here until the setter takes them all, so a failure midway frees them.
            std::vector<std::unique_ptr<Remotable>> items = readItems(reader, type, *property, depth + 1);
            std::vector<Remotable *> released;
            // With the room reserved, push_back cannot fail to allocate between an item's release
            // and its storing, which would lose the item.
            released.reserve(items.size());
            for (std::unique_ptr<Remotable> &item : items)
                released.push_back(item.release());
            property->writeItems(*object, std::move(released));
            break;
        }
        }
    }
    if (reader.hasError())
        throw SoapError(QStringLiteral("XML inválido: %1").arg(reader.errorString()));
    return object;
}

// An array's wrapper holds only its item elements: anything else means the
// document is not the type we take it for. A nil item carries nothing and is
// left out, so every item read is an object.
std::vector<std::unique_ptr<Remotable>> XmlSerializer::readItems(QXmlStreamReader &reader, std::type_index owner,
                                                                 const PropertyBinding &property, int depth) const
{
    const QString itemName = m_registry.itemName(owner, property);
    std::vector<std::unique_ptr<Remotable>> items;
    // For an array in the document element the wrapper is level 1, its items level 2 and their
    // members level 3. A reader error also ends this loop; the calling readObject reports it.
    while (nextElement(reader, property.name)) {
        if (depth >= maxDepth)
            throw tooDeep();
        if (reader.name() != itemName)
            throw SoapError(QStringLiteral("Elemento %1 não é item de %2").arg(reader.name().toString(), property.name));
        if (isNil(reader))
            skipElement(reader, depth + 1);
        else
            items.push_back(readObject(reader, property.valueType, depth + 1));
    }
    return items;
}

// Moves to the document element; false without one. A SOAP message carries
// no DTD, and the entities one declares would be read as nothing (an
// external one) or expanded behind the reader's back.
static bool readProlog(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::DTD:
            throw SoapError(QStringLiteral("XML com DOCTYPE não é aceito"));
        default:
            break;
        }
    }
    return false;
}

std::unique_ptr<Remotable> XmlSerializer::readDocument(const QString &xml, std::type_index type,
                                                       const QString &elementName) const
{
    const ClassInfo &info = registeredClass(m_registry, type);
    // An empty elementName means the class's own XML name.
    const QString expected = elementName.isEmpty() ? info.xmlName : elementName;
    QXmlStreamReader reader(xml);
    if (!readProlog(reader))
        throw SoapError(QStringLiteral("XML sem elemento: %1").arg(reader.errorString()));
    // Here the namespace is compared too, whereas members and items are matched by local name
    // alone.
    if (reader.name() != expected || reader.namespaceUri() != info.nameSpace)
        throw SoapError(QStringLiteral("Elemento {%1}%2 recebido no lugar de {%3}%4")
                            .arg(reader.namespaceUri().toString(), reader.name().toString(), info.nameSpace, expected));
    std::unique_ptr<Remotable> object = readObject(reader, type, 0);
    // Reading on to the end brings out errors after the document element, such as a second root in
    // <a/><b/>, which would otherwise pass unnoticed.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        throw SoapError(QStringLiteral("XML inválido: %1").arg(reader.errorString()));
    return object;
}

} // namespace korva::soap
