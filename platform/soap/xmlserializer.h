// Turns a registered data object into the XML of a request and reads a
// response's XML back into a new object. Elements follow the class's element
// order and only those whose stored-test holds are written, so an optional
// element never assigned stays out; an array is a wrapper element with one
// element per item under the registered item name. A member's element is in
// its owner's namespace, the members inside it in its own class's namespace;
// a binding with unqualified elements leaves members without namespace.
// Reading matches a class's members by local name and skips those the class
// does not know, as services add members over time; the document element
// must carry the name and namespace expected, an array only its item
// elements, and nesting stops at maxDepth. A member's element comes once, an
// object holds elements and blank text only, and a document with a DOCTYPE
// is refused. Works on text only: sending is someone else's job.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"

#include <QString>

#include <memory>
#include <typeindex>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace korva::soap {

class RemotableTypeRegistry;

enum class ElementForm { Qualified, Unqualified };

class XmlSerializer
{
public:
    explicit XmlSerializer(const RemotableTypeRegistry &registry, ElementForm form = ElementForm::Qualified);

    // The object as an element of that name in its class's namespace.
    // Throws SoapError for an unregistered class.
    QString toXml(const Remotable &object, const QString &elementName) const;
    void write(QXmlStreamWriter &writer, const Remotable &object, const QString &elementName) const;

    // Levels of elements below the one read. The deepest document of the
    // bindings nests under ten; this bounds the recursive reader's stack
    // whatever a response holds, with room for services that grow.
    static constexpr int maxDepth = 64;

    // The document element, named as the class's XML name or as elementName
    // and in the class's namespace, read as a T. Throws SoapError for XML
    // that is not well formed or has a DOCTYPE, another document element, or
    // XML that does not fit the class.
    template <class T>
    std::unique_ptr<T> fromXml(const QString &xml, const QString &elementName = {}) const
    {
        return std::unique_ptr<T>(static_cast<T *>(readDocument(xml, typeid(T), elementName).release()));
    }
    // Reads the element the reader stands on (its start) as an object of the
    // registered type, leaving the reader on the element's end.
    std::unique_ptr<Remotable> read(QXmlStreamReader &reader, std::type_index type) const;

private:
    void writeElement(QXmlStreamWriter &writer, const Remotable &object, const QString &elementNamespace,
                      const QString &elementName) const;
    std::unique_ptr<Remotable> readObject(QXmlStreamReader &reader, std::type_index type, int depth) const;
    std::vector<std::unique_ptr<Remotable>> readItems(QXmlStreamReader &reader, std::type_index owner,
                                                      const PropertyBinding &property, int depth) const;
    std::unique_ptr<Remotable> readDocument(const QString &xml, std::type_index type, const QString &elementName) const;
    QString memberNamespace(const QString &classNamespace) const;

    const RemotableTypeRegistry &m_registry;
    ElementForm m_form;
};

} // namespace korva::soap
