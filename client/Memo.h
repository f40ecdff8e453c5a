#pragma once
// A multi-line text box that shows a value of any length and stays responsive. A text box lays out each line
// (paragraph) whole, and a line with no place to wrap costs the square of its length; so a long line is held in
// pieces of at most MemoPieceLength characters, each laid out only when it comes into view. The pieces show as
// wrapped lines of one paragraph, and what is copied from the box is the value as given, without breaks between
// the pieces.

#include <QPlainTextEdit>

inline constexpr int MemoPieceLength = 4096;

class TMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Shows `text` in place of what the box held.
    void ShowText(const QString& text);

protected:
    QMimeData* createMimeDataFromSelection() const override;
};
