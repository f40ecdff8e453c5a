#pragma once
// The reply words that every catalogue script shares, the messages the client shows for them, and the lines of a
// reply.

#include <string_view>

#include "platform/UnicodeString.h"

class HttpClient;
class MultipartBody;
class TStringList;

// Shown when a request fails: no connection, TLS failure, a status outside 2xx, a time-out, an empty list reply.
extern const UnicodeString ServerUnavailableMessage;

// Shows the message of an account refusal ("Wrong password", "User not found", "User blocked") and returns
// true; any other reply shows nothing and gives false.
bool ShowAccountRefusal(const UnicodeString& reply);

// A reply's lines are cut as TStringList cuts a text: at CR LF, a lone CR or a lone LF, a break at the very end
// adding no empty line. LineEnd gives where the line starting at `start` ends (its break, or the end of the
// text); NextLineStart where the line after it starts, past that break.
size_t LineEnd(std::u16string_view text, size_t start);
size_t NextLineStart(std::u16string_view text, size_t lineEnd);

// Posts to a script that answers in lines (list.php, find.php, view.php) and gives its reply. When the request
// fails or the reply is empty, so that there is no first line to judge, shows ServerUnavailableMessage and
// returns false.
bool PostForReply(HttpClient& http, const UnicodeString& url, const MultipartBody& body, UnicodeString& reply);

// PostForReply, with the reply's first `maxLines` lines split into `lines` (the rest is never split).
bool PostForLines(HttpClient& http, const UnicodeString& url, const MultipartBody& body, TStringList& lines,
                  int maxLines);

// The messages of an add.php or update.php reply: "OK" saved, an account refusal, or "Duplicate ..." for a file
// that is already in the catalogue; any other reply shows nothing.
void ShowSaveReply(const UnicodeString& reply);
