// Turns a registered data object into the XML of a request and reads a
// response's XML back into a new object. Elements follow the class's element
// order and only those whose stored-test holds are written, so an optional
// element never assigned stays out; an array is a wrapper element with one
// element per item under the registered item name. A member's element is in
// its owner's namespace, the members inside it in its own class's namespace;
// a binding with unqualified elements leaves members without namespace.
// Reading matches elements by local name and skips those the class does not
// know. Works on text only: sending is someone else's job.
#pragma once

#include "platform/soap/remotable.h"

#include <QString>

#include <memory>
#include <typeindex>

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

    // The document element read as a T. Throws SoapError for XML that is not
    // well formed or does not fit the class.
    template <class T>
    std::unique_ptr<T> fromXml(const QString &xml) const
    {
        return std::unique_ptr<T>(static_cast<T *>(readDocument(xml, typeid(T)).release()));
    }
    // Reads the element the reader stands on (its start) as an object of the
    // registered type, leaving the reader on the element's end.
    std::unique_ptr<Remotable> read(QXmlStreamReader &reader, std::type_index type) const;

private:
    void writeElement(QXmlStreamWriter &writer, const Remotable &object, const QString &elementNamespace,
                      const QString &elementName) const;
    std::unique_ptr<Remotable> readDocument(const QString &xml, std::type_index type) const;
    QString memberNamespace(const QString &classNamespace) const;

    const RemotableTypeRegistry &m_registry;
    ElementForm m_form;
};

} // namespace korva::soap
