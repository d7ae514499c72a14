// Small data classes written the way the service bindings write theirs:
// value plus specified flag, setters that set it, stored-tests, and an owner
// that frees what it holds; and one that holds another of its kind, which
// nests as deep as a document does.
#pragma once

#include "platform/soap/propertybinding.h"
#include "platform/soap/remotable.h"
#include "platform/soap/xsdatetime.h"

#include <QList>
#include <QString>

#include <vector>

namespace parcels {

using korva::soap::PropertyBinding;
using korva::soap::XsDateTime;

// Gives the SOAP tests small data objects to register, write and read. Each class lists its
// properties in properties(), binding a name to a getter, a setter and mostly a stored-test, and
// the serializer goes through that list. Setters with a flag raise it whatever the value, which
// tells an element assigned empty or null from one never assigned. Objects held by pointer belong
// to their holder, which frees them when it is destroyed.
inline const QString parcelNamespace = QStringLiteral("urn:test:parcels");
inline const QString tagNamespace = QStringLiteral("urn:test:tags");

class Tag : public korva::soap::Remotable
{
public:
    QString Code() const { return m_Code; }
    // Raises the flag even for an empty text, so an assigned empty code is still written.
    void SetCode(const QString &value) { m_Code = value; m_CodeSpecified = true; }
    bool IsCodeStored() const { return m_CodeSpecified; }

    static QList<PropertyBinding> properties()
    {
        return {korva::soap::bindProperty("Code", &Tag::Code, &Tag::SetCode, &Tag::IsCodeStored)};
    }

private:
    QString m_Code;
    bool m_CodeSpecified = false;
};

using ArrayOfTag = std::vector<Tag *>;

class Parcel : public korva::soap::Remotable
{
public:
    // Frees the tags and both single objects; a pointer that was never assigned is null, and
    // deleting null does nothing.
    ~Parcel() override
    {
        korva::soap::freeOwnedItems(m_Tags);
        delete m_Main;
        delete m_Sent;
    }

    qint32 Id() const { return m_Id; }
    void SetId(qint32 value) { m_Id = value; m_IdSpecified = true; }
    bool IsIdStored() const { return m_IdSpecified; }
    QString Label() const { return m_Label; }
    void SetLabel(const QString &value) { m_Label = value; m_LabelSpecified = true; }
    bool IsLabelStored() const { return m_LabelSpecified; }
    XsDateTime *Sent() const { return m_Sent; }
    // Takes ownership of the value. Null is a value too: it raises the flag and is written as a
    // nil element.
    void SetSent(XsDateTime *value) { korva::soap::replaceOwned(m_Sent, value); m_SentSpecified = true; }
    bool IsSentStored() const { return m_SentSpecified; }
    Tag *Main() const { return m_Main; }
    // Passing the object already held must leave it alive, so replacing goes through replaceOwned
    // instead of a plain delete and assignment.
    void SetMain(Tag *value) { korva::soap::replaceOwned(m_Main, value); m_MainSpecified = true; }
    bool IsMainStored() const { return m_MainSpecified; }
    qint16 Priority() const { return m_Priority; }
    void SetPriority(qint16 value) { m_Priority = value; m_PrioritySpecified = true; }
    bool IsPriorityStored() const { return m_PrioritySpecified; }
    const ArrayOfTag &Tags() const { return m_Tags; }
    // Takes over the tags in the list. Tags that are in both the old list and the new one have to
    // survive the change.
    void SetTags(ArrayOfTag value) { korva::soap::replaceOwnedItems(m_Tags, std::move(value)); m_TagsSpecified = true; }
    bool IsTagsStored() const { return m_TagsSpecified; }
    qint64 Weight() const { return m_Weight; }
    void SetWeight(qint64 value) { m_Weight = value; m_WeightSpecified = true; }
    bool IsWeightStored() const { return m_WeightSpecified; }

    // The order of this list is the order of the elements in the XML, whatever order the setters
    // were called in. A test also reaches Tags by its index, 5, so a new property ahead of it
    // would shift that.
    static QList<PropertyBinding> properties()
    {
        using korva::soap::bindProperty;
        return {
            bindProperty("Id", &Parcel::Id, &Parcel::SetId, &Parcel::IsIdStored),
            bindProperty("Label", &Parcel::Label, &Parcel::SetLabel, &Parcel::IsLabelStored),
            bindProperty("Main", &Parcel::Main, &Parcel::SetMain, &Parcel::IsMainStored),
            bindProperty("Priority", &Parcel::Priority, &Parcel::SetPriority, &Parcel::IsPriorityStored),
            bindProperty("Sent", &Parcel::Sent, &Parcel::SetSent, &Parcel::IsSentStored),
            bindProperty("Tags", &Parcel::Tags, &Parcel::SetTags, &Parcel::IsTagsStored),
            bindProperty("Weight", &Parcel::Weight, &Parcel::SetWeight, &Parcel::IsWeightStored),
        };
    }

private:
    qint32 m_Id = 0;
    bool m_IdSpecified = false;
    QString m_Label;
    bool m_LabelSpecified = false;
    Tag *m_Main = nullptr;
    bool m_MainSpecified = false;
    qint16 m_Priority = 0;
    bool m_PrioritySpecified = false;
    XsDateTime *m_Sent = nullptr;
    bool m_SentSpecified = false;
    ArrayOfTag m_Tags;
    bool m_TagsSpecified = false;
    qint64 m_Weight = 0;
    bool m_WeightSpecified = false;
};

// Derives from its type's class and adds nothing, as a global element's class does.
class ParcelElement : public Parcel
{
};

// Holds another crate or none, so a chain of them can be as deep as a test needs. Each crate
// deletes the one inside it.
class Crate : public korva::soap::Remotable
{
public:
    ~Crate() override { delete m_Inner; }

    Crate *Inner() const { return m_Inner; }
    void SetInner(Crate *value) { korva::soap::replaceOwned(m_Inner, value); }

    static QList<PropertyBinding> properties()
    {
        // Bound without a stored-test, as this class keeps no flag for whether Inner was assigned.
        return {korva::soap::bindProperty("Inner", &Crate::Inner, &Crate::SetInner)};
    }

private:
    Crate *m_Inner = nullptr;
};

// The names given at registration, Red and Green, follow this order.
enum class Colour { Red, Green };

} // namespace parcels
