// Preloaded into TarvelloDesk by desk_bench: every request of the unchanged program goes to the loopback catalogue
// server instead of the catalogue's host, trusting the server's test authority. The host name, and so the Host
// header and the certificate check, stay those of the real address.
//   DESK_BENCH_CONNECT_TO  "catalogue.tarvello.example:443:127.0.0.1:PORT" (curl's connect-to form)
//   DESK_BENCH_CA          the test authority's PEM file

#include <cstdlib>

#include <dlfcn.h>

#include <curl/curl.h>

extern "C" CURLcode curl_easy_perform(CURL* curl)
{
    using Perform = CURLcode (*)(CURL*);
    static const auto perform = reinterpret_cast<Perform>(dlsym(RTLD_NEXT, "curl_easy_perform"));
    static curl_slist* const connectTo = curl_slist_append(nullptr, std::getenv("DESK_BENCH_CONNECT_TO"));
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
    curl_easy_setopt(curl, CURLOPT_CAINFO, std::getenv("DESK_BENCH_CA"));
    return perform(curl);
}
