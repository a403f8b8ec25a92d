#pragma once
// The files that page elements refer to (pictures, galleries, videos, music lists, texts and
// what their click actions open), copied into a publication's files/elements/ under names
// made from the element's place, with the element's references rewritten to the copies.
// Flickr photos (pictures named by their web address) are fetched into the same folder.
#include <QString>

namespace leafline {

class TBaseElem;
class Taction;

class ElementFiles {
public:
    // target: the publication folder; bookRoot: the folder relative references are resolved
    // against (the working folder).
    ElementFiles(const QString& target, const QString& bookRoot);

    // The element at position s of the page at position r. Missing files are skipped and
    // their references kept. Throws LeaflineError when a copy cannot be written.
    void Publish(TBaseElem& element, int r, int s);

private:
    QString resolve(const QString& reference) const;
    bool exists(const QString& reference) const;
    // Copies reference as files/elements/<baseName><its extension>; the new reference, or
    // the old one when the file does not exist.
    QString copyAs(const QString& reference, const QString& baseName) const;
    // Copies reference under its own name (or prefix + its name) unless that file is there.
    QString copyUnderOwnName(const QString& reference, const QString& prefix = QString()) const;
    QString fetchPicture(const QString& address, const QString& baseName) const;
    QString publishGallery(const QString& reference, const QString& baseName) const;
    QString publishPlaylist(const QString& reference, const QString& baseName) const;
    void publishAction(Taction& action, const QString& rs) const;

    QString m_target;
    QString m_bookRoot;
};

} // namespace leafline
