#pragma once
// Rich text: characters with fonts, colours and paragraph styles. A value: a
// copy changes apart from the original. The platform's rich-text files are
// HTML files here.

#include <QString>
#include <QTextDocumentFragment>

#include <optional>

class NSAttributedString {
public:
    NSAttributedString() = default;
    static NSAttributedString fromHtml(const QString& html);
    static NSAttributedString withFragment(const QTextDocumentFragment& fragment);
    // The rich text of the HTML file at the path; none when it cannot be read.
    static std::optional<NSAttributedString> initWithPath(const QString& path);

    // The characters without their attributes.
    QString string() const { return fragment_.toPlainText(); }
    QString html() const { return fragment_.toHtml(); }
    const QTextDocumentFragment& fragment() const { return fragment_; }
    bool isEmpty() const { return fragment_.isEmpty(); }

    friend bool operator==(const NSAttributedString& a, const NSAttributedString& b) { return a.html() == b.html(); }

private:
    QTextDocumentFragment fragment_;
};
