/*
 * Serves HTTPS on the loopback address for tests, with one thread per accepted connection and one
 * request per connection. acceptLoop waits under mutex_ for a free slot, accepts, sets idle
 * time-outs and starts serve on a Connection kept in connections_. serve does the handshake and
 * reads the request (readRequest, then parseHead and bodyLength). It gets the reply from the
 * handler through answer, or builds one itself for a request it cannot read, waits in
 * waitUnlessStopping, and sends through writeReply. stopping_, active_ and each Connection's done
 * flag are shared under mutex_; stop wakes every wait and joins the accept thread before the
 * connection threads.
 */
#include "tests/server/HttpsServer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace tarvello::testserver {

namespace {

// Codes not listed get the word "Status", so a 418 without reply.reason goes out as "HTTP/1.1 418
// Status".
const char* reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// These two values sit outside the range of HTTP status codes, so readRequest and bodyLength can
// return either one or a reply status through the same int.
constexpr int kComplete = 0;
constexpr int kPeerGone = -1;

// Parses the request line and the headers in raw[0, headerEnd).
void parseHead(HttpRequest& request, std::size_t headerEnd)
{
    // The request line is split at its first two blanks: "GET /a/b.php?x=1 HTTP/1.1" gives method
    // "GET", target "/a/b.php?x=1", path "/a/b.php" and query "x=1". With no blank, the whole line
    // is the method and the target is empty.
    const std::string& raw = request.raw;
    std::size_t lineEnd = raw.find("\r\n");
    const std::string requestLine = raw.substr(0, lineEnd);
    const auto firstBlank = requestLine.find(' ');
    const auto secondBlank = requestLine.find(' ', firstBlank + 1);
    request.method = requestLine.substr(0, firstBlank);
    request.target =
        firstBlank == std::string::npos ? "" : requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    const auto question = request.target.find('?');
    request.path = request.target.substr(0, question);
    request.query = question == std::string::npos ? "" : request.target.substr(question + 1);
    // headerEnd is the offset of the first CR LF CR LF, so the loop stops on the CR LF that ends
    // the last header. For "GET / HTTP/1.1\r\n\r\n", lineEnd already equals headerEnd and no
    // header is read.
    while (lineEnd < headerEnd) {
        const std::size_t next = raw.find("\r\n", lineEnd + 2);
        const std::string line = raw.substr(lineEnd + 2, next - lineEnd - 2);
        const auto colon = line.find(':');
        // A line without a colon becomes a header whose name is the whole line and whose value is
        // empty. Only leading blanks are cut from a value, and a value of blanks only becomes
        // empty.
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        request.headers.emplace_back(line.substr(0, colon), value);
        lineEnd = next;
    }
}

// The body length the headers announce: a plain decimal Content-Length, 0 without one; an error status
// when the length is malformed, too large, or given by Transfer-Encoding, which this server does not read.
int bodyLength(const HttpRequest& request, std::size_t& length)
{
    // A Transfer-Encoding header of any kind is refused before Content-Length is looked at.
    if (!request.header("Transfer-Encoding").empty())
        return 411;
    const std::string text = request.header("Content-Length");
    length = 0;
    if (text.empty())
        return kComplete;
    // The whole text must be digits: "12abc" stops early and " 12" fails to parse, so both give
    // 400. A number too big for size_t gives 413, like one above kMaxBodyBytes.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error == std::errc::result_out_of_range)
        return 413;
    if (error != std::errc() || end != text.data() + text.size())
        return 400;
    return length > HttpsServer::kMaxBodyBytes ? 413 : kComplete;
}

// Reads one request from the TLS stream: kComplete, kPeerGone when the peer goes away (or falls silent)
// before it is complete, or the status of the reply that a request which cannot be read gets.
int readRequest(SSL* ssl, HttpRequest& request)
{
    // The head is looked for and parsed only once. After that, each pass only checks whether the
    // body is complete.
    std::string& raw = request.raw;
    char buffer[16384];
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    for (;;) {
        if (headerEnd == std::string::npos) {
            headerEnd = raw.find("\r\n\r\n");
            // Reads come in up to 16384 bytes, so the first check can pass while the head runs
            // past the limit. The second check catches a head that ends beyond kMaxHeaderBytes.
            if (headerEnd == std::string::npos && raw.size() > HttpsServer::kMaxHeaderBytes)
                return 431;
            if (headerEnd != std::string::npos) {
                if (headerEnd > HttpsServer::kMaxHeaderBytes)
                    return 431;
                parseHead(request, headerEnd);
                if (const int status = bodyLength(request, contentLength); status != kComplete)
                    return status;
            }
        }
        // Bytes after the announced body stay in raw but are left out of body.
        if (headerEnd != std::string::npos && raw.size() >= headerEnd + 4 + contentLength) {
            request.body = raw.substr(headerEnd + 4, contentLength);
            return kComplete;
        }
        // SSL_read also fails when the peer closes, when TLS fails, and when SO_RCVTIMEO runs out.
        // All of these count as the peer being gone, and no reply is sent.
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0)
            return kPeerGone;
        raw.append(buffer, static_cast<std::size_t>(n));
    }
}

// Loops over partial writes. It gives up on the first failure, including a send time-out.
bool writeAll(SSL* ssl, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int n = SSL_write(ssl, bytes.data() + done, static_cast<int>(bytes.size() - done));
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Bytes [at, at + length) of the reply's body: the scripted bytes, then the fill.
std::string bodyPiece(const HttpReply& reply, std::size_t at, std::size_t length)
{
    // Scripted bytes come first, then 'x' fill. With body "abc", at 2 and length 4, the piece is
    // "c" plus "xxx", so "cxxx".
    std::string piece = at < reply.body.size() ? reply.body.substr(at, length) : std::string();
    piece.append(length - piece.size(), 'x');
    return piece;
}

// Gives the chunk size in lowercase hex without a prefix: 300 gives "12c".
std::string hexNumber(std::size_t value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    return std::string(text, end);
}

// The status line and the headers, up to the empty line that ends them.
std::string replyHead(const HttpReply& reply)
{
    // The reply's own header lines go between Content-Type and the framing header. A chunked reply
    // gets no Content-Length, and otherwise announcedLength replaces body size plus fill.
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                      (reply.reason.empty() ? reasonPhrase(reply.status) : reply.reason) + "\r\n";
    if (reply.contentType)
        out += "Content-Type: " + *reply.contentType + "\r\n";
    for (const auto& line : reply.headers)
        out += line + "\r\n";
    if (reply.chunked)
        out += "Transfer-Encoding: chunked\r\n";
    else
        out +=
            "Content-Length: " + std::to_string(reply.announcedLength.value_or(reply.body.size() + reply.fillBytes)) +
            "\r\n";
    out += "Connection: close\r\n\r\n";
    return out;
}

}  // namespace

// An empty string is returned both when the header is absent and when it is present with an empty
// value.
std::string HttpRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return "";
}

// When the path has no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is
// returned. A path of "/" gives "".
std::string HttpRequest::script() const
{
    return path.substr(path.rfind('/') + 1);
}

HttpReply HttpReply::Text(std::string body, int status)
{
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

HttpsServer::HttpsServer(const CertificateFiles& certificates, Handler handler) : handler_(std::move(handler))
{
    // Each set-up step is tried only if the one before it succeeded. The first failure frees the
    // context and throws, so a half-built server is never returned.
    context_ = SSL_CTX_new(TLS_server_method());
    if (!context_ || SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate_file(context_, certificates.certificateFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_, certificates.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        SSL_CTX_free(context_);
        throw std::runtime_error("test server: TLS context set-up failed");
    }
}

HttpsServer::~HttpsServer()
{
    stop();
    SSL_CTX_free(context_);
}

void HttpsServer::start()
{
    // stop closes listenFd_ but never resets it, so calling start after stop also throws.
    if (listenFd_ >= 0)
        throw std::logic_error("test server: already started");
    // A client that hangs up first must not kill the test process when the server writes to it.
    std::signal(SIGPIPE, SIG_IGN);
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads back the one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            close(fd);  // stop() then has nothing to undo
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    listenFd_ = fd;
    port_ = ntohs(address.sin_port);
    // The accept thread starts only after listenFd_ and port_ are set, because it reads them.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

void HttpsServer::stop()
{
    {
        std::lock_guard lock(mutex_);
        // Returns at once if the server never started, or on a second call such as the
        // destructor's after an explicit stop.
        if (stopping_ || listenFd_ < 0)
            return;
        stopping_ = true;
        // Shutting down the sockets of connections still in progress wakes threads blocked in
        // SSL_read or SSL_write.
        for (const Connection& connection : connections_)
            if (!connection.done)
                shutdown(connection.fd, SHUT_RDWR);
    }
    stopSignal_.notify_all();
    slotFree_.notify_all();
    shutdown(listenFd_, SHUT_RDWR);  // wakes the blocked accept()
    // The accept thread is joined before connections_ is walked without the lock, because only
    // acceptLoop adds entries.
    acceptThread_.join();
    close(listenFd_);
    // No new connection thread can start now; join the ones that run.
    for (Connection& connection : connections_)
        connection.thread.join();
    connections_.clear();
}

// A thread sets done as its very last locked step, so joining it here does not block for long.
void HttpsServer::joinFinished()
{
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (!it->done) {
            ++it;
            continue;
        }
        it->thread.join();  // the thread has left serve(); it needs the lock no more
        it = connections_.erase(it);
    }
}

void HttpsServer::acceptLoop()
{
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // While all slots are taken, new connections wait in the listen queue of 64. The lock
            // is released before accept4 so that stop can take it.
            slotFree_.wait(lock, [this] { return stopping_ || active_ < kMaxConnections; });
            if (stopping_)
                return;
        }
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        // stopping_ is checked again after accept4, since stop may have run while it was blocked.
        if (stopping_) {
            if (fd >= 0)
                close(fd);
            return;
        }
        if (fd < 0)
            continue;
        // A peer that falls silent mid-request gives its slot back after the idle time-out.
        const timeval idle{kIdleTimeoutMs / 1000, (kIdleTimeoutMs % 1000) * 1000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
        joinFinished();
        ++active_;
        // The thread keeps a reference to its list entry; std::list does not move an entry when
        // others are added or erased.
        Connection& connection = connections_.emplace_back();
        connection.fd = fd;
        connection.thread = std::thread([this, &connection] { serve(connection); });
    }
}

bool HttpsServer::waitUnlessStopping(int delayMs, int fd)
{
    using namespace std::chrono;
    // The wait runs in slices of at most 50 ms so that a peer hang-up is noticed. delayMs 120
    // waits 50, 50 and 20 ms and then returns true; delayMs 0 still checks stopping and the peer
    // once.
    const auto until = steady_clock::now() + milliseconds(delayMs < 0 ? 0 : delayMs);
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_)
            return false;
        // A peer that has hung up wants no answer; it gives its slot back at once.
        pollfd peer{fd, POLLRDHUP, 0};
        // poll with a zero time-out only looks at the socket; wait_for below releases mutex_ while
        // it sleeps.
        if (poll(&peer, 1, 0) > 0 && (peer.revents & (POLLRDHUP | POLLHUP | POLLERR)))
            return false;
        const auto now = steady_clock::now();
        if (delayMs >= 0 && now >= until)
            return true;
        const auto slice = milliseconds(50);
        stopSignal_.wait_for(lock, delayMs < 0 ? slice : std::min<steady_clock::duration>(slice, until - now));
    }
}

void HttpsServer::writeReply(SSL* ssl, const HttpReply& reply, int fd)
{
    if (!writeAll(ssl, replyHead(reply)))
        return;
    const std::size_t length = reply.body.size() + reply.fillBytes;
    // Without trickling, the body goes out in 1 MiB pieces so that a large fill is never built in
    // one string. With trickleMs 100, trickleBytes 4 and 10 body bytes, the pieces are 4, 4 and 2,
    // each sent after a 100 ms wait.
    const std::size_t piece = reply.trickleMs > 0 ? std::max<std::size_t>(reply.trickleBytes, 1) : 1 << 20;
    for (std::size_t at = 0; at < length; at += piece) {
        if (reply.trickleMs > 0 && !waitUnlessStopping(reply.trickleMs, fd))
            return;
        const std::size_t size = std::min(piece, length - at);
        const std::string bytes = bodyPiece(reply, at, size);
        // In chunked mode each piece is its own chunk.
        if (!writeAll(ssl, reply.chunked ? hexNumber(size) + "\r\n" + bytes + "\r\n" : bytes))
            return;
    }
    // The body length here ignores announcedLength, so what is sent can differ from what the head
    // announces. Holding also skips the closing zero chunk.
    if (reply.holdAfterBody) {
        waitUnlessStopping(-1, fd);
        return;
    }
    if (reply.chunked)
        writeAll(ssl, "0\r\n\r\n");
}

// Any exception from the handler becomes a 500 reply that carries the message when there is one.
HttpReply HttpsServer::answer(const HttpRequest& request)
{
    try {
        return handler_(request);
    } catch (const std::exception& error) {
        return HttpReply::Text(std::string("Handler failed: ") + error.what(), 500);
    } catch (...) {
        return HttpReply::Text("Handler failed", 500);
    }
}

void HttpsServer::serve(Connection& connection)
{
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, connection.fd);
    HttpRequest request;
    // A failed handshake or a vanished peer ends the connection without a reply and without a TLS
    // shutdown.
    if (SSL_accept(ssl) == 1) {
        const int status = readRequest(ssl, request);
        if (status != kPeerGone) {
            const HttpReply reply = status == kComplete ? answer(request) : HttpReply::Text("Bad request", status);
            // Held back for ever, the wait only ends with the server or the peer, and nothing is written.
            if (waitUnlessStopping(reply.neverAnswer ? -1 : reply.delayMs, connection.fd))
                writeReply(ssl, reply, connection.fd);
            SSL_shutdown(ssl);
        }
    }
    SSL_free(ssl);
    // Clears the OpenSSL error queue of this thread.
    ERR_clear_error();
    std::lock_guard lock(mutex_);
    // The fd is closed and done is set under the same lock that stop holds while shutting down
    // connections that are not done, so stop never shuts down a descriptor that is already closed.
    close(connection.fd);
    connection.done = true;
    --active_;
    slotFree_.notify_one();
}

}  // namespace tarvello::testserver
