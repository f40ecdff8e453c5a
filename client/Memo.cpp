#include "client/Memo.h"

#include <algorithm>

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The user state of a block that goes on the line of the block before it.
constexpr int Continued = 1;

// Where a text box ends a paragraph, as QTextCursor::insertText does: a line feed, a carriage return (with the
// line feed after it), a paragraph separator, and the frame marks.
bool endsParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Where the piece of a long line that starts at `start` ends: after the last blank of its second half, so that the
// break looks like a wrap, or else after MemoPieceLength characters, never inside a surrogate pair.
qsizetype pieceEnd(const QString& text, qsizetype start, qsizetype lineEnd)
{
    if (lineEnd - start <= MemoPieceLength)
        return lineEnd;
    qsizetype end = start + MemoPieceLength;
    for (qsizetype at = end; at > start + MemoPieceLength / 2; --at) {
        if (text[at - 1].isSpace())
            return at;
    }
    if (text[end - 1].isHighSurrogate())
        --end;
    return end;
}

}  // namespace

void TMemo::ShowText(const QString& text)
{
    // As setPlainText does, the new text is no step that can be undone.
    const bool undoable = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype lineEnd = start;
        while (lineEnd < text.size() && !endsParagraph(text[lineEnd]))
            ++lineEnd;
        for (qsizetype piece = start; piece < lineEnd || piece == start;) {
            if (piece > start) {
                cursor.insertBlock();
                cursor.block().setUserState(Continued);
            }
            const qsizetype end = pieceEnd(text, piece, lineEnd);
            cursor.insertText(text.mid(piece, end - piece));
            if (end == lineEnd)
                break;
            piece = end;
        }
        if (lineEnd == text.size())
            break;
        const bool crlf = text[lineEnd] == u'\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == u'\n';
        start = lineEnd + (crlf ? 2 : 1);
        cursor.insertBlock();
    }
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(undoable);
    moveCursor(QTextCursor::Start);
}

QMimeData* TMemo::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    const int from = selection.selectionStart();
    const int to = selection.selectionEnd();
    QString copied;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && block.userState() != Continued)
            copied += u'\n';
        const int start = std::max(from - block.position(), 0);
        copied += block.text().mid(start, std::min(to - block.position(), block.length() - 1) - start);
    }
    auto* data = new QMimeData;
    data->setText(copied);
    return data;
}
