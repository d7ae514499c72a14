// What a PDF says about itself, written twice from the same values: the
// document information dictionary and the XMP packet that readers of
// metadata prefer, which must agree with it.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace korva::report {

struct PdfMetadata
{
    QString title; // none leaves it out
    QString creator;
    QDateTime created;

    // The information dictionary, "<< ... >>".
    QByteArray infoDictionary() const;
    // The XMP packet, in UTF-8, for the catalog's metadata stream.
    QByteArray xmpPacket() const;
};

} // namespace korva::report
