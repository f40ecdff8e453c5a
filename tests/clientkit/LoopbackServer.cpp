/*
 * Points the client at a test catalogue server by overwriting its server address and its
 * process-wide HTTP settings, and filters and parses the requests that the server recorded.
 */
#include "tests/clientkit/LoopbackServer.h"

#include "client/ClientState.h"
#include "client/http/HttpClient.h"

using tarvello::testserver::CatalogueServer;
using tarvello::testserver::FormPart;
using tarvello::testserver::HttpRequest;

void useLoopbackServer(const CatalogueServer& server, std::chrono::milliseconds connectTimeout,
                       std::chrono::milliseconds stallTimeout)
{
    useLoopbackServer(server.baseUrl(), server.caFile(), connectTimeout, stallTimeout);
}

void useLoopbackServer(const std::string& baseUrl, const std::string& caFile, std::chrono::milliseconds connectTimeout,
                       std::chrono::milliseconds stallTimeout)
{
    // Nothing here restores these values; they stay in force until a later call or a test sets
    // them again.
    Work_URL = UnicodeString(baseUrl);
    httpSettings().caFile = caFile;
    httpSettings().connectTimeoutMs = static_cast<long>(connectTimeout.count());
    httpSettings().stallTimeoutMs = static_cast<long>(stallTimeout.count());
}

std::vector<HttpRequest> scriptRequests(const CatalogueServer& server, const std::string& script)
{
    std::vector<HttpRequest> found;
    // Keeps the order of server.requests(), copying each request whose script matches.
    for (const HttpRequest& request : server.requests())
        if (request.script() == script)
            found.push_back(request);
    return found;
}

std::vector<FormPart> partsOf(const HttpRequest& request)
{
    // The boundary comes from the request's own Content-Type header.
    return tarvello::testserver::ParseMultipart(request.body,
                                                tarvello::testserver::BoundaryOf(request.header("Content-Type")));
}
