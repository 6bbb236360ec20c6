#pragma once
// HTTPS requests through libcurl for the update loader.
//
// Only https: every address and every redirect target must be https; a
// redirect elsewhere is refused (the request-error event says so) and the
// request gives no response. Certificates are checked against the system's
// trust store, plus an extra CA file when one is set. Redirects are followed
// up to Limits.MaxRedirects. Every request is bounded: connect time-out, a
// minimum transfer speed, and a most bytes of the body.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace updater {

struct SHttpLimits {
  long ConnectTimeoutMs = 15000;
  long LowSpeedTimeS = 30;     // abort when below 1 byte/s for this long
  long TotalTimeoutS = 0;      // 0: no limit beyond the speed limit
  int64_t MaxBytes = 64 * 1024;
  int MaxRedirects = 5;
};

// Why a request gave no response.
enum class eHttpFault { None, NotHttps, RedirectToHttp, Certificate, TooLarge, Cancelled, SinkStopped, Other };

struct SHttpFailure {
  eHttpFault Kind = eHttpFault::None;
  std::string Url;     // the address refused or asked
  std::string Reason;  // in English, as the log gets it (curl's own text for Certificate and Other)
  int64_t MaxBytes = 0;  // with TooLarge
};

struct SHttpResponse {
  long Status = 0;
  std::string StatusText;  // the reason phrase; empty when the server sent none
  std::vector<std::pair<std::string, std::string>> Headers;
};

class CHttpClient {
 public:
  // The body of the final response, piece by piece; false stops the transfer.
  using TSink = std::function<bool(const char* data, size_t size)>;
  // Forgets what the sink got so far (the body of a redirect answer).
  using TReset = std::function<void()>;

  CHttpClient();
  ~CHttpClient();
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  // Called with the reason when a request fails without a response.
  std::function<void(const std::string& error)> OnRequestError;
  // Announced length (-1 unknown) and bytes received of the body so far.
  std::function<void(int64_t contentLength, int64_t read)> OnReceiveData;

  void SetExtraCaFile(std::string path) { CaFile_ = std::move(path); }
  void SetUserAgent(std::string agent) { UserAgent_ = std::move(agent); }
  // A flag that, once set, aborts the running request (from any thread).
  void SetCancelFlag(const std::atomic<bool>* cancel) { Cancel_ = cancel; }

  std::optional<SHttpResponse> Get(const std::string& url, const TSink& sink, const TReset& reset,
                                   const SHttpLimits& limits);
  std::optional<SHttpResponse> Head(const std::string& url, const SHttpLimits& limits);

  static bool IsHttpsUrl(const std::string& url);

  // Why the last request that gave no response failed; Kind None after one that gave one.
  const SHttpFailure& LastFailure() const { return LastFailure_; }

 private:
  std::optional<SHttpResponse> Perform(const std::string& url, bool head, const TSink* sink,
                                       const TReset* reset, const SHttpLimits& limits);
  void Fail(eHttpFault kind, const std::string& url, const std::string& error, int64_t maxBytes = 0);

  std::string CaFile_;
  std::string UserAgent_ = "UpdateLoaderKS7";
  const std::atomic<bool>* Cancel_ = nullptr;
  SHttpFailure LastFailure_;  // the thread that makes the requests
};

}  // namespace updater
