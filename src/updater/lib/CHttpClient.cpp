#include "CHttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>

#include "TextUtil.h"

namespace updater {

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SCurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// State of one request hop, shared with the curl callbacks.
struct STransfer {
  const CHttpClient::TSink* Sink = nullptr;
  const std::atomic<bool>* Cancel = nullptr;
  std::function<void(int64_t, int64_t)>* OnReceive = nullptr;
  SHttpResponse Response;
  int64_t MaxBytes = 0;
  int64_t Received = 0;
  bool TooLarge = false;
  bool SinkStopped = false;
  bool Cancelled = false;
  std::string CaFile;
};

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
    s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

size_t HeaderCb(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<STransfer*>(user);
  const std::string line = Trim(std::string(data, size * count));
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response (after a 100 Continue, say) starts its own header list.
    t->Response.Headers.clear();
    t->Response.StatusText.clear();
    const auto sp1 = line.find(' ');
    const auto sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
    if (sp2 != std::string::npos) t->Response.StatusText = line.substr(sp2 + 1);
  } else if (const auto colon = line.find(':'); colon != std::string::npos) {
    t->Response.Headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return size * count;
}

size_t WriteCb(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<STransfer*>(user);
  const size_t n = size * count;
  t->Received += static_cast<int64_t>(n);
  if (t->Received > t->MaxBytes) {
    t->TooLarge = true;
    return 0;
  }
  if (t->Sink != nullptr && *t->Sink && !(*t->Sink)(data, n)) {
    t->SinkStopped = true;
    return 0;
  }
  return n;
}

int ProgressCb(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto* t = static_cast<STransfer*>(user);
  if (t->Cancel != nullptr && t->Cancel->load()) {
    t->Cancelled = true;
    return 1;
  }
  if (t->OnReceive != nullptr && *t->OnReceive && dlnow > 0)
    (*t->OnReceive)(dltotal > 0 ? dltotal : -1, dlnow);
  return 0;
}

// Adds the extra CA to the trust store that curl has already loaded.
CURLcode SslCtxCb(CURL*, void* sslCtx, void* user) {
  auto* t = static_cast<STransfer*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
  if (store == nullptr || X509_STORE_load_file(store, t->CaFile.c_str()) != 1) return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

}  // namespace

CHttpClient::CHttpClient() { GlobalInit(); }
CHttpClient::~CHttpClient() = default;

bool CHttpClient::IsHttpsUrl(const std::string& url) {
  return url.size() > 8 && platform::SameTextAscii(std::string_view(url).substr(0, 8), "https://");
}

void CHttpClient::Fail(eHttpFault kind, const std::string& url, const std::string& error, int64_t maxBytes) {
  LastFailure_ = {kind, url, error, maxBytes};
  if (OnRequestError) OnRequestError(error);
}

std::optional<SHttpResponse> CHttpClient::Get(const std::string& url, const TSink& sink, const TReset& reset,
                                              const SHttpLimits& limits) {
  return Perform(url, false, &sink, &reset, limits);
}

std::optional<SHttpResponse> CHttpClient::Head(const std::string& url, const SHttpLimits& limits) {
  return Perform(url, true, nullptr, nullptr, limits);
}

std::optional<SHttpResponse> CHttpClient::Perform(const std::string& startUrl, bool head, const TSink* sink,
                                                  const TReset* reset, const SHttpLimits& limits) {
  std::string url = startUrl;
  LastFailure_ = {};
  for (int hop = 0;; ++hop) {
    if (!IsHttpsUrl(url)) {
      if (hop == 0)
        Fail(eHttpFault::NotHttps, url, "Only https addresses are allowed: " + url);
      else
        Fail(eHttpFault::RedirectToHttp, url, "Redirect to a plain HTTP address refused: " + url);
      return std::nullopt;
    }
    std::unique_ptr<CURL, SCurlDeleter> curl(curl_easy_init());
    if (!curl) {
      Fail(eHttpFault::Other, url, "Cannot create an HTTP request");
      return std::nullopt;
    }
    STransfer t;
    t.Sink = sink;
    t.Cancel = Cancel_;
    t.OnReceive = &OnReceiveData;
    t.MaxBytes = limits.MaxBytes;
    t.CaFile = CaFile_;
    char errbuf[CURL_ERROR_SIZE] = {0};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_USERAGENT, UserAgent_.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.ConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.LowSpeedTimeS);
    if (limits.TotalTimeoutS > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.TotalTimeoutS);
    // A size query reads the announced length, however large; bodies are bounded.
    if (!head) curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.MaxBytes));
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, HeaderCb);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteCb);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ProgressCb);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    if (head) curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (!CaFile_.empty()) {
      // A store shared between requests would collect the extra CA more than once.
      curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L);
      curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, SslCtxCb);
      curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &t);
    }
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
      const std::string reason = errbuf[0] != 0 ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
      if (t.Cancelled)
        Fail(eHttpFault::Cancelled, url, "Cancelled");
      else if (t.TooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        Fail(eHttpFault::TooLarge, url, "The answer is larger than " + std::to_string(limits.MaxBytes) + " bytes",
             limits.MaxBytes);
      else if (t.SinkStopped)
        Fail(eHttpFault::SinkStopped, url, "The received data cannot be stored");
      else if (rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CACERT_BADFILE || rc == CURLE_SSL_ISSUER_ERROR ||
               rc == CURLE_SSL_PINNEDPUBKEYNOTMATCH)
        Fail(eHttpFault::Certificate, url, reason);
      else
        Fail(eHttpFault::Other, url, reason);
      return std::nullopt;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.Response.Status);
    const char* location = nullptr;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
    if (t.Response.Status >= 300 && t.Response.Status < 400 && location != nullptr && hop < limits.MaxRedirects) {
      url = location;
      if (reset != nullptr && *reset) (*reset)();
      continue;
    }
    return std::move(t.Response);
  }
}

}  // namespace updater
