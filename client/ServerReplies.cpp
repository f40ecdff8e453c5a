/*
 * Turns catalogue replies into shown messages and split lines. PostForReply posts and reports an
 * exception or an empty reply with ServerUnavailableMessage. PostForLines builds on it, using
 * LineEnd and NextLineStart to walk only the first maxLines lines. ShowSaveReply checks "OK"
 * first, then account refusals, then a "Duplicate " prefix.
 */
#include "client/ServerReplies.h"

#include "client/Dialogs.h"
#include "client/http/HttpClient.h"
#include "platform/StringList.h"

const UnicodeString ServerUnavailableMessage = "Сервер недоступен!\n Попробуйте повторить запрос чуть позже!";

bool ShowAccountRefusal(const UnicodeString& reply)
{
    struct Refusal {
        const char* reply;
        const char* message;
    };
    static constexpr Refusal refusals[] = {
        {"Wrong password", "Неверный пароль!"},
        {"User not found", "Пользователь не найден!"},
        {"User blocked", "Пользователь заблокирован!"},
    };
    for (const Refusal& refusal : refusals) {
        if (reply == UnicodeString(refusal.reply)) {
            ShowMessage(refusal.message);
            return true;
        }
    }
    return false;
}

size_t LineEnd(std::u16string_view text, size_t start)
{
    const size_t end = text.find_first_of(u"\r\n", start);
    return end == std::u16string_view::npos ? text.size() : end;
}

size_t NextLineStart(std::u16string_view text, size_t lineEnd)
{
    if (lineEnd >= text.size())
        return text.size();
    // A CR directly followed by LF is one break of two characters; otherwise the break is one
    // character. For "a\r\nb" with lineEnd 1 this gives 3.
    const bool crlf = text[lineEnd] == u'\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == u'\n';
    return lineEnd + (crlf ? 2 : 1);
}

bool PostForReply(HttpClient& http, const UnicodeString& url, const MultipartBody& body, UnicodeString& reply)
{
    try {
        reply = http.Post(url, body);
    } catch (const std::exception&) {
        ShowMessage(ServerUnavailableMessage);
        return false;
    }
    if (reply.IsEmpty()) {
        ShowMessage(ServerUnavailableMessage);
        return false;
    }
    return true;
}

bool PostForLines(HttpClient& http, const UnicodeString& url, const MultipartBody& body, TStringList& lines,
                  int maxLines)
{
    UnicodeString reply;
    if (!PostForReply(http, url, body, reply))
        return false;
    const std::u16string_view text = reply.u16();
    size_t end = 0;
    // For "a\nb\nc" with maxLines 2, end goes 0, 2, 4 and stops before "c".
    for (int line = 0; line < maxLines && end < text.size(); ++line)
        end = NextLineStart(text, LineEnd(text, end));
    // Only when lines remain past end is the prefix copied, so TStringList never splits more than
    // maxLines lines; otherwise the whole reply goes in unchanged.
    lines.SetText(end < text.size() ? UnicodeString(std::u16string(text.substr(0, end))) : reply);
    return true;
}

void ShowSaveReply(const UnicodeString& reply)
{
    // SubString counts from 1, so (1, 10) is exactly the length of "Duplicate ".
    if (reply == UnicodeString("OK"))
        ShowMessage("Данные сохранены!");
    else if (!ShowAccountRefusal(reply) && reply.SubString(1, 10) == UnicodeString("Duplicate "))
        ShowMessage("Такой файл уже проиндексирован!");
}
